#include "engine/ui/ui_system.h"

#include <map>
#include <memory>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/key_binding.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widget_order.h"

namespace engine {
namespace {

std::map<World*, std::unique_ptr<UiSystem>>& systems() {
    static std::map<World*, std::unique_ptr<UiSystem>> table;
    return table;
}

template <class T>
T* enabledOn(GameObject& object) {
    for (T* c : object.getComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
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
    std::vector<Canvas*> canvases = canvasesInDrawOrder(world);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        std::vector<GameObject*> widgets = widgetsInDrawOrder(**c);
        for (auto w = widgets.rbegin(); w != widgets.rend(); ++w) {
            if (!takesPresses(**w)) continue;
            if (layoutOf(**w, screenSize).rect.contains(pixel)) return *w;
        }
    }
    return nullptr;
}

void UiSystem::input(World& world) {
    std::vector<Event> events;
    events.swap(queue_);  // presses made by the handlers wait for the next frame
    for (const Event& e : events) {
        switch (e.type) {
            case EventType::Down: deliverPress(world, e); break;
            case EventType::Move: deliverDrag(e); break;
            case EventType::Up:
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
    if (!slider || !slider->isActiveAndEnabled() || !slider->interactable) return;
    slider->setValue(slider->valueAt(event.pixel, layoutOf(slider->gameObject(), event.screenSize).rect));
}

void UiSystem::deliverKey(World& world, int key) {
    for (KeyBinding* binding : world.findObjectsOfType<KeyBinding>()) {
        Handle<KeyBinding> alive(binding);
        if (alive && binding->isActiveAndEnabled() && binding->key == key) binding->press();
    }
}

}  // namespace engine
