/*
 * Checks the reward wheel from the needle's position to the coins in the save: segment lookup,
 * mesh, sweep, advert video and plain payouts. A payout stops the needle, shows a coin effect,
 * sends the counter to the new balance, then credits and saves the coins and calls the hub. The
 * tests push that chain along with advance() and, for videos, by firing the fake advert's callback
 * themselves. Angles run counterclockwise from +X, so a needle pointing straight up stands at 90
 * degrees.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/ui/reward_gage_system.h"
#include "tests/game/ui/fake_adverts.h"
#include "tests/game/ui/menu_fixture.h"
#include "tests/game/ui/test_hub.h"

namespace game::test {
namespace {

using engine::GameObject;
using engine::Vector3;

// Builds wheel data from share and multiplier pairs. The red channel carries the share, 50 percent
// becoming 0.5, so the mesh test can tell which segment a vertex colour came from.
std::vector<TriangleData> segments(std::vector<std::pair<float, int>> percentAndMultiplier) {
    std::vector<TriangleData> out;
    for (auto [percent, multiplier] : percentAndMultiplier) {
        TriangleData d;
        d.anglePercent = percent;
        d.multiplier = multiplier;
        d.color = {percent / 100, 0, 0, 1};
        out.push_back(d);
    }
    return out;
}

// Angle in degrees of a point of the wheel's plane, counterclockwise from +X, in -1..359.
float angleOf(Vector3 p) {
    // atan2 yields -180 to 180. Clear negatives move up a turn, so -90 becomes 270, while a
    // rounding error just below 0 stays near 0 instead of jumping to almost 360. A point at 180
    // that lands slightly under the axis also comes back as 180.
    float degrees = std::atan2(p.y, p.x) * 180.0f / 3.14159265f;
    return degrees < -1 ? degrees + 360 : degrees;
}

// A wheel of 180 degrees with shares 50, 30 and 20, so its boundaries lie at 90, 144 and 180, with
// multipliers 2, 3 and 5. The store starts at 1000 coins and the race earned 50, which makes the
// video worth 100, 150 or 250.
struct WheelTest : MenuFixture {
    TestHub* hub = nullptr;
    PlayerDataController* store = nullptr;
    GameObject* wheelObject = nullptr;
    RewardGageSystem* wheel = nullptr;
    GameObject* pivot = nullptr;
    Needle* needle = nullptr;
    SlidingNumber* counter = nullptr;
    GameObject *coin1x = nullptr, *coin2x = nullptr, *noVideo = nullptr;
    engine::Label* videoText = nullptr;
    engine::Label* videoMultiplier = nullptr;
    engine::Label* coin1xLabel = nullptr;
    engine::Button *claim = nullptr, *noThanks = nullptr;
    std::vector<engine::Label*> multiplierLabels;

    void SetUp() override {
        store = &makeStore(1000);
        engine::World::Construction batch(world);
        hub = &object("Hub").addComponent<TestHub>();
        MenuHub::install(hub);
        noVideo = &object("NoVideoPopup");
        noVideo->setActive(false);
        object("Hud").addComponent<HudMenuManager>().noVideoPopup = noVideo;

        wheelObject = &object("Wheel");
        wheel = &wheelObject->addComponent<RewardGageSystem>();
        wheel->rewardTrianglesData = segments({{50, 2}, {30, 3}, {20, 5}});
        wheel->totalAngle = 180;
        wheel->resolution = 4;
        wheel->earnedCoins = 50;
        pivot = &object("Pivot", wheelObject);
        GameObject& tip = object("NeedleTip", pivot);
        tip.transform().setLocalPosition({0, 1, 0});  // points up at no rotation: 90 degrees
        needle = &tip.addComponent<Needle>();
        needle->parent = pivot;
        needle->maxAngle = 90;
        needle->rotationSpeed = 45;
        wheel->needle = needle;
        GameObject& texts = object("Multipliers", wheelObject);
        // The labels are added in segment order, because the wheel matches a label to a segment by
        // its index.
        for (int i = 0; i < 3; ++i) multiplierLabels.push_back(&label("x", &texts));
        wheel->multiplierTextsParent = &texts;
        coin1x = &object("Coin1x", wheelObject);
        coin2x = &object("Coin2x", wheelObject);
        coin1xLabel = &coin1x->addComponent<engine::Label>();
        wheel->coin1xAnimation = coin1x;
        wheel->coin2xAnimation = coin2x;
        counter = &object("Counter").addComponent<SlidingNumber>();
        counter->animationTime = 1;
        // Starts at the stored balance, so a later target of 1150 means 1000 plus a reward of 150.
        counter->SetDefault(1000);
        wheel->animatorScript = counter;
        claim = &object("Claim", wheelObject).addComponent<engine::Button>();
        noThanks = &object("NoThanks", wheelObject).addComponent<engine::Button>();
        wheel->payoutButtons = {claim, noThanks};
        auto& video = object("WatchVideo", wheelObject).addComponent<WatchVideoButton>();
        video.rewardGage = wheel;
        videoText = &label("VideoCoins", &video.gameObject());
        video.coinAmountText = videoText;
        videoMultiplier = &label("VideoMultiplier", &video.gameObject());
        video.multiplierText = videoMultiplier;
    }
    void TearDown() override {
        MenuHub::uninstall();
        // The callback is static, and a test's lambda captures that test's locals by reference.
        // Left in place, it would be called with dangling references.
        Needle::onNeedleStopped = nullptr;
    }

    // Holds the needle at `degrees` (counterclockwise from +X).
    void pointAt(float degrees) {
        // Rotation goes off first, otherwise the next frame would swing the pivot away from the
        // angle set here.
        needle->canRotate = false;
        // The tip already stands at 90 degrees without rotation, so that much is taken off:
        // pointAt(100) turns the pivot by 10.
        pivot->transform().setLocalRotation(engine::Quaternion::angleAxis(degrees - 90, {0, 0, 1}));
    }
    int balance() const { return store->playerData->TotalCoin; }
};

TEST_F(WheelTest, TheSegmentUnderTheNeedleFollowsTheRunningBoundaries) {
    world.runFrame();
    // A boundary belongs to the segment after it: 89.5 is still index 0 and 90 is already 1. The
    // end of the wheel, 180, has no segment after it and stays in the last one.
    const std::pair<float, int> cases[] = {{0, 0},      {45, 0},     {89.5f, 0}, {90, 1}, {120, 1},
                                           {143.5f, 1}, {144.5f, 2}, {179, 2},   {180, 2}};
    for (auto [angle, index] : cases) {
        pointAt(angle);
        EXPECT_EQ(wheel->GetCurrentTriangleIndex(), index) << angle;
    }
    // Percentages short of 100: past the last boundary is still the last segment.
    wheel->rewardTrianglesData = segments({{50, 2}, {30, 3}});
    pointAt(170);
    EXPECT_EQ(wheel->GetCurrentTriangleIndex(), 1);
    // Over 100: the lookup keeps the raw shares (boundaries 108, 216, 324).
    wheel->rewardTrianglesData = segments({{60, 2}, {60, 3}, {60, 5}});
    // Tells raw shares from normalised ones: 150 lies between 108 and 216, hence index 1, whereas
    // three equal parts of 180 would end at 60, 120 and 180 and give index 2.
    pointAt(150);
    EXPECT_EQ(wheel->GetCurrentTriangleIndex(), 1);
    wheel->rewardTrianglesData.clear();
    // An empty wheel has no current segment, so the index is -1 and the reward must come out as 0
    // rather than be read through that index.
    EXPECT_EQ(wheel->GetCurrentTriangleIndex(), -1);
    EXPECT_EQ(wheel->GetRewardCoins(), 0);
}

TEST_F(WheelTest, TheCurrentSegmentsLabelIsHighlighted) {
    world.runFrame();
    pointAt(100);
    // The highlight is refreshed by a frame, so one has to run after the needle is moved.
    world.runFrame();
    for (int k = 0; k < 3; ++k) {
        bool current = k == 1;
        EXPECT_EQ(multiplierLabels[k]->fontSize, current ? 40 : 36) << k;
        EXPECT_FLOAT_EQ(multiplierLabels[k]->color.r, current ? 1.0f : 0.5f) << k;
    }
}

TEST_F(WheelTest, GeometryFillsTheTotalAngleAndGivesTheLastSegmentWhatIsLeft) {
    // Expected geometry for one set of shares. Vertices and colours have separate counts because
    // they differ at resolution 2.
    struct Case {
        const char* name;
        std::vector<std::pair<float, int>> shares;
        int resolution;
        std::vector<std::pair<float, float>> arcs;  // first and last arc angle per segment
        size_t verticesPerSegment, colorsPerSegment;
    };
    // Arcs are cut off at the total angle, unlike the lookup's boundaries: with three shares of
    // 60, the second would reach 216 but ends at 180, and the third is left with an empty arc
    // there. The last segment takes the remainder, so 25 and 25 give 45 and 135 degrees. A segment
    // has as many vertices as the resolution, centre included, but at least 3, as a triangle needs
    // two arc points.
    const Case cases[] = {
        {"50/30/20", {{50, 1}, {30, 1}, {20, 1}}, 4, {{0, 90}, {90, 144}, {144, 180}}, 4, 4},
        {"over 100", {{60, 1}, {60, 1}, {60, 1}}, 4, {{0, 108}, {108, 180}, {180, 180}}, 4, 4},
        {"last takes the rest", {{25, 1}, {25, 1}}, 5, {{0, 45}, {45, 180}}, 5, 5},
        {"resolution 2", {{50, 1}, {50, 1}}, 2, {{0, 90}, {90, 180}}, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wheel->rewardTrianglesData = segments(c.shares);
        wheel->resolution = c.resolution;
        wheel->radius = 2;
        wheel->GenerateMesh();
        size_t n = c.verticesPerSegment;
        // Fatal on a mismatch, since the loop below indexes the vertices with these counts.
        ASSERT_EQ(wheel->vertices.size(), n * c.arcs.size());
        EXPECT_EQ(wheel->colors.size(), c.colorsPerSegment * c.arcs.size());
        // A fan of n vertices has n - 2 triangles: 4 vertices give 2 triangles and 6 indices per
        // segment.
        ASSERT_EQ(wheel->triangles.size(), 3 * (n - 2) * c.arcs.size());
        for (size_t s = 0; s < c.arcs.size(); ++s) {
            const Vector3& centre = wheel->vertices[s * n];
            EXPECT_EQ(centre.x, 0);
            EXPECT_EQ(centre.y, 0);
            EXPECT_NEAR(angleOf(wheel->vertices[s * n + 1]), c.arcs[s].first, 1e-3) << s;
            EXPECT_NEAR(angleOf(wheel->vertices[s * n + n - 1]), c.arcs[s].second, 1e-3) << s;
            EXPECT_NEAR(std::hypot(wheel->vertices[s * n + 1].x, wheel->vertices[s * n + 1].y), 2, 1e-4);
            EXPECT_FLOAT_EQ(wheel->colors[s * c.colorsPerSegment].r, c.shares[s].first / 100) << s;
            // The segment's first triangle: centre, second arc point, first arc point.
            size_t t = s * 3 * (n - 2);
            EXPECT_EQ(wheel->triangles[t], static_cast<int>(s * n));
            // The farther arc point comes before the nearer one, which makes the triangle wind
            // clockwise when +X is right and +Y is up.
            EXPECT_EQ(wheel->triangles[t + 1], static_cast<int>(s * n + 2));
            EXPECT_EQ(wheel->triangles[t + 2], static_cast<int>(s * n + 1));
        }
    }
}

TEST_F(WheelTest, TheNeedleSweepsWithGameTimeAndStopsWhereItIs) {
    // maxAngle 90 at speed 45: +90 at t 0, 0 at 0.5 s, -90 at 1 s, back to +90 at 2 s.
    const std::pair<double, float> samples[] = {{0.25, 45}, {0.5, 0}, {1.0, -90}, {1.5, 0}, {1.75, 45}};
    double now = 0;
    for (auto [at, z] : samples) {
        // At 180 degrees a second, a step of 0.005 s moves the needle 0.9 degrees, which keeps the
        // error of one frame within the 1.5 allowed below.
        advance(at - now, 0.005f);
        now = at;
        float turned = pivot->transform().localEulerAngles().z;
        // Euler angles come back as 0 to 360, so a turn of -90 reads as 270 and has to be brought
        // back.
        if (turned > 180) turned -= 360;
        EXPECT_NEAR(turned, z, 1.5f) << "at " << at;
        EXPECT_NEAR(needle->GetAngle(), 90 + z, 1.5f) << "at " << at;
    }
    float stoppedAt = -1;
    Needle::onNeedleStopped = [&](float angle) { stoppedAt = angle; };
    // The callback must run inside Stop() with the final angle, as no frame passes before the
    // comparison.
    needle->Stop();
    float angle = needle->GetAngle();
    EXPECT_FLOAT_EQ(stoppedAt, angle);
    advance(0.5);
    EXPECT_FLOAT_EQ(needle->GetAngle(), angle);
    // Reset has to release the needle again, which the movement in the next quarter second shows.
    wheel->Reset();
    advance(0.25);
    EXPECT_GT(std::abs(needle->GetAngle() - angle), 10);
}

TEST_F(WheelTest, ACompletedVideoPaysTheMultiplierTimesTheEarnedCoins) {
    FakeAdverts adverts;
    adverts.videoReady = true;
    int told = 0;
    wheel->onWatchVideoButtonClicked = [&](int coins) { told = coins; };
    world.runFrame();
    pointAt(100);  // segment 1, multiplier 3
    // The video button's texts follow the needle per frame, so this frame carries the new position
    // into them: 50 coins times 3.
    world.runFrame();
    EXPECT_EQ(videoText->text, "150");
    EXPECT_EQ(videoMultiplier->text, "x3") << "the video button shows the multiplier it pays";
    wheel->WatchVideoButtonClicked();
    EXPECT_FALSE(needle->canRotate);
    ASSERT_EQ(adverts.videosShown, 1);
    // The fake holds on to the callback, so the test decides when the video ends and whether it
    // was watched to the end.
    adverts.pendingVideo(true);
    EXPECT_EQ(told, 150);
    advance(0.15);
    EXPECT_TRUE(coin2x->activeSelf());
    EXPECT_FALSE(coin1x->activeSelf());
    advance(1.5);
    EXPECT_EQ(counter->desiredNumber, 1150);
    // At 1.65 s the counter already has its target but the store is untouched. The coins are
    // credited after the count, and by 3.15 s they are both in memory and saved.
    EXPECT_EQ(balance(), 1000);
    advance(1.5);
    EXPECT_EQ(balance(), 1150);
    EXPECT_EQ(savedRecord().TotalCoin, 1150);
    // The order matters: the displayed data is refreshed with the new balance before the replay
    // begins.
    EXPECT_EQ(hub->calls, (std::vector<std::string>{"RefreshData", "ReplayGame"}));
}

TEST_F(WheelTest, AFailedVideoPaysNothingAndLeavesTheNeedleStopped) {
    FakeAdverts adverts;
    adverts.videoReady = true;
    world.runFrame();
    wheel->WatchVideoButtonClicked();
    float angle = needle->GetAngle();
    adverts.pendingVideo(false);
    // Longer than a complete payout, which takes about 3 s, so a late credit would show up here.
    advance(4);
    EXPECT_EQ(balance(), 1000);
    EXPECT_TRUE(hub->calls.empty());
    EXPECT_FALSE(needle->canRotate);
    EXPECT_FLOAT_EQ(needle->GetAngle(), angle);
    EXPECT_FALSE(wheel->payoutStarted());  // a plain payout is still possible
}

TEST_F(WheelTest, WithoutAVideoTheNoVideoPopupShowsAndTheNeedleSwings) {
    for (bool layer : {false, true}) {
        SCOPED_TRACE(layer ? "video not ready" : "no advert layer");
        std::optional<FakeAdverts> adverts;
        if (layer) adverts.emplace();
        // The first pass leaves the popup open, so it is hidden again to make the second pass
        // prove its own showing.
        noVideo->setActive(false);
        world.runFrame();
        wheel->WatchVideoButtonClicked();
        EXPECT_TRUE(noVideo->activeSelf());
        // A press that finds no video is not a choice, so the needle keeps swinging and the player
        // can still pick a payout.
        EXPECT_TRUE(needle->canRotate);
        if (adverts) {
            EXPECT_EQ(adverts->videosShown, 0);
        }
    }
}

TEST_F(WheelTest, PlainPayoutsPayTheirAmountWithThePlainEffect) {
    struct Case {
        const char* name;
        std::function<void(RewardGageSystem&)> press;
        int coins;
    };
    // Plain payouts build on this total and not on the wheel's 50 earned coins: declining pays it
    // once, claiming pays it twice.
    MConstants::TotalReward = 100;
    const Case cases[] = {{"No thanks", [](RewardGageSystem& w) { w.OnNoThanks(); }, 100},
                          {"Claim", [](RewardGageSystem& w) { w.OnClaim(); }, 200}};
    int expected = balance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hub->calls.clear();
        // A paid wheel stays locked, and hiding and showing it unlocks it for the next case.
        wheelObject->setActive(false);
        wheelObject->setActive(true);
        world.runFrame();
        c.press(*wheel);
        EXPECT_FALSE(needle->canRotate) << "the choice is made: the needle stops";
        EXPECT_TRUE(coin1x->activeSelf());
        EXPECT_EQ(coin1xLabel->text, "+" + std::to_string(c.coins) + " coins");
        EXPECT_FALSE(coin2x->activeSelf());
        // The counter gets its target 1.5 s after the press: 1.45 s still shows the old balance
        // and 1.55 s the new one.
        advance(1.45);
        EXPECT_EQ(counter->desiredNumber, static_cast<float>(expected));
        advance(0.1);
        EXPECT_EQ(counter->desiredNumber, static_cast<float>(expected + c.coins));
        advance(1.5);
        expected += c.coins;
        EXPECT_EQ(balance(), expected);
        EXPECT_EQ(hub->calls, (std::vector<std::string>{"RefreshData", "ReplayGame"}));
    }
}

TEST_F(WheelTest, OncePaidTheWheelRefusesFurtherPayoutsUntilShownAgain) {
    FakeAdverts adverts;
    adverts.videoReady = true;
    world.runFrame();
    wheel->OnClaim();
    EXPECT_FALSE(claim->interactable);
    EXPECT_FALSE(noThanks->interactable);
    wheel->OnClaim();
    wheel->OnNoThanks();
    wheel->WatchVideoButtonClicked();
    EXPECT_EQ(adverts.videosShown, 0);
    advance(4);
    // One claim of 200 on top of 1000. Had either of the two later presses been accepted, the
    // balance would be higher.
    EXPECT_EQ(balance(), 1200);
    EXPECT_EQ(hub->count("ReplayGame"), 1u);

    // A video that completes after a plain payout started pays nothing more either.
    wheelObject->setActive(false);
    wheelObject->setActive(true);
    EXPECT_TRUE(claim->interactable);
    wheel->WatchVideoButtonClicked();
    ASSERT_EQ(adverts.videosShown, 1);
    // The plain payout starts while the video is still pending, so the video's completion arrives
    // at a wheel that has already paid. The balance grows by 100 and nothing else.
    wheel->OnNoThanks();
    adverts.pendingVideo(true);
    advance(4);
    EXPECT_EQ(balance(), 1300);
    EXPECT_EQ(hub->count("ReplayGame"), 2u);
}

TEST_F(WheelTest, APayoutOnAFullBalanceStopsAtTheTopOfTheRange) {
    // Just 47 coins fit below 2147483647, fewer than the claim pays, so a plain int addition would
    // overflow.
    store->playerData->TotalCoin = 2147483600;
    world.runFrame();
    wheel->OnClaim();
    advance(3.5);
    EXPECT_EQ(balance(), 2147483647);
    EXPECT_EQ(savedRecord().TotalCoin, 2147483647);
}

TEST_F(WheelTest, AMultipliedRewardPastTheTopOfTheRangeStopsThere) {
    FakeAdverts adverts;
    adverts.videoReady = true;
    wheel->earnedCoins = 1073741824;  // half the range: three times that is past its top
    int told = 0;
    wheel->onWatchVideoButtonClicked = [&](int coins) { told = coins; };
    world.runFrame();
    pointAt(100);  // segment 1, multiplier 3
    world.runFrame();
    // 3 times 1073741824 is 3221225472, too much for an int, so the product itself has to be
    // limited. Adding it to the 1000 coins already stored needs the limit a second time.
    EXPECT_EQ(videoText->text, "2147483647");
    wheel->WatchVideoButtonClicked();
    adverts.pendingVideo(true);
    EXPECT_EQ(told, 2147483647);
    advance(3.5);
    EXPECT_EQ(balance(), 2147483647);
}

}  // namespace
}  // namespace game::test
