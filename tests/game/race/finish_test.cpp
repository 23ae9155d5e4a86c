/*
 * Checks how a race is decided and when its result reaches the saved level number. A race ends
 * either at the finish trigger, where the order of arrival settles win or loss, or through the
 * HUD's count of destroyed objects. The tests call the trigger handler or change the counters
 * directly, then run the clock to just before and just after the moment the result is due. The
 * decision is read from the hub and the shared race constants, so the destruction tests reset both
 * between cases.
 */
#include <gtest/gtest.h>

#include "engine/audio/source/audio_source.h"
#include "engine/core/log.h"
#include "engine/ui/slider.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/level_complete.h"
#include "tests/game/race/race_fixture.h"

namespace game::testing {
namespace {

using VT = VehicleType;

// Builds a HUD with a progress bar, a finish line with hidden win and fail effects, and a player
// and a rival who both start as cars.
class Finish : public RaceWorld {
protected:
    void SetUp() override {
        RaceWorld::SetUp();
        engine::GameObject& hudObject = world.createObject("hud");
        // Off while the slider is assigned, so the HUD is not activated without its bar.
        hudObject.setActive(false);
        hud = &hudObject.addComponent<HudMenuManager>();
        hud->UserPosition = &world.createObject("bar").addComponent<engine::Slider>();
        hudObject.setActive(true);
        engine::GameObject& finishObject = world.createObject("finish");
        finishObject.setActive(false);
        finishObject.addComponent<engine::BoxCollider>().setTrigger(true);
        finish = &finishObject.addComponent<levelcomplete>();
        // The loop runs over the addresses of the two fields, so each receives a hidden object of
        // its own.
        for (auto* effect : {&finish->wineffect, &finish->FailEffect}) {
            engine::GameObject& shown = world.createObject("effect");
            shown.setActive(false);
            *effect = &shown;
        }
        finishObject.setActive(true);
        player = &racer<PlayerController>(VT::Car);
        MConstants::CurrentSelectedPlayer = player;
        rival = &racer<AiController>(VT::Car);
    }
    int unlimitedLevel() const { return store->playerData->UnlimitedLevel; }

