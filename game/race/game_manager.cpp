/*
 * Publishes the hub's fields and operations by name and swaps the racers' forms. A swap switches
 * off all forms of one racer, records the chosen one in MConstants, moves it to where the racer is
 * and switches it on. Transformation does this for the player and also ends a tutorial stop on the
 * button that Freezvehile remembered earlier. AiTransformation does it for one rival lane, at a
 * position its caller supplies.
 */
#include "game/race/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/device_feedback.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/ai_controller.h"
#include "game/race/m_constants.h"
#include "game/race/play_state.h"
#include "game/race/player_camera.h"
#include "game/race/player_controller.h"
#include "game/race/vibration_setting.h"
#include "game/shared/shown.h"

namespace game {

GameManager::GameManager() : subject("Brannock"), body("Quintarra from Play Store. " + MConstants::RATE_US) {}

// The strings are what other code binds to: the race flow passes "RefreshData", "RestAiPosition"
// and "ReplayGame" to invoke, so a rename here has to be made there as well. showMenu and
// showSubMenu are overloaded, and the casts pick the int versions meant for bindings.
void GameManager::reflect(engine::TypeBuilder<GameManager>& type) {
    using Self = GameManager;
    type.field("gameplayInstruction", &Self::gameplayInstruction)
        .field("gameOverMenu", &Self::gameOverMenu)
        .field("loading", &Self::loading)
        .field("setting", &Self::setting)
        .field("HowToplay", &Self::HowToplay)
        .field("raceLostNotice", &Self::raceLostNotice)
        .field("powerUpScenes", &Self::powerUpScenes)
        .field("currentLevel", &Self::currentLevel)
        .field("nextLevel", &Self::nextLevel)
        .field("totalStars", &Self::totalStars)
        .field("goldValueSlider", &Self::goldValueSlider)
        .field("isGameOver", &Self::isGameOver)
        .field("currentMenuName", &Self::currentMenuName)
        .field("previousMenuName", &Self::previousMenuName)
        .field("isSubMenuVisible", &Self::isSubMenuVisible)
        .field("currentSubMenu", &Self::currentSubMenu)
        .field("menusList", &Self::menusList)
        .field("subMenusList", &Self::subMenusList)
        .field("menusStack", &Self::menusStack)
        .field("gameEffectAudioSource", &Self::gameEffectAudioSource)
        .field("levelTutorialShown", &Self::levelTutorialShown)
        .field("removeAdsBtnDummy", &Self::removeAdsBtnDummy)
        .field("TutorialPanel", &Self::TutorialPanel)
        .field("Tutorial", &Self::Tutorial)
        .field("Hint", &Self::Hint)
        .field("Playerlist", &Self::Playerlist)
        .field("Lane1Ailist", &Self::Lane1Ailist)
        .field("Lane2Ailist", &Self::Lane2Ailist)
        .field("Currentplycam", &Self::Currentplycam)
        .field("clickCount", &Self::clickCount)
        .field("isPowerUpInProcess", &Self::isPowerUpInProcess)
        .field("DefultPlyer_index", &Self::DefultPlyer_index)
        .field("TransformSound", &Self::TransformSound)
        .field("BgSounds", &Self::BgSounds)
        .field("WinSounds", &Self::WinSounds)
        .field("LooseSounds", &Self::LooseSounds)
        .field("adsManagerTemplate", &Self::adsManagerTemplate)
        .field("playerDataTemplate", &Self::playerDataTemplate)
        .field("TutorialBtn", &Self::TutorialBtn)
        .field("subject", &Self::subject)
        .field("body", &Self::body);
    // Race flow.
    type.operation("RefreshData", &Self::RefreshData)
        .operation("ReadyToGo", &Self::ReadyToGo)
        .operation("RestAiPosition", &Self::RestAiPosition)
        .operation("StartGamePlay", &Self::StartGamePlay)
        .operation("OnGameComplete", &Self::OnGameComplete)
        .operation("OnGameFail", &Self::OnGameFail)
        .operation("ReplayGame", &Self::ReplayGame)
        .operation("RetryGameFromGameScreen", &Self::RetryGameFromGameScreen)
        .operation("OnClickIncrementGold", &Self::OnClickIncrementGold)
        .operation("OnPointerDown", &Self::OnPointerDown);
    // Power-ups.
    type.operation("ExplodeLightingByWait", &Self::ExplodeLightingByWait);
    // Menu navigation and the race screen's side buttons.
    type.operation("showMenu", static_cast<void (Self::*)(int)>(&Self::showMenu))
        .operation("showSubMenu", static_cast<void (Self::*)(int)>(&Self::showSubMenu))
        .operation("CloseSubMenu", &Self::CloseSubMenu)
        .operation("handleBackMenu", &Self::handleBackMenu)
        .operation("ShowSetting", &Self::ShowSetting)
        .operation("ShowStore", &Self::ShowStore)
        .operation("HowToplayBtn", &Self::HowToplayBtn)
        .operation("HowToplayClose", &Self::HowToplayClose)
        .operation("RateUSURL", &Self::RateUSURL)
        .operation("ShareText", &Self::ShareText)
        .operation("ExitGame", &Self::ExitGame)
        .operation("ShowRaceLost", &Self::ShowRaceLost)
        .operation("OnRemoveAds", &Self::OnRemoveAds);
    // Form changes.
    type.operation("Transformation", &Self::Transformation).operation("Freezvehile", &Self::Freezvehile);
}
// The tutorial stop is released before the requested form is checked, so a press that changes no
// form still sets time running again. After a win nothing happens at all.
void GameManager::Transformation(int formIndex) {
    if (MConstants::isPlayerWin) return;
    if (TutorialPanel && TutorialPanel->activeSelf()) TutorialPanel->setActive(false);
    if (engine::Button* pointed = TutorialBtn.get()) {
        auto* animator = pointed->gameObject().getComponent<engine::Animator>();
        // An enabled animator is the sign that the stop is still on. Releasing it disables the
        // animator, so later presses skip this block although TutorialBtn keeps its button.
        if (animator && animator->enabled()) {
            if (Tutorial) Tutorial->setText("");
            if (Hint) Hint->setText("");
            animator->setEnabled(false);
            if (engine::GameObject* marker = firstChild(pointed->gameObject())) marker->setActive(false);
            pointed->transform().setLocalScale({1.2f, 1.2f, 1.2f});
            world().time().setTimeScale(1);
        }
    }
    PlayerController* current = MConstants::CurrentSelectedPlayer.get();
    engine::GameObject* wanted = nullptr;
    if (formIndex >= 0 && static_cast<size_t>(formIndex) < Playerlist.size())
        wanted = Playerlist[static_cast<size_t>(formIndex)].get();
    PlayerController* next = wanted ? wanted->getComponent<PlayerController>() : nullptr;
    // One log line covers four cases: an index outside the list, an empty slot, an object without
    // a PlayerController, and the form already being raced. Refusing the last matters because the
    // offsets below add up: an aeroplane at y 3 chosen again would jump to y 5.
    if (!next || (current && &current->gameObject() == wanted)) {
        engine::Log::write("index out of bound");
        return;
    }
    if (auto* source = gameEffectAudioSource.get(); source && TransformSound) source->PlayOneShot(TransformSound);
    if (engine::canVibrate() && vibrationOn()) engine::vibrate(kFormChangeVibrationMilliseconds);
    // The new form takes over the old one's place; with no current form it stays at its own.
    engine::Vector3 p = current ? current->transform().position() : wanted->transform().position();
    // Switching off the whole list, not just the current form, leaves a single player form on
    // whatever was active before.
    for (auto& form : Playerlist)
        if (form) form->setActive(false);
    MConstants::CurrentSelectedPlayer = next;
    // Offsets are relative to the place taken over: from y 1 an aeroplane appears at y 3, and from
    // z 50 a boat appears at z 51. Changing back subtracts nothing, so the next form starts at the
    // aeroplane's height.
    if (next->VehicleType == VehicleType::Airplan)
        p.y += 2;
    else if (next->VehicleType == VehicleType::Boat || next->VehicleType == VehicleType::Snowblower)
        p.z += 1;
    wanted->transform().setPosition(p);
    // Before the start the new form waits with the rivals; after it, every form drives, the
    // starting one too (set-up stopped it).
    next->Ismove = raceStarted_;
    if (auto* source = wanted->getComponent<engine::AudioSource>()) source->setEnabled(raceStarted_);
    // Position, movement and sound are settled before the form is switched on, so its components
    // wake with the right state.
    wanted->setActive(true);
    if (!raceStarted_) playState(next->Playranimator.get(), "Idle");
    // The camera must be handed the new form, since the one raced until now has just been switched
    // off.
    if (Currentplycam) Currentplycam->TargetReset(next);
}

// Ismove is left as set-up and StartGamePlay set it. Unlike the player's change, asking for the
// form already in use is not refused: it is placed again from `position`.
void GameManager::AiTransformation(int formIndex, engine::Vector3 position, int lane) {
    auto valid = [&](const std::vector<engine::Handle<AiController>>& list) {
        return formIndex >= 0 && static_cast<size_t>(formIndex) < list.size();
    };
    // The index has to fit both lanes' lists although only one is used: with lists of 8 and 7
    // forms, index 7 is refused in either lane.
    if (!valid(Lane1Ailist) || !valid(Lane2Ailist)) {
        engine::Log::write("index out of bound");
        return;
    }
    const bool laneOne = lane == 1;
    auto& list = laneOne ? Lane1Ailist : Lane2Ailist;
    for (auto& form : list)
        if (form) form->gameObject().setActive(false);
    // An empty slot is recorded as well, so the lane's entry in MConstants becomes null and the
    // lane is left with no active form.
    AiController* next = list[static_cast<size_t>(formIndex)].get();
    (laneOne ? MConstants::Ai1 : MConstants::Ai2) = next;
    if (!next) return;
    // The aeroplane's and the tank's lifts replace the lane's value and are not added to it. From
    // y 1, a car appears at 1.3 in lane 1 and 1.5 in lane 2, a tank at 2 and an aeroplane at 3 in
    // both.
    float lift = laneOne ? 0.3f : 0.5f;
    if (next->VehicleType == VehicleType::Airplan)
        lift = 2;
    else if (next->VehicleType == VehicleType::Tank)
        lift = 1;
    next->transform().setPosition({position.x, position.y + lift, position.z});
    next->gameObject().setActive(true);
}

// Only the latest button is kept, and null leaves the earlier one in place. Nothing is stopped
// here; Transformation reads the button at the next form change.
void GameManager::Freezvehile(engine::Button* pointed) {
    if (pointed) TutorialBtn = pointed;
}

}  // namespace game
