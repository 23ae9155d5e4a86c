/*
 * Drives an AdSdk through its public calls and checks what its handlers hear, on which thread, and
 * what the display reports. A test builds a FillScript, which sets the delays and outcomes, hands
 * it to the SDK and registers handlers, mostly through a Heard recorder. The answers come later on
 * another thread, so the test thread polls with waitFor and compares snapshots taken under the
 * recorder's mutex. Checks that nothing more is heard rest on a sleep longer than the scripted
 * delays.
 */
#include "services/ads/ad_sdk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using adsdk::AdKind;
using adsdk::AdSdk;
using adsdk::FillScript;
using adsdk::LoadOutcome;

// Polls about once a millisecond and returns false once the limit has passed. The condition is
// tested before the clock, so it runs at least once, on the calling thread.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Delays short enough for a test but long enough to act inside them: a load takes 20 ms, so calls
// made straight after it still find it running. Outcomes keep their default, which is a fill.
FillScript quickScript() {
    FillScript script;
    script.startSeconds = 0.01;
    script.eventSeconds = 0.005;
    for (auto& kind : script.kinds) {
        kind.loadSeconds = 0.02;
        kind.showSeconds = 0.1;
        kind.closableAfterSeconds = 0.05;
    }
    return script;
}

// What the handlers of one listener heard, in order, and on which threads.
struct Heard {
    // Guards both lists, which the SDK's thread appends to while the test thread reads.
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;

    // The handler copies the label but holds a plain pointer to this object, so it may run only
    // while the recorder exists.
    std::function<void()> note(std::string what) {
        return [this, what] {
            std::lock_guard lock(mutex);
            events.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    }
    // Joins the label and the error text, so "load failed" with "204 No fill" is recorded as "load
    // failed 204 No fill". The handler from note is called at once and does the locking.
    std::function<void(const adsdk::AdError&)> noteError(std::string what) {
        return [this, what](const adsdk::AdError& error) { note(what + " " + error.text())(); };
    }
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return events;
    }
    adsdk::FullScreenHandlers handlers() {
        // Matched by position: swapping two entries of the same type would still compile and
        // record events under the wrong label.
        return {note("loaded"),           noteError("load failed"), note("opened"),
                noteError("open failed"), note("closed"),           note("reward")};
    }
};

TEST(AdSdk, StartAnswersOnItsOwnThreadAfterTheLatencyWithThePrivacyFlagsKept) {
    AdSdk sdk(quickScript());
    std::atomic<bool> answered{false};
    // Not atomic itself: the handler writes it before setting answered, and the test reads it only
    // after seeing answered true, so the two threads do not race.
    std::thread::id answeredOn;
    sdk.setInitializationHandler([&](bool success, const adsdk::AdError& error) {
        answeredOn = std::this_thread::get_id();
        EXPECT_TRUE(success);
        EXPECT_EQ(error.text(), "");
        answered = true;
    });
    sdk.setCoppa(false);
    sdk.setGdpr(true);
    sdk.setCcpa(false);
    sdk.start();
    EXPECT_FALSE(answered) << "answered on the caller's stack";
    ASSERT_TRUE(waitFor([&] { return answered.load(); }));
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    auto flags = sdk.privacyFlags();
    EXPECT_FALSE(flags.coppa);
    EXPECT_TRUE(flags.gdpr);
    EXPECT_FALSE(flags.ccpa);
}

TEST(AdSdk, LoadsGetTheScriptedOutcomesInTurnAndTheSequenceRepeats) {
    FillScript script = quickScript();
    // Six loads over three outcomes: the fourth wraps round to the fill. No advert is shown in
    // between, so a load asked while one is already held still takes the next outcome.
    script.of(AdKind::Interstitial).outcomes = {LoadOutcome::Fill, LoadOutcome::NoFill, LoadOutcome::Error};
    AdSdk sdk(script);
    Heard heard;
    sdk.interstitial().addListener(heard.handlers());
    for (int i = 0; i < 6; ++i) {
        sdk.interstitial().load();
        // Waiting for each answer keeps the requests apart; loads asked while one is running would
        // share a single answer.
        ASSERT_TRUE(waitFor([&] { return heard.snapshot().size() == static_cast<size_t>(i + 1); }));
    }
    EXPECT_EQ(heard.snapshot(),
              (std::vector<std::string>{"loaded", "load failed 204 No fill", "load failed 2 Network error", "loaded",
                                        "load failed 204 No fill", "load failed 2 Network error"}));
    // Read without the lock because all six answers are already in and no other load is running.
    for (auto id : heard.threads) EXPECT_NE(id, std::this_thread::get_id());
}

