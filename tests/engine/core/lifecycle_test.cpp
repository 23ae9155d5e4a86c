/*
 * Pins down the order in which the world calls components: on creation, each frame, on switching,
 * on destruction and at the world's end. Recorder components write entries such as "P.awake" to
 * one shared journal, and a test clears it, performs a step and compares the whole list. Because
 * entire lists are compared, a missing, repeated or misplaced call fails. Further tests cover
 * callbacks that throw and lookup by component type.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "recorder.h"

using namespace engine;
using test::journal;

namespace {

struct LifecycleTest : ::testing::Test {
    World world;
    // The journal outlives each World, so entries from an earlier test would otherwise show up in
    // this one.
    void SetUp() override { journal().clear(); }
    // Builds parent P with children A and B, all recorded, inside one construction batch.
    GameObject& buildFamily(bool parentActive) {
        // The batch holds back awake and enable until it ends on return, when names, parents and
        // the active flag are all set. Outside a batch they run as soon as the component is added,
        // before the recorder has its name, which is why another test expects "?.awake".
        World::Construction batch(world);
        GameObject& p = world.createObject("P");
        test::addRecorder(p, "P");
        GameObject& a = world.createObject("A", &p);
        test::addRecorder(a, "A");
        GameObject& b = world.createObject("B", &p);
        test::addRecorder(b, "B");
        p.setActive(parentActive);
        return p;
    }
};

TEST_F(LifecycleTest, CallbacksRunInOrderAndCascadeToChildrenInChildOrder) {
    GameObject& p = buildFamily(true);
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"P.awake", "P.enable", "A.awake", "A.enable", "B.awake", "B.enable"}));
    journal().clear();
    world.runFrames(2);
    // Every start comes before the first update, and the second frame has updates only.
    EXPECT_EQ(journal(), (std::vector<std::string>{"P.start", "A.start", "B.start", "P.update", "A.update", "B.update",
                                                   "P.update", "A.update", "B.update"}));
    journal().clear();
    p.setActive(false);
    p.setActive(true);
    // No frame is run in between, so switching calls the callbacks at once.
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"P.disable", "A.disable", "B.disable", "P.enable", "A.enable", "B.enable"}));
    journal().clear();
    world.destroy(p);
    EXPECT_TRUE(journal().empty()) << "destruction waits for the end of the frame";
    world.runFrame();
    // The doomed family still gets its update in this frame. The whole family is then disabled
    // before any member is destroyed.
    EXPECT_EQ(journal(), (std::vector<std::string>{"P.update", "A.update", "B.update", "P.disable", "A.disable",
                                                   "B.disable", "P.destroy", "A.destroy", "B.destroy"}));
}

TEST_F(LifecycleTest, AnObjectThatStartsSwitchedOffIsCreatedWhenFirstSwitchedOn) {
    GameObject& p = buildFamily(false);
    world.runFrames(3);
    // While the parent is off, even awake is held back, for the children too.
    EXPECT_TRUE(journal().empty());
    p.setActive(true);
    world.runFrame();
    EXPECT_EQ(journal(),
              (std::vector<std::string>{"P.awake", "P.enable", "A.awake", "A.enable", "B.awake", "B.enable", "P.start",
                                        "A.start", "B.start", "P.update", "A.update", "B.update"}));
    journal().clear();
    p.setActive(false);
    p.setActive(true);
    world.runFrame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"P.disable", "A.disable", "B.disable", "P.enable", "A.enable",
                                                   "B.enable", "P.update", "A.update", "B.update"}))
        << "awake and start happen once";
}

TEST_F(LifecycleTest, AChildSwitchedOffItselfStaysOffWhenItsParentComesOn) {
    GameObject& p = buildFamily(true);
    // child(0) is A. This clears A's own flag, which is kept apart from the off state it takes
    // from P, so only B returns with the parent.
    p.transform().child(0)->gameObject().setActive(false);
    p.setActive(false);
    journal().clear();
    p.setActive(true);
    EXPECT_EQ(journal(), (std::vector<std::string>{"P.enable", "B.enable"}));
}

// Switches its object's first child off when it is itself switched off.
struct ChildSwitch : Component {
    // Runs while the world is still passing P's disable down to its children, so A is switched off
    // from inside that cascade.
    void onDisable() override { transform().child(0)->gameObject().setActive(false); }
};

TEST_F(LifecycleTest, AChildThatAnOnDisableSwitchesOffMidCascadeIsDisabledAndNeverCalledAfterItsEnd) {
    GameObject& p = buildFamily(true);
    p.addComponent<ChildSwitch>();
    world.runFrame();
    journal().clear();
    p.setActive(false);
    // A.disable must appear once, although both the component and the cascade switch A off.
    EXPECT_EQ(journal(), (std::vector<std::string>{"P.disable", "A.disable", "B.disable"}));
    journal().clear();
    world.runFrame();
    EXPECT_TRUE(journal().empty()) << "no frame calls for a switched-off family";
    // Destroyed with it, A's recorder must not linger in the frame lists (ASan would catch the
    // freed component being called).
    world.destroy(p);
    world.runFrames(2);
    // No disable entries come before these, since the family was already off when it was
    // destroyed.
    EXPECT_EQ(journal(), (std::vector<std::string>{"P.destroy", "A.destroy", "B.destroy"}));
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameCallsAndStartWaitsForItsFirstEnable) {
    GameObject& o = world.createObject("O");
    auto& r = test::addRecorder(o, "R");
    // Awake and enable have already run by now, but start has not, since no frame has passed. It
    // must then wait for the frame after the component is enabled again.
    r.setEnabled(false);
    world.runFrames(2);
    EXPECT_EQ(journal(), (std::vector<std::string>{"?.awake", "?.enable", "R.disable"}));
    journal().clear();
    r.setEnabled(true);
    world.runFrame();
    EXPECT_EQ(journal(), (std::vector<std::string>{"R.enable", "R.start", "R.update"}));
}

TEST(WorldEnd, ObjectsOfBothScenesAreDisabledAndDestroyedWhenTheWorldEnds) {
    journal().clear();
    {
        World world;
        test::addRecorder(world.createObject("Scene"), "S");
        GameObject& kept = world.createObject("Kept");
        test::addRecorder(kept, "K");
        world.dontDestroyOnLoad(kept);
        world.runFrame();
        // Cleared as the last step in the block, so what follows comes only from the world's
        // destructor at the closing brace.
        journal().clear();
    }
    // The active scene goes first, and each separate object is disabled and destroyed before the
    // next one is touched.
    EXPECT_EQ(journal(), (std::vector<std::string>{"S.disable", "S.destroy", "K.disable", "K.destroy"}));
}

// Throws from every per-frame callback: a standard exception from update and fixedUpdate, one of
// no known kind from lateUpdate.
struct Thrower : Component {
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    void update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
    void fixedUpdate() override {
        ++fixedUpdates;
        throw std::runtime_error("bang");
    }
    void lateUpdate() override {
        ++lateUpdates;
        // An int carries no message, so the log line expected for LateUpdate ends without one.
        throw 7;
    }
};

TEST_F(LifecycleTest, AnExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    GameObject& o = world.createObject("O");
    auto& thrower = o.addComponent<Thrower>();
    auto& second = world.createObject("Second").addComponent<Thrower>();
    test::addRecorder(world.createObject("Later"), "L");
    world.runFrames(4);  // 4/60 s: three physics steps
    for (const Thrower* t : {&thrower, &second}) {
        EXPECT_EQ(t->updates, 4);
        EXPECT_EQ(t->fixedUpdates, 3);
        EXPECT_EQ(t->lateUpdates, 4);
    }
    // Two throwers over 4 frames log 8 times, and over 3 physics steps 6 times, so a component
    // that throws is neither dropped nor silenced.
    EXPECT_EQ(log.count("Exception in Thrower.Update: boom"), 8u);
    EXPECT_EQ(log.count("Exception in Thrower.FixedUpdate: bang"), 6u);
    EXPECT_EQ(log.count("Exception in Thrower.LateUpdate"), 8u);
    // This object was created after both throwers, so its 4 updates show that their exceptions do
    // not cut the frame short for others.
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "L.update"), 4);
}

TEST_F(LifecycleTest, LookupByTypeOnObjectChildrenParentsAndScene) {
    GameObject& p = buildFamily(true);
    GameObject& a = p.transform().child(0)->gameObject();
    // Searches up and down begin with the object itself: P finds its own recorder first, and so
    // does A in the upward search.
    EXPECT_EQ(&p.getComponentInChildren<test::Recorder>()->gameObject(), &p);
    EXPECT_EQ(p.getComponentsInChildren<test::Recorder>().size(), 3u);
    EXPECT_EQ(&a.getComponentInParent<test::Recorder>()->gameObject(), &a);
    EXPECT_EQ(world.findObjectsOfType<test::Recorder>().size(), 3u);
    a.setActive(false);
    // Objects that are switched off are left out by default, so A's absence takes 3 to 2; passing
    // true counts them again.
    EXPECT_EQ(world.findObjectsOfType<test::Recorder>().size(), 2u);
    EXPECT_EQ(world.findObjectsOfType<test::Recorder>(true).size(), 3u);
}

}  // namespace
