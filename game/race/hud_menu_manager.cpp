/*
 * Counts destruction up to a goal, turns reaching it into a win, and sets the race's progress
 * sliders. GameOverByLightning starts a routine that raises the counter in steps; each step goes
 * through CheckGameOver, which claims the race from the hub and schedules WaitToFinishGame to
 * bring up the result. Outside code reaches the component through Instance, which awake sets, so
 * setProgress does nothing before that.
 */
#include "game/race/hud_menu_manager.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/race/building_collapse.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"

namespace game {

void HudMenuManager::reflect(engine::TypeBuilder<HudMenuManager>& type) {
    type.field("TotalObjectToFractre", &HudMenuManager::TotalObjectToFractre)
        .field("CurrentObjectsFractured", &HudMenuManager::CurrentObjectsFractured)
        .field("noVideoPopup", &HudMenuManager::noVideoPopup)
        .field("UserPosition", &HudMenuManager::UserPosition)
        .field("AI1Position", &HudMenuManager::AI1Position)
        .field("AI2Position", &HudMenuManager::AI2Position)
        .operation("Reset", &HudMenuManager::Reset)
        .operation("CheckGameOver", &HudMenuManager::CheckGameOver)
        .operation("GameOverByLightning", &HudMenuManager::GameOverByLightning)
        .operation("WaitToFinishGame", &HudMenuManager::WaitToFinishGame)
        .operation("OnClickCloseNoVideoPopup", &HudMenuManager::OnClickCloseNoVideoPopup);
}
void setProgress(engine::Handle<engine::Slider> HudMenuManager::*slider, float value) {
    HudMenuManager* hud = HudMenuManager::Instance.get();
    if (!hud) return;
    if (engine::Slider* bar = (hud->*slider).get()) bar->setValue(value);
}

void HudMenuManager::awake() {
    Instance = this;
    for (auto* bar : {UserPosition.get(), AI1Position.get(), AI2Position.get()})
        if (bar) bar->setValue(0);
}

void HudMenuManager::Reset() {
    if (UserPosition) UserPosition->setValue(1);
    // The rivals' bars start the new race empty rather than where the last race left them.
    for (auto* rival : {&AI1Position, &AI2Position})
        if (engine::Slider* bar = rival->get()) bar->setValue(0);
    TotalObjectToFractre = 1;
    CurrentObjectsFractured = 0;
    goalReached_ = false;
}

// The division drops the fraction: 3 of 200 gives 300 / 200 = 1. The count is not capped at the
// total, so 3 of 1 gives 300.
int HudMenuManager::destructionPercentage() const {
    if (TotalObjectToFractre == 0) return 0;
    return CurrentObjectsFractured * 100 / TotalObjectToFractre;
}

void HudMenuManager::CheckGameOver() {
    if (destructionPercentage() < MConstants::PERCENTAGE_TO_WIN) return;
    // The race is decided once: not again after the finish, a gap or an earlier goal. Without a
    // hub there is no result.
    GameManager* hub = GameManager::Instance.get();
    // The percentage test has to come first because decideRace claims the race: a call below the
    // goal must leave it open for the finish line.
    if (!hub || !hub->decideRace()) return;
    hub->isGameOver = true;
    // Reaching the goal completes the level: the result screen shows it as a win.
    goalReached_ = true;
    MConstants::isPlayerWin = true;
    if (BuildingCollapse* collapse = BuildingCollapse::Instance.get()) collapse->StartColapsing();
    invoke("WaitToFinishGame", 5);
}

// With the total of 1 that Reset sets, the first step of 3 already gives 300 percent. Once
// CheckGameOver has set isGameOver, the next pass ends the loop, and its extra CheckGameOver call
// changes nothing because the race is already claimed.
engine::Routine HudMenuManager::IncreaseCount() {
    for (;;) {
        GameManager* hub = GameManager::Instance.get();
        if (destructionPercentage() > MConstants::PERCENTAGE_TO_WIN || (hub && hub->isGameOver)) {
            CheckGameOver();
            co_return;
        }
        CurrentObjectsFractured += 3;
        CheckGameOver();
        co_await engine::WaitForSeconds{0.01f};
    }
}

void HudMenuManager::GameOverByLightning() { startRoutine(IncreaseCount()); }

// Does no waiting itself: the delay comes from the invoke calls, 5 seconds in CheckGameOver and 6
// in levelcomplete.
void HudMenuManager::WaitToFinishGame() {
    if (GameManager* hub = GameManager::Instance.get()) hub->OnGameComplete();
    engine::Log::write("Game Over");
}

void HudMenuManager::OnClickCloseNoVideoPopup() {
    if (noVideoPopup) noVideoPopup->setActive(false);
}

}  // namespace game
