/*
 * Drives an Animator through whole frames of a small World and checks what can be seen from
 * outside: the current state, its time, the object's transform, the calls its events make and the
 * lines it logs. A fixture supplies a racer with a component that records calls, and helpers build
 * states and attach the animator. Time moves only when a test runs a frame, so each expected value
 * follows from the number of frames times the frame duration. Play and SetTrigger can switch
 * states between frames, while events, poses and one-shot endings are checked after frames have
 * run.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Stands in for game code that animation events call. It keeps the calls in order, with their
// argument, so a test can check both count and sequence.
class EventCounter : public Component {
public:
    std::vector<std::string> calls;
    void Step() { calls.push_back("Step"); }
    void Shout(std::string what) { calls.push_back("Shout " + what); }
    // Events find an operation by its registered name, so these strings must match the ones the
    // tests put in AnimationEvent::operation.
    static void reflect(TypeBuilder<EventCounter>& type) {
        type.operation("Step", &EventCounter::Step).operation("Shout", &EventCounter::Shout);
    }
};
// The reference exists for its initializer, which registers the type before main runs and so
// before a test adds the component. maybe_unused silences the warning about a variable that is
// never read.
[[maybe_unused]] static const auto& kEventCounterType = TypeRegistry::instance().add<EventCounter>("EventCounter");

AnimatorState state(std::string name, float duration = 1, bool loop = true) {
    AnimatorState s;
    s.name = std::move(name);
    s.duration = duration;
    s.loop = loop;
    return s;
}

// The order of the members matters: racer is made from world and counter from racer, and members
// are initialized in the order they are declared.
class AnimatorTest : public ::testing::Test {
protected:
    World world;
    GameObject& racer = world.createObject("Racer");
    EventCounter& counter = racer.addComponent<EventCounter>();
    Animator* animator = nullptr;

    AnimatorTest() { world.setFrameDuration(0.1f); }
    // Adds the animator last so tests can fill its states first.
    Animator& make(std::vector<AnimatorState> states, std::vector<AnimatorTransition> transitions = {}) {
        // The component is added first and given its states afterwards. Tests that go on to a
        // trigger or a frame without calling Play rely on the animator entering the first state in
        // the list by then.
        animator = &racer.addComponent<Animator>();
        animator->states = std::move(states);
        animator->transitions = std::move(transitions);
        return *animator;
    }
};

TEST_F(AnimatorTest, PlaysStatesByNameAndIgnoresUnknownOnes) {
    Animator& a = racer.addComponent<Animator>();
    EXPECT_EQ(a.currentState(), "") << "woke with no states";
    a.states = {state("Idle"), state("Run")};
    a.Play("Run");
    EXPECT_EQ(a.currentState(), "Run");
    // Three frames of 0.1 s make the 0.3 s expected below.
    world.runFrames(3);
    double before = a.stateTime();
    EXPECT_NEAR(before, 0.3, 1e-6);
    a.Play("Run");
    EXPECT_EQ(a.stateTime(), before) << "playing the running state again keeps it going";

    // Capturing starts here, so the exact comparison below covers only what the unknown state
    // logs.
    LogCapture log;
    a.Play("Fly");
    EXPECT_EQ(a.currentState(), "Run");
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Animator on Racer has no state \"Fly\""});
}

TEST_F(AnimatorTest, DefaultStateOnWakeAndNextAfterAOneShot) {
    GameObject& o = world.createObject("Off");
    // Switched off while it is set up, so that the animator wakes only at setActive(true), with
    // its states and default in place.
    o.setActive(false);
    Animator& a = o.addComponent<Animator>();
    a.states = {state("Idle"), state("Win", 0.5f, false), state("Dance")};
    a.states[1].next = "Dance";
    // Win is second in the list, so starting in it shows that the default was used and not simply
    // the first state.
    a.defaultState = "Win";
    o.setActive(true);
    EXPECT_EQ(a.currentState(), "Win");
    // Four frames reach 0.4 s of Win's 0.5 s. The fifth reaches the end, and the state's next
    // takes over in that same frame.
    world.runFrames(4);
    EXPECT_EQ(a.currentState(), "Win");
    world.runFrame();
    EXPECT_EQ(a.currentState(), "Dance");
}

TEST_F(AnimatorTest, TriggersFollowTransitionsFromTheirState) {
    // Each transition reads trigger, from, to. An empty from matches whatever state is current,
    // which is how "crash" leads from Run to Fail.
    Animator& a = make({state("Idle"), state("Run"), state("Fail")},
                       {{"go", "Idle", "Run"}, {"crash", "", "Fail"}, {"broken", "", "Nowhere"}});
    struct Step {
        const char* trigger;
        const char* expected;
    };
    // "go" from Run waits (no transition leaves Run on it) and fires once back in Idle.
    const Step steps[] = {{"go", "Run"}, {"crash", "Fail"}, {"go", "Fail"}};
    for (const Step& s : steps) {
        a.SetTrigger(s.trigger);
        EXPECT_EQ(a.currentState(), s.expected) << s.trigger;
    }
    // Play alone does not use the held "go": the frame after it does. The second round stays in
    // Idle, which shows that the trigger fired once only.
    a.Play("Idle");
    world.runFrame();
    EXPECT_EQ(a.currentState(), "Run") << "a held trigger is taken once it can be";
    a.Play("Idle");
    world.runFrame();
    EXPECT_EQ(a.currentState(), "Idle") << "a taken trigger is used up";

    LogCapture log;
    // No transition names "jump", so it is reported at once. "broken" does match, but its target
    // does not exist, so the animator logs that and stays in Idle.
    a.SetTrigger("jump");
    a.SetTrigger("broken");
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"Animator on Racer has no transition for trigger \"jump\"",
                                        "Animator on Racer: trigger \"broken\" leads to no state \"Nowhere\""}));
}

TEST_F(AnimatorTest, EventsFireOncePerLoopWithTheirArgument) {
    AnimatorState run = state("Run", 0.5f);
    // An event at time 0 fires as each loop begins, the first one included.
    AnimationEvent start;
    start.time = 0;
    start.operation = "Step";
    AnimationEvent mid;
    mid.time = 0.25f;
    mid.operation = "Shout";
    mid.argumentKind = EventArgumentKind::String;
    mid.stringArgument = "hey";
    run.events = {start, mid};
    AnimatorState once = state("Once", 0.3f, false);
    AnimationEvent end;
    end.time = 0.3f;  // exactly at the end of a one-shot
    end.operation = "Step";
    once.events = {end};
    Animator& a = make({run, once});

    world.runFrames(9);  // 0.9 s: two loops of 0.5 s, the third not yet begun
    EXPECT_EQ(counter.calls, (std::vector<std::string>{"Step", "Shout hey", "Step", "Shout hey"}));

    counter.calls.clear();
    a.updateMode = AnimatorUpdateMode::UnscaledTime;  // game time caps a long frame; real time does not
    world.runFrame(2.0f);                             // one long frame spans four loops at once: 0.9 s -> 2.9 s
    // From 0.9 s to 2.9 s the loops begin at 1.0, 1.5, 2.0 and 2.5 s, hence four Steps. The next
    // would come at 3.0 s.
    EXPECT_EQ(std::count(counter.calls.begin(), counter.calls.end(), "Step"), 4);

    counter.calls.clear();
    a.Play("Once");
    // Ten frames run well past the 0.3 s duration, so an end event that fired again on later
    // frames would be counted.
    world.runFrames(10);
    EXPECT_EQ(counter.calls, std::vector<std::string>{"Step"}) << "a one-shot's end event fires once";
}

TEST_F(AnimatorTest, EventWithNoHandlerLogsAndEventThatSwitchesStatesStopsTheRest) {
    AnimatorState s = state("Run", 1);
    AnimationEvent missing;
    missing.time = 0.05f;
    missing.operation = "Nobody";
    s.events = {missing};
    make({s});
    LogCapture log;
    // The first 0.1 s frame passes the event at 0.05 s. No component on the racer offers "Nobody",
    // which gives one log line and no failure.
    world.runFrame();
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"Animation event Nobody of state \"Run\": no component on Racer has it"});

    // "Play" is the animator's own operation: an event can switch states, and the events after it
    // in the old state do not fire.
    AnimatorState jump = state("Jump", 1);
    AnimationEvent toIdle;
    toIdle.time = 0.1f;
    toIdle.operation = "Play";
    toIdle.argumentKind = EventArgumentKind::String;
    toIdle.stringArgument = "Idle";
    AnimationEvent late;
    late.time = 0.15f;
    late.operation = "Step";
    jump.events = {toIdle, late};
    // Replaces the list while Run is still the current state. The Play that follows moves the
    // animator to a state the new list holds.
    animator->states = {jump, state("Idle")};
    animator->Play("Jump");
    // One 0.3 s frame spans both events, at 0.1 s and 0.15 s. Step would therefore run in this
    // same frame if the animator went on through the old state's events after the switch.
    world.runFrame(0.3f);
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_TRUE(counter.calls.empty());
}

TEST_F(AnimatorTest, PosesMoveAroundTheRestPoseAndStopWhenDisabled) {
    racer.transform().setLocalPosition({1, 2, 3});
    AnimatorState bob = state("Bob", 1);
    bob.pose = PoseKind::Bob;
    bob.amplitude = 0.5f;
    bob.speed = 1;  // a quarter cycle after 0.25 s: full height
    AnimatorState pulse = state("Pulse", 1);
    pulse.pose = PoseKind::Pulse;
    pulse.amplitude = 0.2f;
    AnimatorState spin = state("Spin", 1);
    spin.pose = PoseKind::Spin;
    spin.speed = 0.5f;  // 90 degrees after 0.5 s
    Animator& a = make({bob, pulse, spin});
    world.setFrameDuration(0.25f);
    world.runFrame();
    // Rest height 2 plus the amplitude 0.5 at the top of the cycle.
    EXPECT_NEAR(racer.transform().localPosition().y, 2.5f, 1e-4f);

    // Disabling freezes the offset as well as the clock: the height stays at 2.5 and the state
    // time at 0.25 s, however many frames pass.
    a.setEnabled(false);
    world.runFrames(2);
    EXPECT_NEAR(racer.transform().localPosition().y, 2.5f, 1e-4f) << "a disabled animator holds still";
    EXPECT_NEAR(a.stateTime(), 0.25, 1e-6);

    a.setEnabled(true);
    a.Play("Pulse");
    // Checked before another frame runs: Play itself takes the old pose off.
    EXPECT_EQ(racer.transform().localPosition(), (Vector3{1, 2, 3})) << "leaving a bob puts the object back";
    world.runFrame();
    // Pulse started from time 0, so after 0.25 s it is at its peak, and the scale is 1 + 0.2.
    EXPECT_NEAR(racer.transform().localScale().x, 1.2f, 1e-4f);

    a.Play("Spin");
    EXPECT_NEAR(racer.transform().localScale().x, 1.0f, 1e-6f);
    // Two frames make 0.5 s, and at half a turn a second that is a quarter turn, 90 degrees.
    world.runFrames(2);
    EXPECT_NEAR(Quaternion::angle(racer.transform().localRotation(), Quaternion::identity()), 90.0f, 0.01f);
}

// Rewound, an animator stands as when it woke: a later race's racer form does not go on with the
// state, the pose or a trigger its last race left it.
TEST_F(AnimatorTest, RewoundItStandsAsWhenItWoke) {
    racer.transform().setLocalPosition({1, 2, 3});
    AnimatorState bob = state("Bob", 1);
    bob.pose = PoseKind::Bob;
    bob.amplitude = 0.5f;
    bob.speed = 1;
    // "crash" leaves Idle only, so it can be held during Bob, and it would fire in Idle if the
    // rewind kept it.
    Animator& a = make({state("Idle"), bob, state("Fail")}, {{"crash", "Idle", "Fail"}});
    a.defaultState = "Idle";
    a.Play("Bob");
    world.setFrameDuration(0.25f);
    world.runFrame();
    a.SetTrigger("crash");  // held: no transition leaves Bob on it
    ASSERT_NEAR(racer.transform().localPosition().y, 2.5f, 1e-4f);

    // State, state time and position are all back before a frame runs.
    a.rewind();
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_EQ(a.stateTime(), 0);
    EXPECT_EQ(racer.transform().localPosition(), (Vector3{1, 2, 3}));
    // This frame gives a trigger that had survived its chance: it would move Idle to Fail.
    world.runFrame();
    EXPECT_EQ(a.currentState(), "Idle") << "the trigger held before was dropped";

    GameObject& off = world.createObject("Off");
    off.setActive(false);
    Animator& asleep = off.addComponent<Animator>();
    asleep.states = {state("Idle"), state("Win")};
    asleep.defaultState = "Win";
    // Rewinding an animator that has not woken must not start it. The default state is entered
    // only once the object is switched on.
    asleep.rewind();
    EXPECT_EQ(asleep.currentState(), "") << "one that never woke starts when it wakes";
    off.setActive(true);
    EXPECT_EQ(asleep.currentState(), "Win");
}

// The pose has to act as an offset on wherever the object now stands. Written from a remembered
// rest position instead, it would undo each move made by others on the next frame.
TEST_F(AnimatorTest, APoseRidesOnTopOfMovesMadeByOthers) {
    AnimatorState bob = state("Bob", 1);
    bob.pose = PoseKind::Bob;
    bob.amplitude = 0.5f;
    bob.speed = 1;
    make({bob});
    world.setFrameDuration(0.25f);
    world.runFrame();  // a quarter cycle: half a unit up
    // Physics or a race set-up moves the object while it bobs.
    racer.transform().setLocalPosition(racer.transform().localPosition() + Vector3{0, 0, 10});
    // The 0.5 added by the frame before must come off here, or the height would not return to 0.
    world.runFrame();  // half a cycle: back at the middle
    EXPECT_NEAR(racer.transform().localPosition().z, 10.0f, 1e-4f) << "the move is kept";
    EXPECT_NEAR(racer.transform().localPosition().y, 0.0f, 1e-4f);
    // The bob's offset is 0 at this moment, so the new position counts as the rest position and
    // the next frame takes y from 0 to -0.5.
    racer.transform().setLocalPosition({5, 0, 0});  // a teleport to a spawn point
    world.runFrame();                               // three quarters: half a unit down
    EXPECT_NEAR(racer.transform().localPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(racer.transform().localPosition().y, -0.5f, 1e-4f);
}

TEST_F(AnimatorTest, UnscaledModeKeepsMovingAtTimeScaleZero) {
    for (AnimatorUpdateMode mode : {AnimatorUpdateMode::Normal, AnimatorUpdateMode::UnscaledTime}) {
        // A world of its own for each mode, because the time scale and the elapsed time belong to
        // the world.
        World w;
        w.setFrameDuration(0.1f);
        // At scale 0 game time stands still, while unscaled time still advances 0.1 s a frame,
        // which gives 0.2 s after two frames.
        w.time().setTimeScale(0);
        GameObject& hand = w.createObject("Hand");
        Animator& a = hand.addComponent<Animator>();
        AnimatorState sway = state("Point", 1);
        sway.pose = PoseKind::Bob;
        sway.amplitude = 1;
        a.states = {sway};
        a.Play("Point");
        a.updateMode = mode;
        w.runFrames(2);
        // Asks only whether the height left 0, not by how much. In Normal mode the state time
        // stays 0, where a bob adds nothing.
        bool moved = hand.transform().localPosition().y != 0;
        EXPECT_EQ(moved, mode == AnimatorUpdateMode::UnscaledTime);
        EXPECT_NEAR(a.stateTime(), mode == AnimatorUpdateMode::UnscaledTime ? 0.2 : 0.0, 1e-6);
    }
}

}  // namespace
}  // namespace engine
