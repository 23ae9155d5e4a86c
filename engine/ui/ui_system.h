// The pointer and key event system of one world. The window (or a test, or a bot) queues raw
// presses and keys; they are delivered in the frame's input phase, before any update.
//
// A press goes to the top-most widget under the point that takes presses: canvases with a
// higher sortOrder first, then the widget drawn last. A widget takes presses when it has an
// enabled Button, Slider, Toggle or PointerDownHandler, or a UiRect with raycastTarget. The
// first such widget gets the press and nothing below it does; if its button (slider, toggle) is
// not interactable the press is swallowed and calls nothing.
//
// A button clicks on the press itself, not on release: on a phone the game must answer at
// once to a tap on a form button. Slider presses set the value and, while held, pointer moves
// drag it; pointerUp ends the drag.
//
// A shown Modal dialog holds the screen: presses and keys reach only the dialog and what is drawn
// above it (see modal.h); a press anywhere else lands on its backdrop.
//
// Keys: every active, enabled KeyBinding with the key fires, in scene order.
//
// Lifetime: UiSystem::of(world) makes the world's system on first use and adds it to the world;
// it lives in a process-wide table until UiSystem::release(world) or the world's end.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/frame_system.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class World;
class GameObject;
class Slider;

// One queued input: a pointer press, move or release at a pixel of a screen of a size, or a key.
struct UiEvent {
    enum class Type { Down, Move, Up, Key };
    Type type;
    Vector2 pixel;
    Vector2 screenSize;
    int key = 0;
};

class UiSystem final : public FrameSystem {
public:
    static UiSystem& of(World& world);
    static void release(World& world);

    void pointerDown(Vector2 pixel, Vector2 screenSize);
    void pointerMove(Vector2 pixel, Vector2 screenSize);
    void pointerUp(Vector2 pixel, Vector2 screenSize);
    void keyDown(int key);

    // The widget a press at `pixel` would go to now, or nullptr.
    GameObject* widgetAt(World& world, Vector2 pixel, Vector2 screenSize) const;

    // Told of every event as it is delivered (a replay records them); empty: nobody listens.
    std::function<void(const UiEvent&)> onDelivery;

    void input(World& world) override;
    // A world's system goes with its world.
    void worldEnding(World& world) override { release(world); }

    UiSystem() = default;

private:
    using EventType = UiEvent::Type;
    using Event = UiEvent;

    void deliverPress(World& world, const Event& event);
    void deliverDrag(const Event& event);
    void deliverKey(World& world, int key);

    std::vector<Event> queue_;
    Handle<Slider> dragging_;
};

}  // namespace engine
