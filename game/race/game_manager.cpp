#include "game/race/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/data/store/player_data_controller.h"
#include "game/levels/levels_manager.h"
#include "game/race/ai_controller.h"
#include "game/race/m_constants.h"
#include "game/race/player_camera.h"
#include "game/race/player_controller.h"

namespace game {

void setShown(engine::Button* button, bool shown) {
    if (button) button->gameObject().setActive(shown);
}

engine::GameObject* firstChild(engine::GameObject& object) {
    engine::Transform* child = object.transform().child(0);
    return child ? &child->gameObject() : nullptr;
}

void playState(engine::Animator* animator, const char* state) {
    if (animator) animator->Play(state);
}

void GameManager::reflect(engine::TypeBuilder<GameManager>& type) {
    type.field("isGameOver", &GameManager::isGameOver)
        .field("gameEffectAudioSource", &GameManager::gameEffectAudioSource)
        .field("TutorialPanel", &GameManager::TutorialPanel)
        .field("Tutorial", &GameManager::Tutorial)
        .field("Hint", &GameManager::Hint)
        .field("gameplaybtn", &GameManager::gameplaybtn)
        .field("Playerlist", &GameManager::Playerlist)
        .field("Lane1Ailist", &GameManager::Lane1Ailist)
        .field("Lane2Ailist", &GameManager::Lane2Ailist)
        .field("Currentplycam", &GameManager::Currentplycam)
        .field("TutorialBtn", &GameManager::TutorialBtn)
        .field("TransformSound", &GameManager::TransformSound)
        .field("BgSounds", &GameManager::BgSounds)
        .field("WinSounds", &GameManager::WinSounds)
        .operation("Transformation", &GameManager::Transformation)
        .operation("Resetbtn", &GameManager::Resetbtn)
        .operation("Freezvehile", &GameManager::Freezvehile)
        .operation("SwitchWeapon", &GameManager::SwitchWeapon)
        .operation("OnGameComplete", &GameManager::OnGameComplete)
        .operation("OnGameFail", &GameManager::OnGameFail);
}
BRANNOCK_COMPONENT(GameManager)

void GameManager::awake() { Instance = this; }

void GameManager::Transformation(int playerindex) {
    if (MConstants::isPlayerWin) return;
    if (TutorialPanel && TutorialPanel->activeSelf()) TutorialPanel->setActive(false);
    if (engine::Button* pointed = TutorialBtn.get()) {
        auto* animator = pointed->gameObject().getComponent<engine::Animator>();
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
    if (playerindex >= 0 && static_cast<size_t>(playerindex) < Playerlist.size())
        wanted = Playerlist[static_cast<size_t>(playerindex)].get();
    PlayerController* next = wanted ? wanted->getComponent<PlayerController>() : nullptr;
    if (!next || (current && &current->gameObject() == wanted)) {
        engine::Log::write("index out of bound");
        return;
    }
    if (auto* source = gameEffectAudioSource.get(); source && TransformSound) source->PlayOneShot(TransformSound);
    engine::Vector3 p = current ? current->transform().position() : wanted->transform().position();
    for (auto& form : Playerlist)
        if (form) form->setActive(false);
    MConstants::CurrentSelectedPlayer = next;
    if (next->VehicleType == VehicleType::Airplan) p.y += 2;
    else if (next->VehicleType == VehicleType::Boat || next->VehicleType == VehicleType::Snowblower) p.z += 1;
    wanted->transform().setPosition(p);
    wanted->setActive(true);
    if (Currentplycam) Currentplycam->TargetReset(next);
}

void GameManager::AiTransformation(int AiVehilesindex, engine::Vector3 Aipossition, int Lane) {
    auto valid = [&](const std::vector<engine::Handle<AiController>>& list) {
        return AiVehilesindex >= 0 && static_cast<size_t>(AiVehilesindex) < list.size();
    };
    if (!valid(Lane1Ailist) || !valid(Lane2Ailist)) {
        engine::Log::write("index out of bound");
        return;
    }
    const bool laneOne = Lane == 1;
    auto& list = laneOne ? Lane1Ailist : Lane2Ailist;
    for (auto& form : list)
        if (form) form->gameObject().setActive(false);
    AiController* next = list[static_cast<size_t>(AiVehilesindex)].get();
    (laneOne ? MConstants::Ai1 : MConstants::Ai2) = next;
    if (!next) return;
    float lift = laneOne ? 0.3f : 0.5f;
    if (next->VehicleType == VehicleType::Airplan) lift = 2;
    else if (next->VehicleType == VehicleType::Tank) lift = 1;
    next->transform().setPosition({Aipossition.x, Aipossition.y + lift, Aipossition.z});
    next->gameObject().setActive(true);
}

void GameManager::Resetbtn(engine::Button* currentbtn) {
    GameManager* hub = Instance ? Instance.get() : this;
    for (auto& handle : hub->gameplaybtn) {
        engine::Button* button = handle.get();
        if (!button) continue;
        button->interactable = true;
        if (engine::GameObject* marker = firstChild(button->gameObject())) marker->setActive(false);
        button->transform().setLocalScale({1, 1, 1});
    }
    if (!currentbtn) return;
    currentbtn->transform().setLocalScale({1.2f, 1.2f, 1.2f});
    currentbtn->interactable = false;
}

void GameManager::Freezvehile(engine::Button* currentBtn) {
    if (currentBtn) TutorialBtn = currentBtn;
}

void GameManager::SwitchWeapon(bool) {}

void GameManager::OnGameComplete() {
    PlayerDataController* store = PlayerDataController::Instance.get();
    if (!store || !store->playerData) return;
    PlayerDataSerializeable& record = *store->playerData;
    if (record.UnlimitedLevel >= 15) {
        LevelsManager* catalogue = LevelsManager::instance.get();
        int levels = catalogue ? static_cast<int>(catalogue->Levels.size()) : 0;
        // Level L itself is never drawn; with fewer than two levels there is only level 1.
        record.currentSelectLevel = levels > 1 ? engine::Random::global().range(1, levels) : 1;
    } else {
        record.currentSelectLevel += 1;
    }
    record.UnlimitedLevel += 1;
}

void GameManager::OnGameFail() {
    PlayerController* player = MConstants::CurrentSelectedPlayer.get();
    if (!player) return;
    if (player->FailScreenModel) player->FailScreenModel->setActive(true);
    playState(player->Playranimator.get(), "Fail");
    if (auto* source = player->gameObject().getComponent<engine::AudioSource>()) source->Stop();
}

}  // namespace game
