// The hub of the game scene, reached through Instance. It holds the references to the racer
// forms, the chase camera, the labels, the menus and the shared audio source, and runs the race
// flow around them: set-up, start, result, and the next race in place or by reloading the
// scene. Menu navigation and the race screen's side buttons are operations of the same class.
//
// The hub is the screens' MenuHub and the levels' and power-ups' RaceHub; the form buttons are a
// part of their own (FormButtons). It reaches later pieces by type: the advertising layer
// through MenuAdverts, the settings' SoundSwitch, the coin counter as a RollingCounter and the
// level's building collapse through its Instance, so it builds without them and skips a step
// whose piece is absent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/source/audio_clip_asset.h"
#include "engine/audio/source/audio_source.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/platform/system_handler.h"
#include "engine/scene/prefab.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game/race/race_hub.h"
#include "game/shared/menu_hub.h"
#include "game/shared/menu_names.h"

namespace game {

class AiController;
class Playercamera;

class GameManager : public engine::Component, public MenuHub, public RaceHub {
public:
    GameManager();

    engine::Handle<engine::GameObject> gameplayInstruction;
    engine::Handle<engine::GameObject> gameOverMenu;
    engine::Handle<engine::GameObject> loading;
    engine::Handle<engine::GameObject> setting;
    engine::Handle<engine::GameObject> HowToplay;
    // Shown on the race screen once every rival has finished and the player has not.
    engine::Handle<engine::GameObject> raceLostNotice;
    // The power-up scenes (tornado, lightning, gorilla, their camera flight): race set-up switches
    // them off, so none stays beside the track into the next race.
    std::vector<engine::Handle<engine::GameObject>> powerUpScenes;
    engine::Handle<engine::Label> currentLevel;
    engine::Handle<engine::Label> nextLevel;
    engine::Handle<engine::Label> totalStars;
    // The rolling coin counter (a RollingCounter).
    engine::Handle<engine::Component> goldValueSlider;
    static inline engine::Handle<GameManager> Instance;
    // The destruction goal was reached (HudMenuManager::CheckGameOver); while set, the settings
    // and store refuse to open. The race's one result is RaceState::raceDecided.
    bool isGameOver = false;
    MenuNames currentMenuName = MenuNames::GAME_PLAY;
    MenuNames previousMenuName = MenuNames::GAME_PLAY;

private:
    bool isSubMenuVisible = false;

public:
    SubMenuNames currentSubMenu = SubMenuNames::SETTING;
    std::vector<engine::Handle<engine::GameObject>> menusList;
    std::vector<engine::Handle<engine::GameObject>> subMenusList;
    std::vector<MenuNames> menusStack;
    engine::Handle<engine::AudioSource> gameEffectAudioSource;

private:
    bool levelTutorialShown = false;

public:
    engine::Handle<engine::GameObject> removeAdsBtnDummy;
    engine::Handle<engine::GameObject> TutorialPanel;
    engine::Handle<engine::Label> Tutorial;
    engine::Handle<engine::Label> Hint;
    std::vector<engine::Handle<engine::GameObject>> Playerlist;
    std::vector<engine::Handle<AiController>> Lane1Ailist;
    std::vector<engine::Handle<AiController>> Lane2Ailist;
    engine::Handle<Playercamera> Currentplycam;

private:
    int clickCount = 0;
    bool isPowerUpInProcess = false;

public:
    int DefultPlyer_index = 0;
    std::shared_ptr<engine::AudioClipAsset> TransformSound;
    std::vector<std::shared_ptr<engine::AudioClipAsset>> BgSounds;
    std::shared_ptr<engine::AudioClipAsset> WinSounds;
    std::shared_ptr<engine::AudioClipAsset> LooseSounds;
    std::shared_ptr<engine::Prefab> adsManagerTemplate;
    std::shared_ptr<engine::Prefab> playerDataTemplate;
    // Public because the tutorial triggers and tests read it.
    engine::Handle<engine::Button> TutorialBtn;

private:
    std::string subject;
    std::string body;

public:
    // Life cycle: creation makes the missing long-lived objects, activation shows the race
    // screen, the first frame sets up the first race.
    void awake() override;
    void onEnable() override;
    void start() override;

