/*
 * Settles the race at the finish line. Rivals and the player both arrive through onTriggerEnter: a
 * rival's entry sets IsFail, and the player's entry reads it to choose loss or win, shows the
 * matching effect and schedules the call that ends the game. A win goes on through the HUD's
 * WaitToFinishGame, a loss straight to the hub's OnGameFail.
 */
#include "game/race/level_complete.h"

#include "engine/audio/source/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/race/ai_controller.h"
#include "game/race/game_manager.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"

namespace game {

void levelcomplete::reflect(engine::TypeBuilder<levelcomplete>& type) {
    type.field("wineffect", &levelcomplete::wineffect)
        .field("FailEffect", &levelcomplete::FailEffect)
        .operation("waitFinshgame", &levelcomplete::waitFinshgame)
        .operation("waitFailgame", &levelcomplete::waitFailgame);
    // These are the strings passed to invoke in onTriggerEnter, so a rename must change both
    // places.
    type.delayedCalls({"waitFailgame", "waitFinshgame"});
}
void levelcomplete::awake() { IsFail = false; }

void levelcomplete::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& racer = other.gameObject();
    if (AiController* rival = racer.getComponent<AiController>()) {
        IsFail = true;
        rivalFinished(rival->AiLane);
    }
    if (!racer.getComponent<PlayerController>()) return;
    // These steps come before the race is claimed, so the trigger goes off and the racer's sound
    // stops even when the destruction goal has already decided the result.
    playerFinished_ = true;
    if (auto* trigger = gameObject().getComponent<engine::BoxCollider>()) trigger->setEnabled(false);
    if (PlayerController* current = MConstants::CurrentSelectedPlayer.get())
        if (auto* sound = current->gameObject().getComponent<engine::AudioSource>()) sound->Stop();
    // A race already decided by the destruction goal is not decided again here.
    if (GameManager* hub = GameManager::Instance.get(); hub && !hub->decideRace()) return;
    // One rival's entry is enough to set IsFail, so the player wins only by arriving ahead of them
    // all.
    if (IsFail) {
        MConstants::isPlayerWin = false;
        if (FailEffect) FailEffect->setActive(true);
        invoke("waitFailgame", 2);
        return;
    }
    MConstants::isPlayerWin = true;
    if (wineffect) wineffect->setActive(true);
    if (GameManager* hub = GameManager::Instance.get()) {
        if (engine::AudioSource* shared = hub->gameEffectAudioSource.get()) {
            // The level's tune loops on this source; clearing the clip alone leaves it playing.
            shared->Stop();
            shared->clip = nullptr;
            if (hub->WinSounds) shared->PlayOneShot(hub->WinSounds);
        }
    }
    invoke("waitFinshgame", 6);
}

// A rival changing form swaps in another object of the same lane, so rivals are told apart by lane.
void levelcomplete::rivalFinished(int lane) {
    // The set ignores a lane that enters twice. With rivals in lanes 0 and 1, lane 1 home alone
    // leaves 0 missing and the search returns; once 0 follows, the hub is told.
    finishedLanes_.insert(lane);
    if (playerFinished_) return;
    for (AiController* rival : world().findObjectsOfType<AiController>())
        if (!finishedLanes_.count(rival->AiLane)) return;
    if (GameManager* hub = GameManager::Instance.get()) hub->ShowRaceLost();
}

void levelcomplete::waitFinshgame() {
    if (HudMenuManager* hud = HudMenuManager::Instance.get()) hud->WaitToFinishGame();
}

void levelcomplete::waitFailgame() {
    if (GameManager* hub = GameManager::Instance.get()) hub->OnGameFail();
}

}  // namespace game
