/*
 * Plays the end-of-race result screen in a headless world and checks its stars, limit text, win or
 * loss layout, sound and advert notice. The fixture builds the screen hidden, wires its fields by
 * hand and installs a hub whose audio source the tests can listen to. A test sets the static race
 * results first and then activates the screen, because activation starts the sequence, and
 * advances time before reading object states. Hiding the screen ends a showing, so several cases
 * can share one screen.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/source/audio_engine.h"
#include "game/race/m_constants.h"
#include "game/ui/game_over_menu_manager.h"
#include "tests/game/ui/fake_adverts.h"
#include "tests/game/ui/menu_fixture.h"
#include "tests/game/ui/test_hub.h"

namespace game::test {
namespace {

using engine::GameObject;

// The headless clock, but heard: clips load with their samples, so the mix can be listened to.
class ListenedOutput final : public engine::AudioOutput {
public:
    engine::Mixer& mixer() override { return mixer_; }
    // Playback also moves with game time, so a clip can run out during advance() without being
    // mixed. The final silence check of the loss test depends on this.
    void update(double gameSeconds) override { mixer_.advance(gameSeconds); }

private:
    engine::Mixer mixer_;
};

// Peak level of the next `frames` of mixed sound.
float loudness(size_t frames) {
    // The mix holds two samples per frame, so 4800 frames fill 9600 floats. The peak runs over
    // both channels, and sound in either one counts.
    std::vector<float> out(frames * 2);
    engine::AudioEngine::instance().mixer().mix(out.data(), frames);
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    return peak;
}

struct ResultScreenTest : MenuFixture {
    TestHub* hub = nullptr;
    engine::AudioSource* effects = nullptr;
    GameObject* screen = nullptr;
    GameOverMenuManager* result = nullptr;
    std::vector<GameObject*> row, adRow;
    GameObject *notice = nullptr, *next = nullptr, *fail = nullptr, *complete = nullptr;

    void SetUp() override {
        // These are statics that outlive a test. With 0 hits and a win as the default, a test that
        // sets neither gets three stars and the winning layout.
        MConstants::TOTAL_HITS = 0;
        MConstants::isPlayerWin = true;
        // The output goes in before the drain below and before the hub's clip is loaded, since
        // clips carry samples only under this output.
        engine::AudioEngine::instance().setOutput(std::make_unique<ListenedOutput>());
        engine::AudioEngine::instance().setMasterVolume(1);
        loudness(96000);  // let the sounds of earlier tests run out
        // The batch lives until SetUp returns, so it spans both the creation of the components and
        // the assignment of their fields.
        engine::World::Construction batch(world);
        GameObject& hubObject = object("Hub");
        hub = &hubObject.addComponent<TestHub>();
        effects = &hubObject.addComponent<engine::AudioSource>();
        effects->playOnAwake = false;
        hub->gameEffectAudioSource = effects;
        hub->LooseSounds = engine::AudioClipAsset::loadAsset("audio/coins.ogg");
        MenuHub::install(hub);

        screen = &object("GameOver");
        // Hidden before the component is added, so the first showing is the one a test asks for,
        // with every field below already set.
        screen->setActive(false);
        result = &screen->addComponent<GameOverMenuManager>();
        result->HitsText = &label("Hits", screen);
        for (int i = 0; i < 4; ++i) {  // one more star object than any band uses
            row.push_back(&object("Star", screen));
            adRow.push_back(&object("AdStar", screen));
            result->starsList.push_back(row.back());
            result->starsListAd.push_back(adRow.back());
        }
        notice = &object("ViewAdvertisment", screen);
        next = &object("Next", screen);
        fail = &object("FailUi", screen);
        complete = &object("CompleteUi", screen);
        notice->setActive(false);
        result->ViewAdvertisment = notice;
        result->btnNext = next;
        result->FailUi = fail;
        result->CompleteUi = complete;
    }
    void TearDown() override {
        // The installed hub is global while the hub object belongs to this test's world, so the
        // registration must not outlast the test.
        MenuHub::uninstall();
        engine::AudioEngine::instance().setOutput(nullptr);  // back to the silent headless output
    }

    // How many stars of a row are shown.
    static int shown(const std::vector<GameObject*>& stars) {
        int n = 0;
        for (GameObject* s : stars) n += s->activeSelf();
        return n;
    }
};

TEST_F(ResultScreenTest, HitBandsGiveStarsAndTheLimitShown) {
    struct Case {
        int hits, stars;
        const char* limit;
    };
    // The cases sit on both sides of the band edges: 9 hits still earn three stars and show 10,
    // while 10 hits earn two and show 15. From 25 hits no star is left and the limit stays at 40,
    // even for 400.
    const Case cases[] = {{0, 3, "10"},  {9, 3, "10"},  {10, 2, "15"}, {14, 2, "15"},
                          {15, 1, "25"}, {24, 1, "25"}, {25, 0, "40"}, {400, 0, "40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        MConstants::TOTAL_HITS = c.hits;
        screen->setActive(true);
        // Three stars in both rows need about 1.5 s, so after 2 s the counts are final.
        advance(2.0);
        EXPECT_EQ(result->earnedStars(), c.stars);
        EXPECT_EQ(result->HitsText->text, c.limit);
        EXPECT_EQ(shown(row), c.stars);
        EXPECT_EQ(shown(adRow), c.stars);
        screen->setActive(false);
        EXPECT_EQ(shown(adRow), 0);  // the second row goes with the screen
    }
}

// The first row fills at about 0, 0.4 and 0.8 s. The second starts 0.4 s after that, at 1.2 s, and
// goes on at 1.35 and 1.5 s. Samples at 1.15 and 1.25 s enclose the start of the second row.
TEST_F(ResultScreenTest, StarsAppearFourTenthsApartThenFifteenHundredthsApart) {
    screen->setActive(true);
    // {time since shown, first row shown, second row shown}
    const std::vector<std::array<double, 3>> samples = {{0.05, 1, 0}, {0.45, 2, 0}, {0.85, 3, 0}, {1.15, 3, 0},
                                                        {1.25, 3, 1}, {1.40, 3, 2}, {1.55, 3, 3}, {3.00, 3, 3}};
    double now = 0;
    for (auto [at, first, second] : samples) {
        // Sample times count from the showing, but advance() takes a step: going from 0.05 to 0.45
        // advances 0.4 s.
        advance(at - now);
        now = at;
        EXPECT_EQ(shown(row), first) << "at " << at;
        EXPECT_EQ(shown(adRow), second) << "at " << at;
    }
    // SetUp leaves the star objects unhidden, so a hidden fourth star shows that the screen clears
    // its rows itself and stops at three.
    EXPECT_FALSE(row[3]->activeSelf());
    EXPECT_FALSE(adRow[3]->activeSelf());
}

TEST_F(ResultScreenTest, ShowingAgainStartsFromHiddenStars) {
    screen->setActive(true);
    advance(2.0);
    screen->setActive(false);
    // Shown again with no time in between. Stars left over from the first showing, or a sequence
    // still running, would push the counts below past one and zero.
    screen->setActive(true);
    advance(0.05);
    EXPECT_EQ(shown(row), 1);
    EXPECT_EQ(shown(adRow), 0);
}

TEST_F(ResultScreenTest, ALossShowsTheFailLayoutAndPlaysTheLosingSoundAndAWinDoesNot) {
    for (bool won : {true, false}) {  // the win first: it must stay silent
        SCOPED_TRACE(won ? "won" : "lost");
        MConstants::isPlayerWin = won;
        effects->clip = engine::AudioClipAsset::loadAsset("audio/engine_hum.ogg");
        effects->loop = true;
        // A lost race reaches the result with the level's tune still looping on the source.
        if (!won) effects->Play();
        screen->setActive(true);
        advance(0.02);
        EXPECT_EQ(complete->activeSelf(), won);
        EXPECT_EQ(next->activeSelf(), won);
        EXPECT_EQ(fail->activeSelf(), !won);
        // A loss takes the looping tune off the source, and a win leaves the clip alone. The
        // losing sound is heard although the source no longer holds a clip.
        EXPECT_EQ(effects->clip == nullptr, !won);
        if (won)
            EXPECT_EQ(loudness(4800), 0.0f);
        else
            EXPECT_GT(loudness(4800), 0.0f);
        advance(2.0);
        EXPECT_EQ(shown(row), 3);  // the band's stars either way
        // The losing sound has ended and the tune went with the result: nothing is left playing.
        EXPECT_EQ(loudness(4800), 0.0f);
        screen->setActive(false);
    }
}

TEST_F(ResultScreenTest, TheAdvertNoticeShowsOnlyWithALoadedInterstitial) {
    struct Case {
        const char* name;
        bool layer, loaded;
        int shownAfterASecond;
    };
    const Case cases[] = {{"no advert layer", false, false, 0},
                          {"nothing loaded", true, false, 0},
                          {"interstitial loaded", true, true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that each case starts without a fake. Left empty, it gives
        // the first case no advert layer at all.
        std::optional<FakeAdverts> adverts;
        if (c.layer) {
            adverts.emplace();
            adverts->interstitialLoaded = c.loaded;
        }
        screen->setActive(true);
        advance(0.02);
        EXPECT_EQ(notice->activeSelf(), c.loaded);
        // The checks enclose the one-second mark: 0.02 + 0.9 = 0.92 s is still too early for the
        // advert, and another 0.15 s makes 1.07 s, when it has been shown and the notice is gone.
        advance(0.9);
        if (adverts) {
            EXPECT_EQ(adverts->interstitialsShown, 0);
        }
        advance(0.15);
        EXPECT_FALSE(notice->activeSelf());
        if (adverts) {
            EXPECT_EQ(adverts->interstitialsShown, c.shownAfterASecond);
        }
        screen->setActive(false);
    }
}

}  // namespace
}  // namespace game::test
