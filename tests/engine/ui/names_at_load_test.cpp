// Names a scene gives operations are checked when it loads, once its references are resolved:
// a UI binding's component and operation, an animation event's operation and the delayed calls
// a type declares. A bad one refuses the load like any bad field, naming the file and the path,
// and leaves nothing behind; the same names spelt right load.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/key_binding.h"

using namespace engine;

namespace {

// The scenes aim their bindings at this type. The count lets a test tell that the operation really
// ran, not merely that its name was found.
struct Greeter : Component {
    int greeted = 0;
    void Greet() { ++greeted; }
    static void reflect(TypeBuilder<Greeter>& type) { type.operation("Greet", &Greeter::Greet); }
};
// Its code calls "Greet" later, and it says so.
struct LaterGreeter : Component {
    void Greet() {}
    static void reflect(TypeBuilder<LaterGreeter>& type) {
        // The declared name matches the operation registered just before it, so a scene holding
        // this type loads.
        type.operation("Greet", &LaterGreeter::Greet).delayedCalls({"Greet"});
    }
};
// Its code would call "Greeet" later: no such operation.
struct MisspeltLaterGreeter : Component {
    void Greet() {}
    static void reflect(TypeBuilder<MisspeltLaterGreeter>& type) {
        // The third "e" is deliberate: it matches no operation, and the refusal expected below
        // quotes it. Registering the type raises nothing; the refusal comes when a scene uses it.
        type.operation("Greet", &MisspeltLaterGreeter::Greet).delayedCalls({"Greeet"});
    }
};

struct NamesAtLoad : ::testing::Test {
    World world;
    // The registry comes from instance() and not from the fixture, so when several tests share a
    // process the same names are added again before each one.
    void SetUp() override {
        auto& types = TypeRegistry::instance();
        types.add<Greeter>("Greeter");
        types.add<LaterGreeter>("LaterGreeter");
        types.add<MisspeltLaterGreeter>("MisspeltLaterGreeter");
        types.add<Button>("Button");
        types.add<KeyBinding>("KeyBinding");
        types.add<Animator>("Animator");
    }
    // A greeter and, beside it, a widget or animator whose fields are `widget`.
    static std::string scene(const std::string& widget) {
        // The greeter comes first, so a path to the widget's object starts with /objects/1. The
        // text goes into the components array as it stands, so it may hold several components
        // parted by commas, and their order sets the index in the path.
        return R"({"objects": [{"id": "greeter", "name": "Greeter", "components": [{"type": "Greeter"}]},
                               {"name": "Widget", "components": [)" +
               widget + "]}]}";
    }
    // Builds a Button with a single click binding, hence onClick/0 in the expected paths. Both
    // names are pasted in unescaped, so they must not contain quotes or backslashes.
    static std::string click(const char* component, const char* operation) {
        return std::string(
                   R"({"type": "Button", "fields": {"onClick": [{"target": {"ref": "greeter"}, "component": ")") +
               component + R"(", "operation": ")" + operation + R"("}]}})";
    }
};

// Where a case lists several names, the good one comes first, so the index in the path proves that
// the check went past it. The key binding's "Greet" passes and "Wave" is refused as bindings/1.
// The Animator has a Greeter beside it for the same reason: events/0 finds "Greet" there, and
// events/1 fails on "Bow".
TEST_F(NamesAtLoad, ABadNameRefusesTheSceneWithItsPathAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        std::string widget;
        const char* expected;
    } cases[] = {
        {"a button's missing operation", click("Greeter", "Gret"),
         "bad.json:/objects/1/components/0/fields/onClick/0/operation: Greeter has no operation \"Gret\""},
        {"a button's component its target lacks", click("Greter", "Greet"),
         "bad.json:/objects/1/components/0/fields/onClick/0/component: Greeter has no component \"Greter\""},
        {"a key binding's missing operation",
         R"({"type": "KeyBinding", "fields": {"key": 27, "bindings": [
              {"target": {"ref": "greeter"}, "component": "Greeter", "operation": "Greet"},
              {"target": {"ref": "greeter"}, "component": "Greeter", "operation": "Wave"}]}})",
         "bad.json:/objects/1/components/0/fields/bindings/1/operation: Greeter has no operation \"Wave\""},
        {"an animation event no component has",
         R"({"type": "Greeter"}, {"type": "Animator", "fields": {"states": [
              {"name": "Idle"}, {"name": "Wave", "events": [{"time": 0.5, "operation": "Greet"},
                                                          {"time": 0.9, "operation": "Bow"}]}]}})",
         "bad.json:/objects/1/components/1/fields/states/1/events/1/operation: no component on Widget has an "
         "operation \"Bow\""},
        {"a delayed call the type does not have", R"({"type": "MisspeltLaterGreeter"})",
         "bad.json:/objects/1/components/0/type: MisspeltLaterGreeter calls \"Greeet\" later, but it has no "
         "operation of that name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one world, so the count is taken anew before each load. Finding it
        // unchanged afterwards shows that the objects of the refused scene are gone.
        const size_t before = world.activeScene().objectCount();
        try {
            SceneLoader(world).loadText(scene(c.widget), "bad.json");
            // Reached only when the load throws nothing. It records the failure and goes on, so
            // the object count is still compared.
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(describeDataError(e), c.expected);
        }
        EXPECT_EQ(world.activeScene().objectCount(), before);
    }
}

TEST_F(NamesAtLoad, RightNamesLoadAndWork) {
    // The widget's object carries components with a "Greet" of their own because the animation
    // event looks for its operation there, not on the greeter.
    auto top = SceneLoader(world).loadText(
        scene(click("Greeter", "Greet") + R"(, {"type": "LaterGreeter"}, {"type": "Greeter"},
              {"type": "Animator", "fields": {"states": [{"name": "Wave", "events": [{"operation": "Greet"}]}]}})"),
        "good.json");
    // The top-level objects come back in file order, greeter then widget. A wrong count must stop
    // the test before the indexing below.
    ASSERT_EQ(top.size(), 2u);
    auto* button = top[1]->getComponent<Button>();
    ASSERT_TRUE(button);
    button->onClick[0].invoke();
    // The widget's object has a Greeter too, so counting on the first object shows that the
    // binding followed its reference.
    EXPECT_EQ(top[0]->getComponent<Greeter>()->greeted, 1);
}

// The world is never run here, so the message has to come from the call to invoke itself and not
// from the delay running out.
TEST_F(NamesAtLoad, AnUndeclaredDelayedCallIsNamedAtTheCall) {
    auto top =
        SceneLoader(world).loadText(R"({"objects": [{"components": [{"type": "LaterGreeter"}]}]})", "later.json");
    // Capturing starts after the load, so the checks see only what the two calls log. The declared
    // name goes first, since its check needs a log without the message that "Wave" brings.
    LogCapture log;
    top[0]->getComponent<LaterGreeter>()->invoke("Greet", 1);
    EXPECT_FALSE(log.contains("is not among the delayed calls"));
    top[0]->getComponent<LaterGreeter>()->invoke("Wave", 1);
    EXPECT_TRUE(log.contains("LaterGreeter.invoke: \"Wave\" is not among the delayed calls LaterGreeter declares"));
}

}  // namespace
