// A world with one full-screen canvas at the reference resolution (so one reference pixel is one
// screen pixel) and a recorder component whose operations note every call bindings make.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/register_components.h"
#include "engine/ui/ui_binding.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine::testing {

// Writes each call as its name and argument in text, so a test can compare order, count and values
// in one list.
class CallRecorder : public Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void TakeInt(int v) { calls.push_back("TakeInt " + std::to_string(v)); }
    void TakeFloat(float v) { calls.push_back("TakeFloat " + std::to_string(v)); }
    void TakeBool(bool v) { calls.push_back(std::string("TakeBool ") + (v ? "true" : "false")); }
    void TakeString(std::string v) { calls.push_back("TakeString " + v); }
    // These names are what a binding's operation string is looked up by. A method not listed here
    // is reported as a missing operation and not called.
    static void reflect(TypeBuilder<CallRecorder>& type) {
        type.operation("Ping", &CallRecorder::Ping)
            .operation("TakeInt", &CallRecorder::TakeInt)
            .operation("TakeFloat", &CallRecorder::TakeFloat)
            .operation("TakeBool", &CallRecorder::TakeBool)
            .operation("TakeString", &CallRecorder::TakeString);
    }
};

inline constexpr Vector2 kScreen{540, 960};

class UiFixture : public ::testing::Test {
protected:
    // The body runs after the members below are built, and once for each test, so registering the
    // same types again in the shared registry must be harmless.
    UiFixture() { registerUiComponents(TypeRegistry::instance()); }

    // Must stay first: the members below are created from it in this order, and it is destroyed
    // after them.
    World world;
    GameObject& canvasObject = world.createObject("Canvas");
    Canvas& canvas = canvasObject.addComponent<Canvas>();
    GameObject& host = world.createObject("Host");
    CallRecorder& recorder = host.addComponent<CallRecorder>();
    UiSystem& ui = UiSystem::of(world);

    // Releases the UI system while the world still exists, since members are destroyed only after
    // this body; ui must not be used afterwards.
    ~UiFixture() override { UiSystem::release(world); }

    UiBinding bind(std::string operation, BindingArgumentKind kind = BindingArgumentKind::None) {
        UiBinding b;
        b.target = &host;
        b.component = "CallRecorder";
        b.operation = std::move(operation);
        b.argumentKind = kind;
        return b;
    }
    // A widget with its top-left corner at `topLeft` (screen pixels) and the given size.
    GameObject& widget(const std::string& name, Vector2 topLeft, Vector2 size, GameObject* parent = nullptr) {
        // With a parent given, topLeft counts from the parent's corner: (10, 10) in a panel at
        // (100, 200) lands at (110, 210).
        GameObject& o = world.createObject(name, parent ? parent : &canvasObject);
        UiRect& r = o.addComponent<UiRect>();
        // With both anchors on one point, sizeDelta is the plain size; with a zero pivot,
        // anchoredPosition is the top-left corner.
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.anchoredPosition = topLeft;
        r.sizeDelta = size;
        return o;
    }
    // Queues a press and release at one point, then runs the frame that delivers both.
    void press(Vector2 pixel) {
        ui.pointerDown(pixel, kScreen);
        ui.pointerUp(pixel, kScreen);
        world.runFrame();
    }
};

}  // namespace engine::testing
