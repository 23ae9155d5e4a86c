// The level catalogue file: which level files the game races, in the order a player meets
// them, and the lane spacing every level's track is laid out with.
//
//   {"laneSpacing": 4.5,
//    "levels": ["level_01.json", "level_02.json", ...]}
//
// Entries are file names in the catalogue's own folder. Adding a level is adding its file and
// one entry; the scene is not edited. The catalogue and its folder must agree: an entry with no
// file, and a level file in the folder that no entry names, are both refused at start, so a
// level is never left out without a word. Along the catalogue the rivals' form-change delays
// never rise: a later level is never easier than the one before it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/field_codec.h"

namespace game {

struct LevelCatalogueFile {
    float laneSpacing = 4.5f;
    std::vector<std::string> levelFiles;  // under assets/, e.g. "levels/level_01.json"
};

// Reads and checks the catalogue at `path` (under assets/) against its folder; throws DataError
// naming the catalogue and the entry.
LevelCatalogueFile readLevelCatalogue(const std::string& path);

// Checks that the rivals' delays never rise from one level to the next (the levels' layouts,
// read by the caller, in catalogue order); throws DataError naming the later level's file.
struct LevelLayout;
void checkDifficultyNeverEases(const std::vector<const LevelLayout*>& layouts, const std::vector<std::string>& files);

}  // namespace game
