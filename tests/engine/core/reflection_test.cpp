/*
 * Checks two things that registration learns about a component type: a bit mask of the engine
 * callbacks it overrides, and a table of operations that can be called by name. The small types at
 * the top override none, one or two callbacks. Panel lists its operations in reflect, and
 * callOperation then turns Value arguments into the parameters of the method.
 */
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

struct Plain : Component {};
struct Updating : Component {
    void update() override {}
};
struct TriggerListener : Component {
    void onTriggerEnter(Collider&) override {}
};
struct Toucher : Component {
    void fixedUpdate() override {}
    void onCollisionStay(const Collision&) override {}
};
struct InheritsToucher : Toucher {};

TEST(Reflection, RegistrationRecordsWhichCallbacksATypeOverrides) {
    auto& types = TypeRegistry::instance();
    EXPECT_EQ(types.of<Plain>().callbacks, 0u);
    EXPECT_EQ(types.of<Updating>().callbacks, kUpdate);
    EXPECT_EQ(types.of<TriggerListener>().callbacks, kTriggerEnter);
    EXPECT_EQ(types.of<Toucher>().callbacks, kFixedUpdate | kCollisionStay);
    EXPECT_EQ(types.of<InheritsToucher>().callbacks, kFixedUpdate | kCollisionStay) << "overrides in a base count";
}

struct Panel : Component {
    // Starts at -1 so that a call that went through, even with 0, would show.
    int opened = -1;
    std::string title;
    void Open(int which) { opened = which; }
    void Rename(std::string name) { title = std::move(name); }
    static void reflect(TypeBuilder<Panel>& type) {
        type.operation("Open", &Panel::Open).operation("Rename", &Panel::Rename);
    }
};

TEST(Reflection, OperationsAreCalledByNameWithCheckedArguments) {
    World world;
    auto& panel = world.createObject("Panel").addComponent<Panel>();
    // The result tells whether the name was found, not whether the method ran: Open with "three"
    // gives true and leaves opened at 3, while the unlisted Close gives false.
    EXPECT_TRUE(panel.callOperation("Open", {Value(3)}));
    EXPECT_EQ(panel.opened, 3);
    EXPECT_TRUE(panel.callOperation("Rename", {Value("Store")}));
    EXPECT_EQ(panel.title, "Store");
    // A wrong or missing argument is reported and changes nothing.
    EXPECT_TRUE(panel.callOperation("Open", {Value("three")}));
    EXPECT_TRUE(panel.callOperation("Open", {}));
    EXPECT_EQ(panel.opened, 3);
    EXPECT_FALSE(panel.callOperation("Close"));
}

}  // namespace
