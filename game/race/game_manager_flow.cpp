// The hub's race flow: creation, activation, first frame, race set-up and start, the result
// calls, and the next race in place or by reloading the scene.
#include <algorithm>
#include <string_view>

#include "engine/audio/source/audio_engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/device_feedback.h"
#include "engine/scene/object_pool.h"
#include "game/data/record/saturating.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/ai_controller.h"
#include "game/race/building_collapse.h"
#include "game/race/game_manager.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/play_state.h"
#include "game/race/player_camera.h"
#include "game/race/player_controller.h"
#include "game/race/race_level.h"
#include "game/race/race_set_up.h"
#include "game/shared/menu_adverts.h"
#include "game/shared/rolling_counter.h"
#include "game/shared/shown.h"
#include "game/shared/sound_switch.h"

namespace game {
namespace {

// Displayed levels up to this one are followed by an in-place restart after a win.
constexpr int kLastInPlaceLevel = 15;
// Wait before the second placing of the rivals, counted from the end of set-up.
constexpr float kRivalResetDelay = 0.15f;
// Time between the result menu opening and the collapse debris being cleared.
constexpr float kResultCleanUpDelay = 1.3f;
constexpr float kReloadDelay = 1.3f;
// Wait before an in-place restart; the shorter one below applies when the record says adverts were
// removed.
constexpr float kInPlaceDelay = 2.5f;
constexpr float kInPlaceDelayWithoutAds = 0.5f;
// Height added to the racers' spawn points when form 0 starts the race.
constexpr float kAirStartLift = 3;

// Null when there is no store or the store holds no record, so each caller tests it. The record
// belongs to the store; fetch it again after a wait instead of keeping the pointer.
PlayerDataSerializeable* saveRecord() {
    PlayerDataController* store = PlayerDataController::Instance.get();
    return store ? store->playerData.get() : nullptr;
}

// Snaps the coin counter to `value`.
void snapCounter(engine::Component* counter, float value) {
    // A missing counter is skipped silently, but a component of the wrong type is logged, since
    // that points to a wiring mistake in the scene.
    if (!counter) return;
    if (auto* rolling = dynamic_cast<RollingCounter*>(counter))
        rolling->SetDefault(value);
    else
        engine::Log::write("goldValueSlider: " + counter->typeName() + " is not a rolling counter");
}

engine::Vector3 positionOf(const engine::GameObject& point) { return point.transform().position(); }

// An in-place restart needs a level object that has not been on in this scene: one that has
// keeps the last race's win and its spent triggers. The number is settled here, so the set-up
// that follows races the level checked.
bool nextLevelIsFresh(PlayerDataSerializeable& record) {
    // The corrected level number stays in the record even when the answer is false, so the scene
    // reload that follows uses it too.
    LevelCatalogue* catalogue = LevelCatalogue::current();
    if (!catalogue) return false;
    record.currentSelectLevel = catalogue->levelNumberFor(record.currentSelectLevel);
    RaceLevel* next = catalogue->levelNumbered(record.currentSelectLevel);
    if (next && !next->hasBeenOn()) return true;
    engine::Log::write("Level " + std::to_string(record.currentSelectLevel) +
                       " has already been on in this scene; the scene is loaded again for it");
    return false;
}

engine::Vector3 raised(engine::Vector3 p, float by) { return {p.x, p.y + by, p.z}; }

// Null both for an index outside the list and for an empty entry, so callers need a single test.
template <class Racer>
Racer* racerAt(const std::vector<engine::Handle<Racer>>& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

void setSourceEnabled(engine::Component& racer, bool enabled) {
    if (auto* source = racer.gameObject().getComponent<engine::AudioSource>()) source->setEnabled(enabled);
}

}  // namespace

engine::SystemHandler& GameManager::systemHandler() {
    // Created on first use and shared by all callers, so a launcher changed through the reference
    // stays changed.
    static engine::SystemHandler handler;
    return handler;
}

void GameManager::awake() {
    Instance = this;
    MenuHub::install(this);
    RaceHub::install(this);
    if (adsManagerTemplate && !MenuAdverts::current()) {
        engine::GameObject& ads = adsManagerTemplate->instantiate(world());
        world().dontDestroyOnLoad(ads);
    }
    if (!PlayerDataController::Instance) {
        if (playerDataTemplate)
            playerDataTemplate->instantiate(world());
        else
            engine::Log::write("GameManager: there is no save store and no playerDataTemplate to make one");
    }
    // The racers' hums start as the scene comes to life, before the first frame applies the
    // saved settings: sound off must hold from the first sample.
    if (PlayerDataSerializeable* record = saveRecord())
        engine::AudioEngine::instance().setMasterVolume(record->isSoundOn ? 1.0f : 0.0f);
}

void GameManager::onEnable() {
    // Entries left from an earlier activation would otherwise remain beneath the race screen in
    // the menu history.
    menusStack.clear();
    showMenu(MenuNames::GAME_PLAY);
    if (MenuAdverts* ads = MenuAdverts::current()) {
        ads->RequestBanner();
        ads->setPosition(true);
    }
}

// Sets up the first race before the saved settings are applied to the screen.
void GameManager::start() {
    RefreshData();
    ReadyToGo();
    PlayerDataSerializeable* record = saveRecord();
    if (record)
        if (SoundSwitch* sound = world().findObjectOfType<SoundSwitch>(true)) sound->ToggleSound(record->isSoundOn);
    // ReadyToGo() snaps the counter as well, but returns before doing so when there is no level;
    // this call covers that case.
    if (record) snapCounter(goldValueSlider.get(), static_cast<float>(record->TotalCoin));
    OnRemoveAds();
}

void GameManager::RefreshData() {
    if (PlayerDataSerializeable* record = saveRecord())
        if (engine::Label* label = totalStars.get()) label->setText(std::to_string(record->TotalCoin));
}

void GameManager::ReadyToGo() {
    PlayerDataSerializeable* record = saveRecord();
    if (!record) {
        engine::Log::write("ReadyToGo: there is no save record; the race is not set up");
        return;
    }
    if (RaceSetUp::onSettingUp) RaceSetUp::onSettingUp();
    const int n = record->UnlimitedLevel;
    raceStarted_ = false;
    show(gameplayInstruction, true);
    if (n == 10 || n == 4) show(HowToplay, true);
    // A damaged number is brought into the catalogue and written back, so that the level
    // raced, the level the sections read and the number a win advances are the same.
    if (LevelCatalogue* catalogue = LevelCatalogue::current())
        record->currentSelectLevel = catalogue->levelNumberFor(record->currentSelectLevel);
    MConstants::CurrentLevelNumber = std::max(record->currentSelectLevel, 0);
    if (engine::Label* label = currentLevel.get()) label->setText("Level: " + std::to_string(n));
    if (engine::Label* label = nextLevel.get()) label->setText(std::to_string(saturatingSum(n, 1)));
    if (HudMenuManager* hud = HudMenuManager::Instance.get()) hud->Reset();
    isGameOver = false;
    unsilenceRacers();
    isPowerUpInProcess = false;
    // A power-up scene left running (the tornado beside the track, a camera flight) ends with its
    // race; the race starts behind the chase camera.
    showAll(powerUpScenes, false);
    if (Playercamera* camera = Currentplycam.get()) camera->gameObject().setActive(true);
    if (LevelCatalogue* catalogue = LevelCatalogue::current()) catalogue->LoadLevel();
    RaceLevel* level = game::currentLevel();
    if (!level) {
        // The racers stand on the level's spawn points; without a level they are left alone.
        engine::Log::write("ReadyToGo: there is no level to race; the racers are not placed");
        return;
    }
    // Nothing of the last race (its win, its racers, its hits, its bullets still flying) reaches
    // this one; the pool hands its bullets out again as a fresh scene's does.
    MConstants::race = RaceState{};
    if (engine::ObjectPool* pool = engine::ObjectPool::instance()) pool->gatherAll();

    for (auto& form : Playerlist) {
        if (!form) continue;
        auto* racer = form->getComponent<PlayerController>();
        if (racer) racer->Ismove = true;
        form->setActive(false);
        if (racer) racer->standForRace();
    }
    engine::GameObject* startForm = DefultPlyer_index >= 0 && static_cast<size_t>(DefultPlyer_index) < Playerlist.size()
                                        ? Playerlist[static_cast<size_t>(DefultPlyer_index)].get()
                                        : nullptr;
    PlayerController* player = startForm ? startForm->getComponent<PlayerController>() : nullptr;
    if (player) {
        MConstants::CurrentSelectedPlayer = player;
        if (engine::GameObject* start = level->startPoint()) player->transform().setPosition(positionOf(*start));
        if (Playercamera* camera = Currentplycam.get()) camera->TargetReset(player);
        player->Ismove = false;
        setSourceEnabled(*player, false);
        startForm->setActive(true);
        playState(player->Playranimator.get(), "Idle");
    } else {
        engine::Log::write("ReadyToGo: DefultPlyer_index " + std::to_string(DefultPlyer_index) +
                           " names no player form of Playerlist");
    }

    for (auto [list, lane] : {std::pair{&Lane1Ailist, 1}, std::pair{&Lane2Ailist, 2}})
        for (auto& rival : *list) {
            if (!rival) continue;
            rival->AiLane = lane;
            rival->Ismove = true;
            rival->gameObject().setActive(false);
            rival->standForRace();
        }
    AiController* first = racerAt(Lane1Ailist, DefultPlyer_index);
    AiController* second = racerAt(Lane2Ailist, DefultPlyer_index);
    if (!first || !second)
        engine::Log::write("ReadyToGo: DefultPlyer_index " + std::to_string(DefultPlyer_index) +
                           " names no rival form of both lanes");
    for (AiController* rival : {first, second})
        if (rival) rival->gameObject().setActive(true);
    MConstants::Ai1 = first;
    MConstants::Ai2 = second;
    for (AiController* rival : {first, second})
        if (rival) {
            rival->Ismove = false;
            playState(rival->Aianimator.get(), "Idle");
        }
    RestAiPosition();
    if (DefultPlyer_index == 0) {
        // The aeroplane starts in the air; the rivals are put down again by RestAiPosition.
        if (player) player->transform().setPosition(raised(player->transform().position(), kAirStartLift));
        for (AiController* rival : {first, second})
            if (rival) rival->transform().setPosition(raised(rival->transform().position(), kAirStartLift));
    }
    if (Playercamera* camera = Currentplycam.get()) camera->placeAtTarget();
    show(loading, false);
    snapCounter(goldValueSlider.get(), static_cast<float>(record->TotalCoin));
    invoke("RestAiPosition", kRivalResetDelay);
    // What earlier races left in the simulation (its pairs, contacts and the order its bodies came
    // and went in) would steer this race another way than the same race in a fresh run.
    if (RaceSetUp::restartsPhysics(world())) engine::PhysicsSystem::of(world())->restart();
    RaceSetUp::restartPhysics = false;
}

bool RaceSetUp::restartsPhysics(const engine::World& world) {
    const engine::PhysicsSystem* physics = engine::PhysicsSystem::of(world);
    return physics && (physics->hasStepped() || restartPhysics);
}

// Reads the current rivals when it runs, so the delayed call moves whichever form each lane has by
// then. A lane without a rival or a start point is skipped.
void GameManager::RestAiPosition() {
    RaceLevel* level = game::currentLevel();
    if (!level) return;
    for (auto [rival, lane] : {std::pair{MConstants::Ai1.get(), 1}, std::pair{MConstants::Ai2.get(), 2}})
        if (engine::GameObject* start = level->rivalStartPoint(lane); rival && start)
            rival->transform().setPosition(positionOf(*start));
}

Playercamera* GameManager::chaseCamera() const { return Currentplycam.get(); }

void GameManager::OnLevelEnabled() {
    if (Playercamera* camera = Currentplycam.get()) camera->gameObject().setActive(true);
}

void GameManager::OnLevelStarted() {
    if (engine::AudioSource* music = gameEffectAudioSource.get(); music && !BgSounds.empty()) {
        music->clip =
            BgSounds[static_cast<size_t>(engine::Random::global().range(0, static_cast<int>(BgSounds.size())))];
        music->Play();
    }
}

void GameManager::StartGamePlay() {
    raceStarted_ = true;
    engine::keepScreenAwake(true);
    if (PlayerController* player = MConstants::CurrentSelectedPlayer.get()) {
        player->Ismove = true;
        playState(player->Playranimator.get(), "Run");
        setSourceEnabled(*player, true);
    }
    for (AiController* rival : {MConstants::Ai1.get(), MConstants::Ai2.get()})
        if (rival) rival->Ismove = true;
    for (AiController* rival : {MConstants::Ai1.get(), MConstants::Ai2.get()})
        if (rival) playState(rival->Aianimator.get(), "Run");
}

void GameManager::OnGameComplete() {
    engine::keepScreenAwake(false);
    showMenu(MenuNames::GAME_OVER);
    if (PlayerDataSerializeable* record = saveRecord()) {
        if (record->UnlimitedLevel >= kLastInPlaceLevel) {
            LevelCatalogue* catalogue = LevelCatalogue::current();
            int levels = catalogue ? catalogue->levelCount() : 0;
            // Level L itself is never drawn; with fewer than two levels there is only level 1.
            record->currentSelectLevel = levels > 1 ? engine::Random::global().range(1, levels) : 1;
        } else {
            addSaturating(record->currentSelectLevel, 1);
        }
        addSaturating(record->UnlimitedLevel, 1);
    }
    startRoutine(ClearSceneAndReloadDataOnGameOver(kResultCleanUpDelay));
}

// The save record is left alone, so the next set-up races the same level again.
void GameManager::OnGameFail() {
    if (PlayerController* player = MConstants::CurrentSelectedPlayer.get()) {
        // The fail model is switched on before the animator is told to play, and the engine sound
        // stops with it.
        show(player->FailScreenModel, true);
        playState(player->Playranimator.get(), "Fail");
        if (auto* source = player->gameObject().getComponent<engine::AudioSource>()) source->Stop();
    }
    showMenu(MenuNames::GAME_OVER);
    startRoutine(ClearSceneAndReloadDataOnGameOver(kResultCleanUpDelay));
}

engine::Routine GameManager::ClearSceneAndReloadDataOnGameOver(float time) {
    co_await engine::WaitForSeconds{time};
    // The collapse is looked up after the wait, since it may have been replaced or removed in the
    // meantime.
    if (BuildingCollapse* collapse = BuildingCollapse::Instance.get()) collapse->ClearObjects();
}

bool GameManager::raceDecided() const { return MConstants::race.raceDecided; }

bool GameManager::decideRace() {
    if (MConstants::race.raceDecided) return false;
    MConstants::race.raceDecided = true;
    silenceRacers();
    return true;
}

// Muted rather than switched off: a rival that changes form after the decision switches on
// another form whose hum starts by itself, and a muted source plays silently.
void GameManager::silenceRacers() {
    auto hush = [this](engine::GameObject* form) {
        engine::AudioSource* hum = form ? form->getComponent<engine::AudioSource>() : nullptr;
        if (!hum || hum->mute) return;
        hum->mute = true;
        hum->Stop();
        hushedRacers_.emplace_back(hum);
    };
    for (auto& form : Playerlist) hush(form.get());
    for (auto* list : {&Lane1Ailist, &Lane2Ailist})
        for (auto& rival : *list) hush(rival ? &rival->gameObject() : nullptr);
}

void GameManager::unsilenceRacers() {
    for (auto& handle : hushedRacers_)
        if (engine::AudioSource* hum = handle.get()) hum->mute = false;
    hushedRacers_.clear();
}

void GameManager::ExplodeLightingByWait() {
    if (BuildingCollapse* collapse = BuildingCollapse::Instance.get()) collapse->UnFreezeAll();
    // The count runs as a routine of the HUD, not of the hub.
    if (HudMenuManager* hud = HudMenuManager::Instance.get()) hud->startRoutine(hud->IncreaseCount());
}

// Closes the result menu, clears debris without the usual delay, and starts the routine that picks
// between an in-place restart and a scene load.
void GameManager::ReplayGame() {
    levelTutorialShown = false;
    handleBackMenu();
    startRoutine(ClearSceneAndReloadDataOnGameOver(0));
    startRoutine(ClearSceneAndReloadData());
}

// Shows the loading overlay during the wait. In the in-place case ReadyToGo() hides it again once
// the racers stand ready.
engine::Routine GameManager::ClearSceneAndReloadData() {
    if (MenuAdverts* ads = MenuAdverts::current()) ads->RemoveBanner();
    show(loading, true);
    PlayerDataSerializeable* record = saveRecord();
    // The record was advanced at the win, so winning 14 leaves 15 and restarts in place, while
    // winning 15 leaves 16 and loads the scene. The freshness test comes last because it writes to
    // the record and may log, which should happen only when the other conditions hold.
    if (MConstants::isPlayerWin && record && record->UnlimitedLevel <= kLastInPlaceLevel && nextLevelIsFresh(*record)) {
        co_await engine::WaitForSeconds{record->isRemoveAds ? kInPlaceDelayWithoutAds : kInPlaceDelay};
        record = saveRecord();  // the store may have gone while we waited
        // The rating menu is offered before levels 3, 6, 9 and so on, until the record marks it
        // done.
        if (record && !record->isRateUSDone && record->currentSelectLevel % 3 == 0) showSubMenu(SubMenuNames::RATE_US);
        ReadyToGo();
    } else {
        co_await engine::WaitForSeconds{kReloadDelay};
        // Loads the active scene again by its own index, which serves both a lost race and a level
        // that cannot be restarted in place.
        world().loadScene(world().activeScene().buildIndex());
    }
}

// Reloads without a wait and without touching the record, so the level numbers stay as they are.
void GameManager::RetryGameFromGameScreen() {
    show(loading, true);
    world().loadScene(world().activeScene().buildIndex());
}

void GameManager::OnClickIncrementGold() {
    PlayerDataController* store = PlayerDataController::Instance.get();
    if (store && store->playerData) {
        addSaturating(store->playerData->TotalCoin, 100);
        // Saved at once, before the delayed replay can load the scene again.
        store->Save();
    }
    RefreshData();
    // The one-second delay leaves the new balance on screen before the result menu closes.
    invoke("ReplayGame", 1);
}

void GameManager::OnPointerDown() {
    // Stays set until ReplayGame() clears it for the next race.
    if (!levelTutorialShown) levelTutorialShown = true;
}

}  // namespace game
