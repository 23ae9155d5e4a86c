// The level catalogue: every level of the scene, switched off until chosen, and the shared
// track materials the chosen level recolours.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "game/levels/level.h"

namespace game {

class LevelsManager : public engine::Component, public LevelCatalogue {
public:
    static inline engine::Handle<LevelsManager> instance;

    // The levels: made from `catalogueFile` when one is given (level_catalogue_file.h), as
    // switched-off children of `levelsRoot`; a scene without a catalogue file lists them itself.
    std::vector<engine::Handle<Level>> Levels;
    std::string catalogueFile;  // under assets/, e.g. "levels/catalogue.json"
    engine::Handle<engine::GameObject> levelsRoot;
    engine::MaterialPtr ShooterAi;
    std::vector<engine::MaterialPtr> skyboxes;
    engine::MaterialPtr RoadTrack;
    engine::MaterialPtr RoadTrackBorder;
    engine::MaterialPtr WaterTrack;
    engine::MaterialPtr WaterTrackBorder;
    engine::MaterialPtr BikeTrack;
    std::vector<std::string> RoadColor;
    std::vector<std::string> RoadBorder;

    // Reads the catalogue file and makes its levels, while the scene loads, so a bad catalogue or
    // level file refuses the scene before its first frame.
    void onFieldsLoaded() override;
    void awake() override;

    // Switches on the level of MConstants.CurrentLevelNumber and switches off all others.
    void LoadLevel() override;
    // A level number of the catalogue for `number`: itself when it names a level, 1 below the
    // catalogue, and a random one of the levels 11 to the last above it (logged when changed).
    int levelNumberFor(int number) const override;
    // The level object of a number of the catalogue, or nullptr.
    Level* levelNumbered(int number) const override;
    int levelCount() const override { return static_cast<int>(Levels.size()); }
    // The number of the level LoadLevel switched on last, or 0 before it has.
    int loadedLevelNumber() const;
    void OnQualityChange() {}

    // The level being raced: Levels[CurrentLevelNumber - 1], or, for a number outside the
    // catalogue, the level LoadLevel switched on in its place; nullptr when there is none.
    Level* currentLevel() const override;
    // That level's track layout, or nullptr.
    TrackLayout* currentTrackLayout() const;

    static void reflect(engine::TypeBuilder<LevelsManager>& type);

private:
    engine::Handle<Level> loaded_;
};

}  // namespace game
