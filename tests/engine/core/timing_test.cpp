/*
 * Pins down when delayed calls, routines and fixed steps run as a world's clock is moved on by
 * hand. The fixture builds a world with one object whose component counts calls and logs routine
 * steps by name; a test schedules work on it, advances the world by frames or seconds, then reads
 * the counter and the log. A frame lasts 1/60 s here, so 0.1 s is 6 frames. Local components stand
 * in where work has to start from onEnable, update or fixedUpdate.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "recorder.h"

using namespace engine;
using test::journal;

namespace {

// Counts scheduled calls and routine steps against both clocks.
struct Clockwork : Component {
    int calls = 0;
    std::vector<std::string> steps;
    void Tick() { ++calls; }
    Routine gameTimeWait(float seconds) {
        co_await WaitForSeconds{seconds};
        steps.push_back("game");
    }
    Routine realTimeWait(float seconds) {
        co_await WaitForSecondsRealtime{seconds};
        steps.push_back("real");
    }
    Routine everyFrame() {
        // The loop has no exit of its own, so this routine runs until its object is switched off
        // or destroyed.
        for (;;) {
            steps.push_back("frame");
            co_await NextFrame{};
        }
    }
    Routine inner() {
        steps.push_back("inner-start");
        co_await WaitForSeconds{0.1f};
        steps.push_back("inner-end");
    }
    Routine outer() {
        // Suspends until inner has finished, so "outer-end" can only come after "inner-end".
        co_await inner();
        steps.push_back("outer-end");
    }
    // invoke finds the method by this text; a name not registered here is logged instead of
    // called.
    static void reflect(TypeBuilder<Clockwork>& type) { type.operation("Tick", &Clockwork::Tick); }
};
// Registers the type during static initialization, before a test can run; the reference exists
// only to trigger that.
[[maybe_unused]] static const auto& kClockworkType = TypeRegistry::instance().add<Clockwork>("Clockwork");

struct TimingTest : ::testing::Test {
    // Must stay the first member: the two references below are bound by calls that need a
    // constructed world.
    World world;
    GameObject& object = world.createObject("Clock");
    Clockwork& clock = object.addComponent<Clockwork>();
};

TEST_F(TimingTest, ScheduledCallRunsAfterItsDelayInGameTime) {
    clock.invoke("Tick", 0.5f);
    // 29 and 31 frames lie on either side of 0.5 s, so rounding at frame 30 cannot decide the
    // result.
    world.runFrames(29);  // 0.483 s
    EXPECT_EQ(clock.calls, 0);
    world.runFrames(2);  // 0.517 s
    EXPECT_EQ(clock.calls, 1);
    world.runSeconds(1);
    EXPECT_EQ(clock.calls, 1);
}

TEST_F(TimingTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    clock.invoke("Tick", 0.2f);
    clock.startRoutine(clock.gameTimeWait(0.2f));
    clock.startRoutine(clock.realTimeWait(0.2f));
    // Set after scheduling, so the freeze has to hold back work that is already pending.
    world.time().setTimeScale(0);
    world.runSeconds(1);
    EXPECT_EQ(clock.calls, 0);
    EXPECT_EQ(clock.steps, std::vector<std::string>{"real"});
    world.time().setTimeScale(1);
    // 15 frames, past the 12 that the 0.2 s game-time waits need.
    world.runSeconds(0.25);
    EXPECT_EQ(clock.calls, 1);
    EXPECT_EQ(clock.steps, (std::vector<std::string>{"real", "game"}));
}

TEST_F(TimingTest, SwitchingOffStopsRoutinesButNotScheduledCalls) {
    clock.invoke("Tick", 0.1f);
    clock.startRoutine(clock.everyFrame());
    world.runFrames(2);
    EXPECT_EQ(clock.steps.size(), 3u);  // the first step runs at once
    object.setActive(false);
    world.runSeconds(0.5);
    EXPECT_EQ(clock.steps.size(), 3u);
    EXPECT_EQ(clock.calls, 1);
    object.setActive(true);
    world.runFrames(2);
    EXPECT_EQ(clock.steps.size(), 3u) << "a stopped routine does not come back";
}

TEST_F(TimingTest, CancelDropsEveryPendingCall) {
    clock.invoke("Tick", 0.1f);
    clock.invoke("Tick", 0.3f);
    // Mixes a repeating call, first due at 0.2 s, with the two single ones, so one cancel has to
    // drop both kinds.
    clock.invokeRepeating("Tick", 0.2f, 0.2f);
    EXPECT_TRUE(clock.isInvoking("Tick"));
    clock.cancelInvoke();
    EXPECT_FALSE(clock.isInvoking("Tick"));
    world.runSeconds(1);
    EXPECT_EQ(clock.calls, 0);
}

TEST_F(TimingTest, DestructionDropsScheduledCallsAndRoutines) {
    clock.invoke("Tick", 0.1f);
    clock.startRoutine(clock.everyFrame());
    world.destroy(object);
    // A destroyed object lives to the end of the frame, so one frame has to pass before the counts
    // are read.
    world.runFrame();
    EXPECT_EQ(world.pendingInvokeCount(), 0u);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(TimingTest, AwaitingARoutineRunsItToItsEnd) {
    clock.startRoutine(clock.outer());
    EXPECT_EQ(clock.steps, std::vector<std::string>{"inner-start"});
    world.runSeconds(0.2);
    EXPECT_EQ(clock.steps, (std::vector<std::string>{"inner-start", "inner-end", "outer-end"}));
}

TEST_F(TimingTest, ARoutineThatEndsAtOnceLeavesNothingBehind) {
    struct Instant : Component {
        int runs = 0;
        Routine once() {
            ++runs;
            co_return;
        }
        void onEnable() override { startRoutine(once()); }
    };
    auto& instant = world.createObject("Instant").addComponent<Instant>();
    // No frame has run yet: adding the component calls onEnable, which starts the routine and runs
    // it straight to co_return.
    EXPECT_EQ(instant.runs, 1);
    EXPECT_EQ(world.routineCount(), 0u);
    world.runFrames(2);
    EXPECT_EQ(instant.runs, 1);
}

TEST_F(TimingTest, ARoutineStartedInAnUpdateWaitsAtLeastOneFrame) {
    // Started from update, the frame's routine pass comes after it in the same frame: each wait
    // must still last until a later frame.
    struct Starter : Component {
        std::vector<std::pair<std::string, uint64_t>> frames;
        bool started = false;
        Routine waits() {
            frames.emplace_back("start", world().time().frameCount());
            co_await NextFrame{};
            frames.emplace_back("next frame", world().time().frameCount());
            co_await WaitForSeconds{0};
            frames.emplace_back("no time", world().time().frameCount());
        }
        void update() override {
            if (!started) startRoutine(waits());
            started = true;
        }
    };
    auto& starter = world.createObject("Starter").addComponent<Starter>();
    world.runFrames(4);
    ASSERT_EQ(starter.frames.size(), 3u);
    // Later entries are compared with this frame number, so the test does not depend on where the
    // count starts.
    const uint64_t first = starter.frames[0].second;
    EXPECT_EQ(starter.frames[1], std::make_pair(std::string("next frame"), first + 1));
    EXPECT_EQ(starter.frames[2], std::make_pair(std::string("no time"), first + 2));
}

TEST_F(TimingTest, UnknownOperationIsLoggedNotCalled) {
    LogCapture log;
    clock.invoke("Tock", 0);
    world.runFrames(2);
    EXPECT_TRUE(log.contains("Clockwork has no operation Tock"));
}

TEST_F(TimingTest, PhysicsStepsFollowGameTimeInFixedSteps) {
    struct Stepper : Component {
        int steps = 0;
        float seenDelta = 0;
        void fixedUpdate() override {
            ++steps;
            seenDelta = world().time().deltaTime();
        }
    };
    auto& stepper = world.createObject("S").addComponent<Stepper>();
    world.runSeconds(1.0);
    EXPECT_EQ(stepper.steps, 50);
    // Inside fixedUpdate deltaTime is the step length, not the 1/60 s of the frame; 1 s / 0.02 s
    // gives the 50 steps above.
    EXPECT_FLOAT_EQ(stepper.seenDelta, 0.02f);
    world.time().setTimeScale(0);
    world.runSeconds(1.0);
    EXPECT_EQ(stepper.steps, 50);
}

}  // namespace