TEST(AdSdk, LoadsAskedWhileOneRunsGetOneAnswer) {
    AdSdk sdk(quickScript());
    Heard heard;
    sdk.rewarded().addListener(heard.handlers());
    for (int i = 0; i < 5; ++i) sdk.rewarded().load();
    ASSERT_TRUE(waitFor([&] { return sdk.rewarded().isLoaded(); }));
    // Leaves time for the handler to run and for a wrong second answer to show up, since a load
    // takes only 20 ms.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(heard.snapshot(), std::vector<std::string>{"loaded"});
    // The counter counts requests made, including the four that joined the running load.
    EXPECT_EQ(sdk.loadRequests(AdKind::Rewarded), 5);
}

TEST(AdSdk, DestroyedViewsAndRemovedListenersHearNothingMore) {
    FillScript script = quickScript();
    // Slower loads, so that the destroy and the removal below happen before either answer is due.
    script.of(AdKind::Banner).loadSeconds = 0.05;
    script.of(AdKind::Interstitial).loadSeconds = 0.05;
    AdSdk sdk(script);
    std::atomic<int> calls{0};
    adsdk::AdView banner = sdk.createBanner(adsdk::BannerSize::Standard, adsdk::BannerPosition::Bottom,
                                            adsdk::HorizontalAlignment::Centre);
    banner.setHandlers({[&] { ++calls; }, [&](const adsdk::AdError&) { ++calls; }, {}, {}, {}});
    banner.load();
    Heard heard;
    auto listener = sdk.interstitial().addListener(heard.handlers());
    sdk.interstitial().load();
    banner.destroy();
    sdk.interstitial().removeListener(listener);
    EXPECT_FALSE(banner.exists());
    // Three times the load time, so both answers would have been heard by now.
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(heard.snapshot().empty());
    EXPECT_TRUE(sdk.interstitial().isLoaded()) << "the load itself still completes";
}

// Finishing the load puts the view on screen without a call to show. Hiding and showing it again
// take effect in display() at once, so those checks do not wait.
TEST(AdSdk, ALoadedViewIsOnScreenUntilHidden) {
    AdSdk sdk(quickScript());
    std::atomic<bool> loaded{false};
    adsdk::AdView native = sdk.createNative({});
    native.setBackgroundColor({0.5f, 0.5f, 0.5f, 1});
    native.setHandlers({[&] { loaded = true; }, {}, {}, {}, {}});
    EXPECT_FALSE(sdk.display().nativeVisible);
    native.load();
    ASSERT_TRUE(waitFor([&] { return loaded.load(); }));
    EXPECT_TRUE(sdk.display().nativeVisible);
    EXPECT_FLOAT_EQ(sdk.display().nativeBackground.red, 0.5f);
    native.hide();
    EXPECT_FALSE(sdk.display().nativeVisible);
    native.show();
    EXPECT_TRUE(sdk.display().nativeVisible);
}

