#include "game/levels/levels_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/race/m_constants.h"

namespace game {

void LevelsManager::reflect(engine::TypeBuilder<LevelsManager>& type) {
    type.field("Levels", &LevelsManager::Levels)
        .field("ShooterAi", &LevelsManager::ShooterAi)
        .field("skyboxes", &LevelsManager::skyboxes)
        .field("RoadTrack", &LevelsManager::RoadTrack)
        .field("RoadTrackBorder", &LevelsManager::RoadTrackBorder)
        .field("WaterTrack", &LevelsManager::WaterTrack)
        .field("WaterTrackBorder", &LevelsManager::WaterTrackBorder)
        .field("BikeTrack", &LevelsManager::BikeTrack)
        .field("RoadColor", &LevelsManager::RoadColor)
        .field("RoadBorder", &LevelsManager::RoadBorder)
        .operation("LoadLevel", &LevelsManager::LoadLevel)
        .operation("OnQualityChange", &LevelsManager::OnQualityChange);
}
void LevelsManager::awake() { instance = this; }

void LevelsManager::LoadLevel() {
    const int n = static_cast<int>(Levels.size());
    if (n == 0) {
        engine::Log::write("LoadLevel: the level catalogue is empty");
        return;
    }
    const int k = MConstants::CurrentLevelNumber;
    int position = k - 1;
    if (k > n) {
        // Past the catalogue: one of the levels 11 to n; a catalogue of ten levels or fewer
        // has no such level, so any of its levels is drawn instead.
        position = n > 10 ? engine::Random::global().range(10, n) : engine::Random::global().range(0, n);
    } else if (k < 1) {
        engine::Log::write("LoadLevel: level number " + std::to_string(k) + " is below 1; level 1 is raced");
        position = 0;
    }
    for (auto& level : Levels)
        if (level) level->gameObject().setActive(false);
    loaded_ = Levels[static_cast<size_t>(position)];
    if (Level* chosen = loaded_.get()) chosen->gameObject().setActive(true);
}

Level* LevelsManager::currentLevel() const {
    const int k = MConstants::CurrentLevelNumber;
    if (k >= 1 && k <= static_cast<int>(Levels.size())) return Levels[static_cast<size_t>(k - 1)].get();
    return loaded_.get();
}

Level* currentLevel() {
    LevelsManager* catalogue = LevelsManager::instance.get();
    return catalogue ? catalogue->currentLevel() : nullptr;
}

}  // namespace game