    // --- Race flow ---
    // totalStars shows the balance.
    void RefreshData() override;
    // Sets up a race: level, labels, the three racers on their spawn points, standing still.
    void ReadyToGo();
    // Puts both rivals back on their spawn points (scheduled 0.15 s after set-up).
    void RestAiPosition();
    // The three racers start running.
    void StartGamePlay();
    // The result calls of a race. A completed level advances the save record's level numbers;
    // a lost one shows the player's fail face. Both open the result menu.
    void OnGameComplete();
    void OnGameFail();
    // Leaves the result menu and prepares the next race.
    void ReplayGame() override;
    // Loading overlay and an immediate scene reload.
    void RetryGameFromGameScreen();
    // +100 coins, saved; the replay follows 1 s later.
    void OnClickIncrementGold();
    void OnPointerDown();
    // Marks the race decided (the player at the finish, a fall into a gap, the destruction goal);
    // false when it already was, so a race has one result and advances the level numbers once.
    // Every racer's engine hum stops with the decision.
    bool decideRace();
    bool raceDecided() const;
    // Clears collapse debris after `time` seconds.
    engine::Routine ClearSceneAndReloadDataOnGameOver(float time);
    // The next race: in place after a win up to displayed level 15, otherwise a scene reload.
    engine::Routine ClearSceneAndReloadData();

    // --- Power-ups ---
    // The gorilla's blow: every registered building piece is released and the destruction
    // counter counts up to the goal.
    void ExplodeLightingByWait() override;

    // --- Menu navigation ---
    void showMenu(MenuNames menuName);
    void showMenu(int menuName);  // for bindings; an unknown value is refused with a log line
    void showSubMenu(SubMenuNames menuName);
    void showSubMenu(int menuName) override;
    void CloseSubMenu() override;
    void handleBackMenu();
    void ShowSetting();
    void ShowStore();
    void HowToplayBtn();
    void HowToplayClose();
    void RateUSURL();
    void ShareText();
    void ExitGame();
    // The rivals are all home: the race screen says the race is lost and offers a retry. The
    // player may still drive on; the finish decides the race as ever.
    void ShowRaceLost();
    void OnRemoveAds();

    // --- Form changes ---
    // Player form change; formIndex is VehicleType - 1 of the wanted form.
    void Transformation(int formIndex);
    // Rival form change at the rival's position, in lane 1 or (any other value) lane 2.
    void AiTransformation(int formIndex, engine::Vector3 position, int lane);
    // Remembers the button a tutorial stop points at.
    void Freezvehile(engine::Button* pointed);

    bool subMenuVisible() const { return isSubMenuVisible; }
    bool tutorialShown() const { return levelTutorialShown; }
    const std::string& shareSubject() const { return subject; }
    const std::string& shareBody() const { return body; }
    // Between StartGamePlay and the next set-up; a form taken before the start stands still.
    bool raceStarted() const { return raceStarted_; }

    // --- What the levels and power-ups reach (RaceHub) ---
    void OnLevelEnabled() override;
    // One of BgSounds plays.
    void OnLevelStarted() override;
    Playercamera* chaseCamera() const override;

    // --- What the screens reach (MenuHub) ---
    void refreshDataAfter(float delay) override { invoke("RefreshData", delay); }
    engine::GameObject* tutorialPanel() const override { return TutorialPanel.get(); }
    engine::Component* coinCounter() const override { return goldValueSlider.get(); }
    engine::AudioSource* effectsSource() const override { return gameEffectAudioSource.get(); }
    std::shared_ptr<engine::AudioClipAsset> losingSound() const override { return LooseSounds; }

    // Opens addresses for the rate button; tests and tools may change its launcher.
    static engine::SystemHandler& systemHandler();

    static void reflect(engine::TypeBuilder<GameManager>& type);

private:
    // Every racer's engine hum falls silent when the race is decided, until the next set-up.
    void silenceRacers();
    void unsilenceRacers();

    bool raceStarted_ = false;
    std::vector<engine::Handle<engine::AudioSource>> hushedRacers_;
};

}  // namespace game
