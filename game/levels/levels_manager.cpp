/*
 * Turns a catalogue file into switched-off level objects and switches on the one to be raced.
 * While the scene loads, each level file gets an object with a TrackLayout and a Level, in
 * catalogue order, so a level's number is its index in Levels plus one. LoadLevel later maps
 * MConstants::CurrentLevelNumber to a number the catalogue has and keeps the chosen level in
 * loaded_. That memory matters because a number past the end is drawn at random, and currentLevel
 * must answer with the level that was switched on.
 */
#include "game/levels/levels_manager.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/levels/level_catalogue_file.h"
#include "game/levels/track_layout.h"
#include "game/race/m_constants.h"

namespace game {

void LevelsManager::reflect(engine::TypeBuilder<LevelsManager>& type) {
    type.field("Levels", &LevelsManager::Levels)
        .field("catalogueFile", &LevelsManager::catalogueFile)
        .field("levelsRoot", &LevelsManager::levelsRoot)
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
void LevelsManager::onFieldsLoaded() {
    if (catalogueFile.empty()) return;
    // The levels made below are appended, so entries already listed would shift the catalogue's
    // numbering.
    if (!Levels.empty())
        throw engine::DataError(gameObject().name() + ": LevelsManager",
                                "\"Levels\" and \"catalogueFile\" both list the levels: keep one");
    const LevelCatalogueFile catalogue = readLevelCatalogue(catalogueFile);
    std::vector<const LevelLayout*> layouts;
    for (size_t i = 0; i < catalogue.levelFiles.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Level%02zu", i + 1);
        engine::GameObject& object = world().createObject(name, levelsRoot.get());
        object.setActive(false);
        auto& track = object.addComponent<TrackLayout>();
        track.layoutFile = catalogue.levelFiles[i];
        track.laneSpacing = catalogue.laneSpacing;
        // The fields are set in code here, so the read is started by hand: after layoutFile is
        // assigned, since an empty one is refused, and before track.layout() is used below.
        track.onFieldsLoaded();
        Levels.push_back(&object.addComponent<Level>());
        layouts.push_back(&track.layout());
    }
    checkDifficultyNeverEases(layouts, catalogue.levelFiles);
}

void LevelsManager::awake() {
    instance = this;
    LevelCatalogue::install(this);
}

void LevelsManager::LoadLevel() {
    if (Levels.empty()) {
        engine::Log::write("LoadLevel: the level catalogue is empty");
        return;
    }
    // With a list that is not empty the result lies in 1 to n, so the index is valid: of 30
    // levels, number 42 with a draw of 17 gives level 18 at position 17.
    const int position = levelNumberFor(MConstants::CurrentLevelNumber) - 1;
    for (auto& level : Levels)
        if (level) level->gameObject().setActive(false);
    // An empty entry leaves loaded_ empty and no level switched on.
    loaded_ = Levels[static_cast<size_t>(position)];
    if (Level* chosen = loaded_.get()) chosen->gameObject().setActive(true);
}

int LevelsManager::levelNumberFor(int number) const {
    const int n = static_cast<int>(Levels.size());
    // An empty catalogue gives the number back unchanged, which also keeps the draw below from an
    // empty range.
    if (n == 0 || (number >= 1 && number <= n)) return number;
    if (number < 1) {
        engine::Log::write("Level number " + std::to_string(number) + " is below 1; level 1 is raced");
        return 1;
    }
    // Past the catalogue: one of the levels 11 to n; a catalogue of ten levels or fewer has no
    // such level, so any of its levels is drawn instead.
    const int drawn = 1 + (n > 10 ? engine::Random::global().range(10, n) : engine::Random::global().range(0, n));
    engine::Log::write("Level number " + std::to_string(number) + " is past the catalogue of " + std::to_string(n) +
                       " levels; level " + std::to_string(drawn) + " is raced");
    return drawn;
}

int LevelsManager::loadedLevelNumber() const {
    if (!loaded_) return 0;
    for (size_t i = 0; i < Levels.size(); ++i)
        if (Levels[i] == loaded_) return static_cast<int>(i) + 1;
    return 0;
}

Level* LevelsManager::levelNumbered(int number) const {
    if (number < 1 || number > static_cast<int>(Levels.size())) return nullptr;
    return Levels[static_cast<size_t>(number - 1)].get();
}

Level* LevelsManager::currentLevel() const {
    const int k = MConstants::CurrentLevelNumber;
    // A number in range is answered from the list even before LoadLevel has run. Outside it, a new
    // draw could name another level, so loaded_ is used.
    if (k >= 1 && k <= static_cast<int>(Levels.size())) return Levels[static_cast<size_t>(k - 1)].get();
    return loaded_.get();
}

TrackLayout* LevelsManager::currentTrackLayout() const {
    Level* level = currentLevel();
    return level ? level->trackLayout() : nullptr;
}

}  // namespace game
