// The save record as the menus change it, and a save that says whether it worked: a purchase
// opens its confirmation only once the change is on disk.
#pragma once

#include "game/data/record/player_data.h"

namespace game {

// The record of the save store, or nullptr when there is no store (yet).
PlayerDataSerializeable* currentRecord();
// Writes the record through the store's file; false (after a log line) when there is no store
// or the write failed, in which case the change stays in memory for the next save.
bool saveCurrentRecord();

}  // namespace game
