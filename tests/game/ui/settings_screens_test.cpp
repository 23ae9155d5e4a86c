/*
 * Checks the screens around the race: the settings pop-up with its sound, quality and sensitivity
 * controls, the rating prompt, the loading bar and the no-video dialog. The tests change the live
 * record, drive a screen by activating it or calling its handlers, and compare the result with
 * savedRecord(), which tells a change in memory from one that was saved. Opening the settings sets
 * the time scale to 0, so whatever must happen while they are open has to run on real time.
 * Volume, quality level and the address opener are global, and the fixtures put them back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/source/audio_engine.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/image_fill_tween.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/ui/address_opener.h"
#include "game/ui/loading.h"
#include "game/ui/no_video_alert_dialog_manager.h"
#include "game/ui/rate_ui_menu_manager.h"
#include "game/ui/senstivity_controller.h"
#include "game/ui/setting_menu_manger.h"
#include "game/ui/sound_and_quality.h"
#include "tests/game/ui/menu_fixture.h"
#include "tests/game/ui/test_hub.h"

namespace game::test {
namespace {

using engine::GameObject;

// Settings pop-up with its toggles and quality dialog, a store of 50 coins and a hub with a hidden
// tutorial panel. The rating tests build on it for the same store and hub.
struct SettingsTest : MenuFixture {
    PlayerDataController* store = nullptr;
    TestHub* hub = nullptr;
    GameObject* tutorial = nullptr;
    GameObject* popup = nullptr;
    SettingMenuManger* settings = nullptr;
    engine::Toggle *sound = nullptr, *quality = nullptr;
    GameObject* dialog = nullptr;

    void SetUp() override {
        store = &makeStore(50);
        engine::AudioEngine::instance().setMasterVolume(1);
        engine::World::Construction batch(world);
        hub = &object("Hub").addComponent<TestHub>();
        tutorial = &object("TutorialPanel");
        tutorial->setActive(false);
        hub->TutorialPanel = tutorial;
        MenuHub::install(hub);
        popup = &object("Settings");
        // Hidden before its component is added, so the opening by a test is the first one and
        // finds the toggles wired.
        popup->setActive(false);
        settings = &popup->addComponent<SettingMenuManger>();
        sound = &object("Sound", popup).addComponent<engine::Toggle>();
        quality = &object("Quality", popup).addComponent<engine::Toggle>();
        dialog = &object("QualityDialog", popup);
        settings->toggleSound = sound;
        settings->toggleQuality = quality;
        settings->qualityDialog = dialog;
    }
    void TearDown() override {
        MenuHub::uninstall();
        // Volume and quality level survive the world, so a muted or high-quality test would
        // otherwise leak into the next.
        engine::AudioEngine::instance().setMasterVolume(1);
        engine::QualitySettings::setQualityLevel(0);
    }
    // The live record in memory. It differs from savedRecord() until the store saves.
    PlayerDataSerializeable& record() { return *store->playerData; }
    float timeScale() { return world.time().timeScale(); }
};

TEST_F(SettingsTest, OpeningPausesAndShowsTheSavedChoicesClosingResumesUnlessATutorialStops) {
    record().isSoundOn = false;
    record().isHighQuality = true;
    store->Save();
    popup->setActive(true);
    EXPECT_EQ(timeScale(), 0);
    EXPECT_FALSE(sound->isOn());
    EXPECT_TRUE(quality->isOn());
    // SetUp does not hide the dialog, so opening the pop-up must do it.
    EXPECT_FALSE(dialog->activeSelf());
    // Opening raises count to 3. Without a store it stays at 2, as the next test shows.
    EXPECT_EQ(settings->count, 3);
    EXPECT_EQ(savedRecord(), record());  // showing the choices changed nothing
    popup->setActive(false);
    EXPECT_EQ(timeScale(), 1);

    tutorial->setActive(true);
    world.time().setTimeScale(0);  // the tutorial stop froze the race
    popup->setActive(true);
    popup->setActive(false);
    // The tutorial panel is still up, so closing the settings must leave time frozen. Setting the
    // scale back to 1 would run the race behind the tutorial.
    EXPECT_EQ(timeScale(), 0);
}

TEST_F(SettingsTest, WithoutTheSaveStoreOpeningChangesNothing) {
    world.destroy(*store->gameObject().world().find("PlayerDataController"));
    // The destruction takes effect with a frame. The assertion after it makes sure the store is
    // really gone before the pop-up opens.
    world.runFrame();
    ASSERT_FALSE(PlayerDataController::Instance);
    popup->setActive(true);
    EXPECT_EQ(timeScale(), 1);
    EXPECT_EQ(settings->count, 2);
}

TEST_F(SettingsTest, TheSoundToggleSetsTheMasterVolumeAndSavesTheChoice) {
    popup->setActive(true);
    // Off comes first because the volume starts at 1, so both passes have to change it.
    for (bool on : {false, true}) {
        // Moves the toggle without telling its listeners, so the handler runs just once, by the
        // direct call that follows.
        sound->setIsOnWithoutNotify(on);
        settings->ToggleSound();
        EXPECT_EQ(engine::AudioEngine::instance().masterVolume(), on ? 1.0f : 0.0f);
        EXPECT_EQ(savedRecord().isSoundOn, on);
    }
}

TEST_F(SettingsTest, AQualityChangeAppliesAndResumesATenthOfASecondOfRealTimeLater) {
    for (bool high : {true, false}) {
        SCOPED_TRACE(high ? "high" : "low");
        // Starts from the opposite level, 0 before switching to high and 3 before low, so a change
        // that was never applied cannot pass.
        engine::QualitySettings::setQualityLevel(high ? 0 : 3);
        popup->setActive(true);
        quality->setIsOnWithoutNotify(high);
        settings->ToggleQuality();
        EXPECT_TRUE(dialog->activeSelf());
        // The two steps enclose the delay: nothing has changed at 0.08 s and everything has at
        // 0.12 s. The time scale is 0 throughout, so a wait in game time would never end.
        advance(0.08);
        EXPECT_EQ(timeScale(), 0);
        EXPECT_EQ(engine::QualitySettings::qualityLevel(), high ? 0 : 3);
        advance(0.04);
        EXPECT_EQ(engine::QualitySettings::qualityLevel(), high ? 3 : 0);
        EXPECT_FALSE(dialog->activeSelf());
        EXPECT_EQ(savedRecord().isHighQuality, high);
        EXPECT_EQ(timeScale(), 1);
        // Time runs again although the pop-up stays open, so resuming here does not depend on
        // closing it.
        EXPECT_TRUE(popup->activeSelf());
        popup->setActive(false);
    }
}

TEST_F(SettingsTest, TheRaceStartAppliesSoundThenTheSavedQualityAtNormalSpeed) {
    struct Case {
        bool soundOn, highQuality;
        float volume;
        int level;
    };
    auto* switcher = &object("Switch").addComponent<SoundQualitySwitch>();
    for (Case c : {Case{true, true, 1, 3}, Case{false, false, 0, 0}, Case{true, false, 1, 0}}) {
        // Quality is read from the live record, while the sound flag arrives as the argument of
        // the call.
        record().isHighQuality = c.highQuality;
        // Time is frozen and the quality level set to the wrong value first, so the call has to
        // correct both.
        world.time().setTimeScale(0);
        engine::QualitySettings::setQualityLevel(c.highQuality ? 0 : 3);
        // As the hub calls it at a race set-up: by name, with the saved sound flag.
        EXPECT_TRUE(switcher->callOperation("ToggleSound", {engine::Value(c.soundOn)}));
        EXPECT_EQ(engine::AudioEngine::instance().masterVolume(), c.volume);
        EXPECT_EQ(engine::QualitySettings::qualityLevel(), c.level);
        EXPECT_EQ(timeScale(), 1);
    }
}

TEST_F(SettingsTest, TheSensitivitySliderShowsTheSavedValueFlooredAndSavesAChangeWhenItsPopUpCloses) {
    GameObject* holder;
    SenstivityController* controller;
    engine::Slider* slider;
    {
        // The inner scope closes the batch before the pop-up is first opened.
        engine::World::Construction batch(world);
        holder = &object("Sensitivity", popup);
        slider = &holder->addComponent<engine::Slider>();
        slider->minValue = 0.1f;
        slider->maxValue = 2;
        controller = &holder->addComponent<SenstivityController>();
        controller->slr = slider;
    }
    // A saved 0.1 is shown as 0.3 even though the slider itself goes down to 0.1, so the floor
    // comes from the controller. From 0.3 upward the value is shown as it is.
    const std::pair<float, float> cases[] = {{0.1f, 0.3f}, {0.3f, 0.3f}, {0.8f, 0.8f}, {1.5f, 1.5f}};
    for (auto [saved, shown] : cases) {
        record().SensivityValue = saved;
        popup->setActive(true);
        EXPECT_FLOAT_EQ(slider->value(), shown) << saved;
        // The floor affects the display alone: opening the pop-up must not write 0.3 over a saved
        // 0.1.
        EXPECT_FLOAT_EQ(record().SensivityValue, saved);
        popup->setActive(false);
    }
    // Saves the last case's 1.5, which gives the check during the drag a known old value to find.
    store->Save();
    popup->setActive(true);
    slider->setValue(1.25f);
    controller->onValueChanged(1.25f);
    EXPECT_FLOAT_EQ(record().SensivityValue, 1.25f);
    EXPECT_FLOAT_EQ(savedRecord().SensivityValue, 1.5f);  // not at every step of a drag
    popup->setActive(false);
    EXPECT_FLOAT_EQ(savedRecord().SensivityValue, 1.25f);  // closing the pop-up saves it
}

// Adds the rating prompt and an address opener that records what would be opened, so no browser is
// needed.
struct RateTest : SettingsTest {
    std::vector<std::string> opened;
    RateUIMenuManager* rate = nullptr;
    GameObject *rateObject = nullptr, *ui1 = nullptr, *ui2 = nullptr;

    void SetUp() override {
        SettingsTest::SetUp();
        // The lambda captures this fixture, so TearDown has to remove it before the fixture goes
        // away.
        AddressOpener::use([this](const std::string& address) {
            opened.push_back(address);
            return true;
        });
        engine::World::Construction batch(world);
        rateObject = &object("RateUs");
        rateObject->setActive(false);
        rate = &rateObject->addComponent<RateUIMenuManager>();
        ui1 = &object("UI1", rateObject);
        ui2 = &object("UI2", rateObject);
        // The panels start the wrong way round, the first hidden and the second not, so the prompt
        // must set both when it opens.
        ui1->setActive(false);
        rate->UI1 = ui1;
        rate->UI2 = ui2;
    }
    void TearDown() override {
        AddressOpener::use(nullptr);
        SettingsTest::TearDown();
    }
};

TEST_F(RateTest, AskingThenRatingOrDecliningClosesAndMarksThePromptDoneInMemoryOnly) {
    rateObject->setActive(true);
    EXPECT_TRUE(ui1->activeSelf());
    EXPECT_FALSE(ui2->activeSelf());
    rate->enjoyingGame();
    EXPECT_FALSE(ui1->activeSelf());
    EXPECT_TRUE(ui2->activeSelf());

    struct Case {
        const char* name;
        std::function<void(RateUIMenuManager&)> press;
        std::vector<std::string> opens;
    };
    const Case cases[] = {{"rate", [](RateUIMenuManager& r) { r.RateUSURL(); }, {MConstants::RATE_US}},
                          {"never", [](RateUIMenuManager& r) { r.NeverShoRateUS(); }, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        record().isRateUSDone = false;
        // Saves the flag as false, so finding it still false after the press shows that the prompt
        // changed the record without saving it.
        store->Save();
        opened.clear();
        hub->calls.clear();
        c.press(*rate);
        EXPECT_EQ(hub->calls, (std::vector<std::string>{"CloseSubMenu"}));
        EXPECT_EQ(opened, c.opens);
        EXPECT_TRUE(record().isRateUSDone);
        EXPECT_FALSE(savedRecord().isRateUSDone);
    }
}

TEST_F(MenuFixture, TheLoadingLabelShowsTheRoundedFill) {
    // Halves go to the even neighbour: 0.125 is 12.5 and gives 12, while 0.375 is 37.5 and gives
    // 38. Both fractions are exact in binary, so the ties are real. 0.994 rounds down, so 100%
    // does not appear early.
    const std::pair<float, const char*> cases[] = {
        {0, "0%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.994f, "99%"}, {1, "100%"}};
    for (auto [fill, text] : cases) EXPECT_EQ(percentText(fill), text) << fill;

    GameObject* screen;
    engine::Image* bar;
    engine::Label* percent;
    {
        engine::World::Construction batch(world);
        screen = &object("Loading");
        screen->setActive(false);
        auto& loading = screen->addComponent<Loading>();
        bar = &object("Bar", screen).addComponent<engine::Image>();
        percent = &label("Percent", screen);
        loading.fillBar = bar;
        loading.percent = percent;
    }
    // A fill left over from earlier use. Showing the screen has to start again from empty.
    bar->setFillAmount(0.7f);
    screen->setActive(true);
    // A frame of zero length refreshes the label without moving the bar, so exactly 0% can be
    // expected.
    world.runFrame(0);
    EXPECT_EQ(percent->text, "0%");
    // Half full after 1 s means that the bar takes 2 s, so the 2.1 s reached below is past its
    // end.
    advance(1.0);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f);
    advance(1.1);
    EXPECT_EQ(percent->text, "100%");
}

TEST_F(MenuFixture, TheNoVideoDialogRemovesItsWholeHierarchy) {
    // Handles turn false once their object is destroyed, so they can be tested afterwards, which a
    // raw pointer would not allow.
    engine::Handle<GameObject> root, other;
    NoVideoAlertDialogManager* dialog;
    {
        engine::World::Construction batch(world);
        root = &object("DialogCanvas");
        GameObject& panel = object("Panel", root.get());
        dialog = &object("Dialog", &panel).addComponent<NoVideoAlertDialogManager>();
        other = &object("Elsewhere");
    }
    // The dialog sits two levels below the canvas, so removing just itself or its parent panel
    // would leave the root alive. The unrelated object must survive.
    dialog->okButtonClicked();
    world.runFrame();
    EXPECT_FALSE(root);
    EXPECT_TRUE(other);
}

}  // namespace
}  // namespace game::test