// How a shown full-screen advert ends, by who controls it.
TEST(AdSdk, FullScreenAdvertsCloseByThemselvesOrAsThePlayerSays) {
    struct Case {
        const char* name;
        AdKind kind;
        bool playerControlled;
        bool closeEarly;     // the player's close (or skip) right after opening
        bool closeAccepted;  // what closeFullScreen answers then
        std::vector<std::string> heard;
    };
    // An advert the player does not control closes by itself, a video earning its reward first. A
    // skipped video closes without the reward, and an interstitial refuses a close before its
    // control is offered.
    const Case cases[] = {
        {"headless interstitial", AdKind::Interstitial, false, false, false, {"loaded", "opened", "closed"}},
        {"headless video", AdKind::Rewarded, false, false, false, {"loaded", "opened", "reward", "closed"}},
        {"video watched to the end", AdKind::Rewarded, true, false, false, {"loaded", "opened", "reward", "closed"}},
        {"video skipped", AdKind::Rewarded, true, true, true, {"loaded", "opened", "closed"}},
        {"interstitial closed too soon", AdKind::Interstitial, true, true, false, {"loaded", "opened"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillScript script = quickScript();
        script.of(AdKind::Interstitial).closableAfterSeconds = 5;  // nobody waits that long here
        AdSdk sdk(script);
        sdk.setPlayerControlled(c.playerControlled);
        adsdk::FullScreenAd& ad = c.kind == AdKind::Rewarded ? sdk.rewarded() : sdk.interstitial();
        Heard heard;
        ad.addListener(heard.handlers());
        ad.load();
        ASSERT_TRUE(waitFor([&] { return ad.isLoaded(); }));
        ad.show();
        EXPECT_FALSE(ad.isLoaded()) << "a shown advert is used up";
        ASSERT_TRUE(sdk.display().fullScreen.has_value());
        EXPECT_EQ(sdk.display().fullScreen->kind, c.kind);
        // The second event is "opened", so an early close is tried only once the advert has
        // opened.
        ASSERT_TRUE(waitFor([&] { return heard.snapshot().size() >= 2; }));
        if (c.closeEarly) EXPECT_EQ(sdk.closeFullScreen(), c.closeAccepted);
        // The result is ignored on purpose: the interstitial closed too soon stays up, so its wait
        // runs the full second. The comparison below decides the case.
        waitFor([&] { return heard.snapshot().size() >= c.heard.size() && !sdk.display().fullScreen; }, 1s);
        // Catches a surplus event, such as a reward raised after a skip.
        std::this_thread::sleep_for(30ms);
        EXPECT_EQ(heard.snapshot(), c.heard);
    }
}

TEST(AdSdk, ThePlayersInterstitialClosesOnceItsCloseControlIsOffered) {
    FillScript script = quickScript();
    script.of(AdKind::Interstitial).closableAfterSeconds = 0.05;
    AdSdk sdk(script);
    sdk.setPlayerControlled(true);
    Heard heard;
    sdk.interstitial().addListener(heard.handlers());
    sdk.interstitial().load();
    ASSERT_TRUE(waitFor([&] { return sdk.interstitial().isLoaded(); }));
    sdk.interstitial().show();
    // Checked straight after show, within the 50 ms before the control is offered; the refused
    // close must leave the advert up.
    EXPECT_FALSE(sdk.display().fullScreen->closable);
    EXPECT_FALSE(sdk.closeFullScreen());
    std::this_thread::sleep_for(300ms);  // well past its showSeconds: it waits for the player
    ASSERT_TRUE(sdk.display().fullScreen.has_value());
    EXPECT_TRUE(sdk.display().fullScreen->closable);
    EXPECT_TRUE(sdk.closeFullScreen());
    // The close is accepted at once but its event arrives later, hence the wait for the third
    // entry.
    ASSERT_TRUE(waitFor([&] { return heard.snapshot().size() == 3; }));
    EXPECT_EQ(heard.snapshot(), (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST(AdSdk, ShowingWithNothingLoadedOrAnotherAdvertUpFailsToOpen) {
    AdSdk sdk(quickScript());
    Heard interstitial, rewarded;
    sdk.interstitial().addListener(interstitial.handlers());
    sdk.rewarded().addListener(rewarded.handlers());
    sdk.interstitial().show();
    ASSERT_TRUE(waitFor([&] { return interstitial.snapshot().size() == 1; }));
    EXPECT_EQ(interstitial.snapshot()[0], "open failed 4 No advert is loaded");

    sdk.rewarded().load();
    sdk.interstitial().load();
    ASSERT_TRUE(waitFor([&] { return sdk.rewarded().isLoaded() && sdk.interstitial().isLoaded(); }));
    sdk.rewarded().show();
    sdk.interstitial().show();
    // Three entries: the first refusal, the load, and the refusal caused by the video on screen.
    ASSERT_TRUE(waitFor([&] { return interstitial.snapshot().size() == 3; }));
    EXPECT_EQ(interstitial.snapshot()[2], "open failed 5 Another advert is on screen");
    EXPECT_TRUE(sdk.interstitial().isLoaded()) << "a refused show keeps the advert";
}

// Until the video's reward and close have been raised, the network still owes them: a host that
// stopped pacing its frames when the video left the screen would run past them.
TEST(AdSdk, ItIsBusyWhileAnAnswerIsOwed) {
    FillScript script = quickScript();
    // A long event delay widens the gap between a change in the SDK and its handler call, so a
    // busy() that ignored waiting events would turn false too early.
    script.eventSeconds = 0.1;
    AdSdk sdk(script);
    Heard rewarded;
    sdk.rewarded().addListener(rewarded.handlers());
    EXPECT_FALSE(sdk.busy());
    sdk.rewarded().load();
    EXPECT_TRUE(sdk.busy());
    ASSERT_TRUE(waitFor([&] { return !sdk.busy(); }));
    EXPECT_EQ(rewarded.snapshot(), (std::vector<std::string>{"loaded"}));
    sdk.rewarded().show();
    EXPECT_TRUE(sdk.busy());
    // Once busy() is false the events have been heard, so the checks below need no further
    // waiting.
    ASSERT_TRUE(waitFor([&] { return !sdk.busy(); }));
    EXPECT_FALSE(sdk.display().fullScreen);
    EXPECT_EQ(rewarded.snapshot(), (std::vector<std::string>{"loaded", "opened", "reward", "closed"}));
}

}  // namespace
