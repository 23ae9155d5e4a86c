/*
 * Runs the device components in a World stepped frame by frame while the test supplies what the
 * platform would report: network reachability, ping answers and the amount of memory. Results are
 * read mostly from the captured log, the time scale and the count of running routines. Several of
 * these inputs are statics or global hooks that outlive a test, so the tests put them back when
 * they finish. Inputs have to be in place before a component is added, since some components act
 * at once, as PingTester does when it starts its ping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/device_info.h"
#include "engine/platform/network_reachability.h"
#include "game/device/device_settings.h"
#include "game/device/inapp_review_manager.h"
#include "game/device/internet_checker.h"
#include "game/device/ios_rate_menu_support_manager.h"
#include "game/device/oskel_device_settings.h"
#include "game/device/ping_handle.h"
#include "game/device/ping_tester.h"
#include "game/device/plugin_references_script.h"
#include "game/device/register_components.h"

namespace game {
namespace {

using engine::NetworkReachability;

// Pings whose answers the test gives; every started ping is kept with its address.
struct ScriptedPings {
    // The handle is shared with the component that asked for it, so calling complete() here is
    // what the component sees as its answer.
    std::vector<std::pair<std::string, std::shared_ptr<PingHandle>>> started;
    ScriptedPings() {
        // The starter captures this object by pointer, so the object must stay where it is while
        // the starter is installed.
        setPingStarter([this](const std::string& address) {
            started.emplace_back(address, std::make_shared<PingHandle>());
            return started.back().second;
        });
    }
    // Takes the starter out before the object goes; a ping started later would otherwise write to
    // a destroyed list.
    ~ScriptedPings() { setPingStarter({}); }
};

struct DeviceTest : ::testing::Test {
    DeviceTest() { registerDeviceComponents(engine::TypeRegistry::instance()); }

    engine::World world;
    // A member, so it already captures when a test adds its components.
    engine::LogCapture log;
    void TearDown() override {
        // Drops the forced reachability, which would otherwise carry over into the next test.
        engine::overrideNetworkReachability(std::nullopt);
        world.time().setTimeScale(1);
    }
    // Game seconds elapsed since the first frame, as the checker logs it.
    static double difference(const std::string& line) {
        return std::stod(line.substr(std::string("Difference: ").size()));
    }
};

TEST_F(DeviceTest, InternetCheckerJudgesOnePingAndOnlyWritesLogLines) {
    struct Case {
        const char* what;
        NetworkReachability reachability;
        double answerAfter;  // game seconds after the first frame; < 0: never
        int roundTrip;
        std::vector<std::string> verdict;  // log lines other than "Difference: ..."
        bool pinged;
        double lastDifference;  // of the last "Difference: " line; < 0: none logged
    };
    // The cases separate two ways to fail. Without a local network no ping is started and the
    // verdict comes with no "Difference: " line. With one, the verdict waits for an answer or for
    // two game seconds, and an answer of -1 is logged as a time yet still means no internet.
    const std::vector<Case> cases = {
        {"mobile data only", NetworkReachability::CarrierDataNetwork, -1, 0, {"No Internet :("}, false, -1},
        {"no network", NetworkReachability::None, -1, 0, {"No Internet :("}, false, -1},
        {"answered after 1.5 s",
         NetworkReachability::LocalAreaNetwork,
         1.5,
         37,
         {"Ping Time: 37", "Internet is available! ;)"},
         true,
         1.5},
        {"never answered", NetworkReachability::LocalAreaNetwork, -1, 0, {"No Internet :("}, true, 2.0},
        {"the platform gave up",
         NetworkReachability::LocalAreaNetwork,
         0.5,
         -1,
         {"Ping Time: -1", "No Internet :("},
         true,
         0.5},
    };
    for (const Case& c : cases) {
        // One per case, so started[0] is this case's ping and the size of the list is its count.
        ScriptedPings pings;
        engine::overrideNetworkReachability(c.reachability);
        DeviceSettings::pingAddress = "127.0.0.9";
        auto& checker = world.createObject("Checks").addComponent<InternetChecker>();
        log.clear();
        world.runFrame();  // its first frame
        const double started = world.time().gameTime();
        // 240 frames are four game seconds, twice the longest wait, so lines logged after the
        // verdict would be noticed too.
        for (int frame = 0; frame < 60 * 4; ++frame) {
            // Completes the ping once, before the frame that should see it. The 1e-6 absorbs
            // rounding in the summed frame times, which could otherwise delay the answer by a
            // frame.
            if (c.answerAfter >= 0 && !pings.started.empty() && !pings.started[0].second->isDone() &&
                world.time().gameTime() - started >= c.answerAfter - 1e-6)
                pings.started[0].second->complete(c.roundTrip);
            world.runFrame();
        }
        std::vector<std::string> verdict;
        std::vector<double> differences;
        for (const std::string& line : log.lines()) {
            // rfind with position 0 can match at the start of the line alone, which makes it a
            // prefix test.
            if (line.rfind("Difference: ", 0) == 0)
                differences.push_back(difference(line));
            else
                verdict.push_back(line);
        }
        EXPECT_EQ(verdict, c.verdict) << c.what;
        // ASSERT rather than EXPECT, because the next check reads started[0].
        ASSERT_EQ(pings.started.size(), c.pinged ? 1u : 0u) << c.what;
        if (c.pinged) {
            EXPECT_EQ(pings.started[0].first, "127.0.0.9") << c.what;
        }
        EXPECT_FALSE(checker.pingPending()) << c.what;
        if (c.lastDifference < 0) {
            EXPECT_TRUE(differences.empty()) << c.what;
        } else {
            // One line every frame until the verdict, then none.
            ASSERT_FALSE(differences.empty()) << c.what;
            // The answer is noticed on a frame boundary, so the last line may be one frame of 1/60
            // s off.
            EXPECT_NEAR(differences.back(), c.lastDifference, 1.0 / 60 + 1e-4) << c.what;
            // One line per frame at 60 frames a second: 1.5 s gives about 90 lines and 2 s about
            // 120, with 2.5 lines of slack for the first and last frames.
            EXPECT_NEAR(static_cast<double>(differences.size()), c.lastDifference * 60, 2.5) << c.what;
            EXPECT_TRUE(std::is_sorted(differences.begin(), differences.end())) << c.what;
        }
        // The cases share one world, so the checker is destroyed, and a frame run, before the next
        // one is added.
        world.destroy(checker.gameObject());
        world.runFrame();
    }
    // The address is a static, and the loopback test asserts that it has this value.
    DeviceSettings::pingAddress = "127.0.0.1";
}

TEST_F(DeviceTest, TheLoopbackPingIsAnsweredThroughThePlatform) {
    // Without a local network the checker would give its verdict without pinging at all.
    engine::overrideNetworkReachability(NetworkReachability::LocalAreaNetwork);
    ASSERT_EQ(DeviceSettings::pingAddress, "127.0.0.1");
    world.createObject("Checks").addComponent<InternetChecker>();
    // The platform answers on its own thread; frames wait for it a little, as real ones would.
    for (int frame = 0; frame < 100 && !log.contains("Internet is available! ;)") && !log.contains("No Internet :(");
         ++frame) {
        world.runFrame();
        // At most 100 frames are 1.67 game seconds, less than the checker's two-second limit, so
        // that limit cannot end the wait early. The sleeps give the other thread at least 200 ms
        // of real time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(log.contains("Internet is available! ;)"));
}

TEST_F(DeviceTest, PingTesterWaitsInTwoSecondStepsUntilTheAnswerComes) {
    ScriptedPings pings;
    auto& tester = world.createObject("Checks").addComponent<PingTester>();
    // The ping starts as the component is added, before a frame has run.
    ASSERT_EQ(pings.started.size(), 1u);
    // Nine seconds end between the steps at eight and ten, so the answer given next arrives in the
    // middle of a step.
    world.runSeconds(9);
    EXPECT_TRUE(tester.waiting());
    EXPECT_EQ(pings.started.size(), 1u);  // one ping, looked at again and again
    pings.started[0].second->complete(12);
    world.runSeconds(1.9);  // the answer is seen at the next two-second step at the latest
    // With this 2.1 s have passed since the answer, more than a whole step, so a look at the ping
    // falls within them wherever the steps lie.
    world.runSeconds(0.2);
    EXPECT_FALSE(tester.waiting());
    EXPECT_EQ(world.routineCount(), 0u);
    EXPECT_TRUE(log.lines().empty());
    const std::string address = tester.gethostbyname("localhost");
    // How localhost resolves depends on the machine, so an IPv4 loopback address and the IPv6 one
    // are both accepted.
    EXPECT_TRUE(address.rfind("127.", 0) == 0 || address == "::1") << address;
}

TEST_F(DeviceTest, ReviewPromptWaitsATenthOfARealSecondAndShowsNothing) {
    auto& holder = world.createObject("AdController").addComponent<InappReviewManager>();
    world.time().setTimeScale(0);  // real time still runs
    holder.showRateMenu();
    EXPECT_EQ(world.routineCount(), 1u);
    // At 0.05 s the wait of 0.1 s is still running; the 0.07 s below bring the total to 0.12 s,
    // just past it.
    world.runSeconds(0.05);
    EXPECT_EQ(world.routineCount(), 1u);
    world.runSeconds(0.07);
    EXPECT_EQ(world.routineCount(), 0u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(DeviceTest, RatePanelHoldsTimeStillUntilOkAndThenLetsGo) {
    auto& panel = world.createObject("RatePanel").addComponent<IOSRateMenuSupportManager>();
    // The handle turns false once the object is destroyed, so it can still be tested after the
    // panel is gone, which a plain reference could not.
    engine::Handle<engine::GameObject> panelObject(&panel.gameObject());
    world.runFrame();
    EXPECT_EQ(world.time().timeScale(), 0);
    for (int frame = 0; frame < 3; ++frame) {
        world.time().setTimeScale(1);  // another screen tries to resume
        world.runFrame();
        EXPECT_EQ(world.time().timeScale(), 0) << frame;
    }
    const double frozenAt = world.time().gameTime();
    // The operation is found by its name as text, so the spelling has to match exactly, odd
    // capitals included.
    EXPECT_TRUE(panel.callOperation("okButtonCLicked"));
    EXPECT_EQ(world.time().timeScale(), 1);
    world.runFrames(2);  // the panel's last frame must not freeze time again
    EXPECT_EQ(world.time().timeScale(), 1);
    EXPECT_FALSE(panelObject);
    // Game time has to move again, which shows that the restored scale took effect.
    EXPECT_GT(world.time().gameTime(), frozenAt);
}

TEST_F(DeviceTest, TheLastReferenceHolderCreatedIsInstance) {
    world.createObject("A").addComponent<PluginReferencesScript>();
    auto& second = world.createObject("B").addComponent<PluginReferencesScript>();
    EXPECT_EQ(PluginReferencesScript::Instance.get(), &second);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(DeviceSettingsFile, TakesThePingAddressAndRefusesAnythingElse) {
    struct Case {
        const char* json;
        const char* where;  // empty: accepted
        const char* message;
    };
    // A refusal names the file and then the path to the setting inside it. For a document that is
    // not an object there is no such path, so the file name stands alone.
    const Case cases[] = {
        {R"({"pingAddress": "1.1.1.1"})", "", ""},
        {R"({"pingAdress": "1.1.1.1"})", "device.json:/pingAdress", "unknown setting"},
        {R"({"pingAddress": ""})", "device.json:/pingAddress", "expected a host name or numeric address"},
        {R"({"pingAddress": 8})", "device.json:/pingAddress", "expected a host name or numeric address"},
        {R"("1.1.1.1")", "device.json", "expected an object of device settings"},
    };
    for (const Case& c : cases) {
        // Reset for each case, so the check after a refusal proves that the failed read left the
        // address unchanged.
        DeviceSettings::pingAddress = "127.0.0.1";
        try {
            DeviceSettings::read(engine::Json::parse(c.json), "device.json");
            // Reached when read() did not throw; a case that should have been refused has a
            // non-empty where and fails here.
            EXPECT_STREQ(c.where, "") << c.json;
            EXPECT_EQ(DeviceSettings::pingAddress, "1.1.1.1");
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.where(), c.where) << c.json;
            EXPECT_STREQ(e.what(), c.message) << c.json;
            EXPECT_EQ(DeviceSettings::pingAddress, "127.0.0.1") << c.json;
        }
    }
    DeviceSettings::pingAddress = "127.0.0.1";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(LowMemoryCheck, MarksDevicesWithAtMost1024MegabytesAsLowEnd) {
    struct Case {
        const char* what;
        std::function<std::optional<int>()> memory;
        bool before;
        bool after;
    };
    // 1024 and 1025 sit on either side of the limit. An absent or failing reading leaves the flag
    // alone, and the 8192 case shows that ample memory does not clear a flag that is already set.
    const Case cases[] = {
        {"1024 MB", [] { return std::optional<int>(1024); }, false, true},
        {"512 MB", [] { return std::optional<int>(512); }, false, true},
        {"1025 MB", [] { return std::optional<int>(1025); }, false, false},
        {"unreadable", [] { return std::optional<int>(); }, false, false},
        {"the reading throws", []() -> std::optional<int> { throw std::runtime_error("no /proc/meminfo"); }, false,
         false},
        {"a flag already set stays set", [] { return std::optional<int>(8192); }, true, true},
    };
    registerDeviceComponents(engine::TypeRegistry::instance());
    engine::World world;
    bool adLayerMark = false;
    // lowEndDevice is a pointer to the flag to be marked, so the test aims it at a local one.
    OskelDeviceSettings::lowEndDevice = &adLayerMark;
    for (const Case& c : cases) {
        engine::setSystemMemoryProvider(c.memory);
        adLayerMark = c.before;
        // The flag is checked right after this line with no frame in between, so the provider and
        // the starting value have to be set before it.
        world.createObject("DeviceChecks").addComponent<OskelDeviceSettings>();
        EXPECT_EQ(adLayerMark, c.after) << c.what;
    }
    engine::setSystemMemoryProvider({});
    // adLayerMark ends with this function, so the static pointer must be moved off it or it would
    // dangle.
    OskelDeviceSettings::lowEndDevice = &OskelDeviceSettings::ownLowEndMark;
}

}  // namespace
}  // namespace game
