/*
 * Halts the race at a section the player reaches in the wrong form. start() handles advanced
 * players by scheduling ActiveTutorialBtn, which reveals the button and retires this object. For
 * everyone else onTriggerEnter prepares the button, the texts and the hub, and freezes time as its
 * last step.
 */
#include "game/race/tutorial_trigger.h"

#include "engine/audio/source/audio_source.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/form_buttons.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/shared/shown.h"

namespace game {

void TutorialTrigger::reflect(engine::TypeBuilder<TutorialTrigger>& type) {
    type.field("TutorialBtn", &TutorialTrigger::TutorialBtn)
        .field("vehicleType", &TutorialTrigger::vehicleType)
        .field("tutorial", &TutorialTrigger::tutorial)
        .field("Hint", &TutorialTrigger::Hint)
        .operation("ActiveTutorialBtn", &TutorialTrigger::ActiveTutorialBtn);
    // The string must stay the same as the one start() passes to invoke.
    type.delayedCalls({"ActiveTutorialBtn"});
}
void TutorialTrigger::start() {
    PlayerDataController* store = PlayerDataController::Instance.get();
    if (store && store->playerData && store->playerData->UnlimitedLevel >= 16) invoke("ActiveTutorialBtn", 0.5f);
}

void TutorialTrigger::ActiveTutorialBtn() {
    if (engine::Button* button = TutorialBtn.get()) {
        button->transform().setLocalScale({1, 1, 1});
        setShown(button, true);
    }
    // With this object off, the section can no longer stop the race.
    gameObject().setActive(false);
}

void TutorialTrigger::onTriggerEnter(engine::Collider& other) {
    auto* player = other.gameObject().getComponent<PlayerController>();
    // A player already in the wanted form passes and leaves the trigger armed.
    if (!player || player->VehicleType == vehicleType) return;
    if (PlayerController* current = MConstants::CurrentSelectedPlayer.get())
        if (auto* sound = current->gameObject().getComponent<engine::AudioSource>()) sound->Stop();
    if (FormButtons* buttons = FormButtons::Instance.get()) buttons->holdAll();
    if (engine::Button* button = TutorialBtn.get()) {
        setShown(button, true);
        if (engine::GameObject* marker = firstChild(button->gameObject())) marker->setActive(true);
        // Set after holdAll(), so that the one button the player has to tap ends up enabled
        // whatever was done to the others.
        button->interactable = true;
        if (auto* animator = button->gameObject().getComponent<engine::Animator>()) animator->setEnabled(true);
    }
    if (GameManager* hub = GameManager::Instance.get()) {
        if (hub->Tutorial) hub->Tutorial->setText("");
        if (hub->Hint) hub->Hint->setText("");
        if (hub->Hint) hub->Hint->setText(Hint);
        if (hub->Tutorial) hub->Tutorial->setText(tutorial);
        if (hub->TutorialPanel) hub->TutorialPanel->setActive(true);
        hub->Freezvehile(TutorialBtn.get());
    }
    // One stop per trigger: the box goes off before time freezes, so the same player cannot set it
    // off again.
    if (auto* box = gameObject().getComponent<engine::BoxCollider>()) box->setEnabled(false);
    world().time().setTimeScale(0);
}

}  // namespace game