    HudMenuManager* hud = nullptr;
    levelcomplete* finish = nullptr;
    PlayerController* player = nullptr;
    AiController* rival = nullptr;
};

TEST_F(Finish, PlayerFirstWinsAndTheResultFollowsSixSecondsLater) {
    engine::LogCapture log;
    const int before = unlimitedLevel();
    auto& music = hub->gameObject().addComponent<engine::AudioSource>();
    hub->gameEffectAudioSource = &music;
    music.clip = engine::AudioClipAsset::loadAsset("audio/engine_hum.ogg");
    // A looping tune does not run out, so if it is silent after the finish, something stopped it.
    music.loop = true;
    music.Play();
    // Without this check, a clip that failed to start would let the later silence check pass for
    // nothing.
    ASSERT_TRUE(music.isPlaying());
    finish->onTriggerEnter(colliderOf(*player));
    EXPECT_FALSE(music.isPlaying()) << "the level's tune stops for the win sound";
    EXPECT_TRUE(MConstants::isPlayerWin);
    EXPECT_TRUE(finish->wineffect->activeSelf());
    EXPECT_FALSE(finish->FailEffect->activeSelf());
    EXPECT_FALSE(finish->gameObject().getComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(hub->raceDecided());
    EXPECT_FALSE(hub->isGameOver) << "only the destruction goal refuses the settings and the store";
    // The call goes straight to the handler and so arrives although the trigger box is off; the
    // win and the single "Game Over" must still stand.
    finish->onTriggerEnter(colliderOf(*rival));  // a rival arriving later
    world.runSeconds(5.9);
    EXPECT_EQ(unlimitedLevel(), before);
    world.runSeconds(0.2);
    EXPECT_EQ(unlimitedLevel(), before + 1);
    EXPECT_EQ(log.count("Game Over"), 1u);
    EXPECT_TRUE(MConstants::isPlayerWin);
    EXPECT_EQ(stateOf(*player), "Idle") << "no loss face after a win";
}

TEST_F(Finish, RivalFirstLosesTwoSecondsAfterThePlayerArrives) {
    const int before = unlimitedLevel();
    finish->onTriggerEnter(colliderOf(*rival));
    world.runSeconds(4);
    EXPECT_FALSE(finish->FailEffect->activeSelf()) << "nothing is decided before the player arrives";
    finish->onTriggerEnter(colliderOf(*player));
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_TRUE(finish->FailEffect->activeSelf());
    EXPECT_FALSE(finish->wineffect->activeSelf());
    world.runSeconds(1.9);
    EXPECT_EQ(stateOf(*player), "Idle");
    world.runSeconds(0.2);
    EXPECT_EQ(stateOf(*player), "Fail");
    // By now 8.1 s have passed since the player arrived, well beyond the six seconds after which a
    // win would have raised the level.
    world.runSeconds(6);
    EXPECT_EQ(unlimitedLevel(), before) << "a loss does not advance the level";
}

TEST_F(Finish, DestructionGoalCompletesTheLevelOnceFiveSecondsLater) {
    struct Case {
        int fracturable, destroyed;
        bool reached;
    };
    // Reset leaves the total at 1, so 9 more make 10 and one hit is 10 %, which reaches the goal.
    // With 19 more the total is 20: one hit is 5 % and falls short, two are 10 %.
    const Case cases[] = {{9, 1, true}, {19, 1, false}, {19, 2, true}};
    for (const Case& c : cases) {
        // A decision left from the case before would hide whether this case reaches the goal by
        // itself.
        hub->isGameOver = false;
        MConstants::race = RaceState{};  // as race set-up leaves it
        hud->Reset();
        hud->TotalObjectToFractre += c.fracturable;
        const int before = unlimitedLevel();
        for (int i = 0; i < c.destroyed; ++i) {
            hud->CurrentObjectsFractured += 1;
            hud->CheckGameOver();
        }
        EXPECT_EQ(hub->isGameOver, c.reached) << c.fracturable << "/" << c.destroyed;
        EXPECT_EQ(hub->raceDecided(), c.reached);
        if (c.reached) {
            hud->CurrentObjectsFractured += 1;  // one more within the five seconds changes nothing
            hud->CheckGameOver();
        }
        // The extra hit above must neither bring the result forward nor raise the level twice,
        // hence the exact + 1 after 5.1 s.
        world.runSeconds(4.9);
        EXPECT_EQ(unlimitedLevel(), before);
        world.runSeconds(0.2);
        EXPECT_EQ(unlimitedLevel(), before + (c.reached ? 1 : 0)) << c.fracturable << "/" << c.destroyed;
    }
}

TEST_F(Finish, LightningCountUpDrivesThePercentageToTheGoal) {
    struct Case {
        int fracturable, steps;
    };
    // Each step adds 3 to the count. A total of 22 is passed by one step (3/22, about 14 %), while
    // a total of 60 needs two (3/60 is 5 %, 6/60 is 10 %).
    for (Case c : {Case{0, 1}, Case{21, 1}, Case{59, 2}}) {
        hub->isGameOver = false;
        MConstants::race = RaceState{};  // as race set-up leaves it
        hud->Reset();
        hud->TotalObjectToFractre += c.fracturable;
        hud->GameOverByLightning();
        world.runSeconds(0.5);
        EXPECT_EQ(hud->CurrentObjectsFractured, 3 * c.steps) << c.fracturable;
        EXPECT_TRUE(hub->isGameOver);
        // Lets the completion that follows five seconds after the goal happen now, so it cannot
        // fall into the next case.
        world.runSeconds(5);
    }
}

TEST_F(Finish, ResetFillsTheProgressBarAndClearsTheCounters) {
    hud->CurrentObjectsFractured = 4;
    hud->TotalObjectToFractre = 9;
    hud->Reset();
    EXPECT_FLOAT_EQ(hud->UserPosition->value(), 1);
    EXPECT_EQ(hud->TotalObjectToFractre, 1);
    EXPECT_EQ(hud->CurrentObjectsFractured, 0);
    EXPECT_EQ(hud->destructionPercentage(), 0);
    // Reset leaves a total of 1, so zero has to be set by hand to reach the case where the
    // percentage has nothing to divide by.
    hud->TotalObjectToFractre = 0;
    hud->CurrentObjectsFractured = 5;
    EXPECT_EQ(hud->destructionPercentage(), 0) << "no total, no division";
}

}  // namespace
}  // namespace game::testing
