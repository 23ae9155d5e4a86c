/*
 * Input arrives here as queued events and is handed out once a frame by input(). A press is
 * matched against the input layer's widgets from the top down, a move or release goes to the
 * slider the last slider press remembered in dragging_, and a key goes to the bindings that match
 * it. Handlers run in the middle of delivery and may destroy or switch off objects, so the code
 * works on snapshots and handles and checks them again between calls.
 */
#include "engine/ui/ui_system.h"

#include <map>
#include <memory>
#include <unordered_set>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/modal.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"

namespace engine {
namespace {

// The key is the world's address, so an entry has to be erased before that world is gone, or a
// later world at the same address would find the old system.
std::map<World*, std::unique_ptr<UiSystem>>& systems() {
    static std::map<World*, std::unique_ptr<UiSystem>> table;
    return table;
}

template <class T>
T* enabledOn(GameObject& object) {
    return object.getEnabledComponent<T>();
}

bool takesPresses(GameObject& object) {
    if (enabledOn<Button>(object) || enabledOn<Slider>(object) || enabledOn<Toggle>(object) ||
        enabledOn<PointerDownHandler>(object))
        return true;
    const UiRect* rect = enabledOn<UiRect>(object);
    return rect && rect->raycastTarget;
}

}  // namespace

UiSystem& UiSystem::of(World& world) {
    auto& table = systems();
    auto it = table.find(&world);
    if (it == table.end()) it = table.emplace(&world, std::make_unique<UiSystem>()).first;
    world.addSystem(it->second.get());  // a no-op when it is already there
    return *it->second;
}

void UiSystem::release(World& world) {
    auto& table = systems();
    auto it = table.find(&world);
    if (it == table.end()) return;
    // The world has to drop its raw pointer before the erase destroys the system. When this runs
    // from worldEnding(), the erase destroys the very object that made the call, so nothing may
    // touch its members afterwards.
    world.removeSystem(it->second.get());
    table.erase(it);
}

void UiSystem::pointerDown(Vector2 pixel, Vector2 screenSize) {
    queue_.push_back({EventType::Down, pixel, screenSize});
}
void UiSystem::pointerMove(Vector2 pixel, Vector2 screenSize) {
    queue_.push_back({EventType::Move, pixel, screenSize});
}
void UiSystem::pointerUp(Vector2 pixel, Vector2 screenSize) { queue_.push_back({EventType::Up, pixel, screenSize}); }
void UiSystem::keyDown(int key) { queue_.push_back({EventType::Key, {}, {}, key}); }

GameObject* UiSystem::widgetAt(World& world, Vector2 pixel, Vector2 screenSize) const {
    InputLayer layer = inputLayer(world);
    WidgetLayouts layouts(screenSize);
    for (auto w = layer.widgets.rbegin(); w != layer.widgets.rend(); ++w) {
        if (!takesPresses(**w)) continue;
        if (layouts.of(**w).rect.contains(pixel)) return *w;
    }
    return layer.modal;  // a shown dialog's backdrop takes what nothing above it took
}

void UiSystem::input(World& world) {
    std::vector<Event> events;
    events.swap(queue_);  // presses made by the handlers wait for the next frame
    for (const Event& e : events) {
        if (onDelivery) onDelivery(e);
        switch (e.type) {
            case EventType::Down: deliverPress(world, e); break;
            case EventType::Move: deliverDrag(e); break;
            case EventType::Up:
                // The release point counts as a last move, so the slider ends where the pointer
                // let go even if no move event came just before.
                deliverDrag(e);
                dragging_.reset();
                break;
            case EventType::Key: deliverKey(world, e.key); break;
        }
    }
}

void UiSystem::deliverPress(World& world, const Event& event) {
    GameObject* hit = widgetAt(world, event.pixel, event.screenSize);
    if (!hit) return;
    Handle<GameObject> alive(hit);  // a binding may destroy or switch off the widget
    if (Button* button = enabledOn<Button>(*hit)) button->click();
    if (!alive || !hit->activeInHierarchy()) return;
    if (Toggle* toggle = enabledOn<Toggle>(*hit)) toggle->press();
    if (!alive || !hit->activeInHierarchy()) return;
    if (Slider* slider = enabledOn<Slider>(*hit); slider && slider->interactable) {
        dragging_ = slider;
        slider->setValue(slider->valueAt(event.pixel, layoutOf(*hit, event.screenSize).rect));
    }
    if (!alive || !hit->activeInHierarchy()) return;
    if (PointerDownHandler* handler = enabledOn<PointerDownHandler>(*hit)) handler->press();
}

void UiSystem::deliverDrag(const Event& event) {
    Slider* slider = dragging_.get();
    // A slider that is switched off or not interactable ignores the move but stays in dragging_,
    // so the drag goes on if it is enabled again before the release.
    if (!slider || !slider->isActiveAndEnabled() || !slider->interactable) return;
    slider->setValue(slider->valueAt(event.pixel, layoutOf(slider->gameObject(), event.screenSize).rect));
}

// A key answers the screen as it was when pressed: a binding that shows a dialog or another
// binding of the same key does not pass the key on to it.
void UiSystem::deliverKey(World& world, int key) {
    InputLayer layer = inputLayer(world);
    std::unordered_set<const GameObject*> answering(layer.widgets.begin(), layer.widgets.end());
    // Matches are collected as handles before any of them runs, so a binding that creates or
    // destroys others cannot disturb the walk. The second check skips those an earlier binding
    // destroyed or switched off.
    std::vector<Handle<KeyBinding>> pressed;
    for (KeyBinding* binding : world.findObjectsOfType<KeyBinding>())
        if (binding->isActiveAndEnabled() && binding->key == key &&
            (!layer.modal || answering.count(&binding->gameObject())))
            pressed.emplace_back(binding);
    for (Handle<KeyBinding>& binding : pressed)
        if (binding && binding->isActiveAndEnabled()) binding->press();
}

}  // namespace engine
