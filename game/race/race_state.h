// The live state of the race being run, which the race flow writes and every racer, trigger and
// screen reads without holding the hub: the player's racer of the current form, the two rivals'
// racers, whether the race is decided and the player has won, and the hits the result's star band counts. Race set-up
// (GameManager::ReadyToGo) resets all of it in one step before it places the racers again, so
// nothing of the last race leaks into the next one. It lives in MConstants::race, whose
// designer names (MConstants::isPlayerWin...) refer to these members.
#pragma once

#include "engine/core/object.h"

namespace game {

class PlayerController;
class AiController;

struct RaceState {
    // Hits counted towards the result's star band.
    int TOTAL_HITS = 0;
    bool isPlayerWin = false;
    // The race has its one result: the player reached the finish, fell into a gap, or the
    // destruction goal was met (GameManager::decideRace).
    bool raceDecided = false;
    // The player's racer of the current form, and the rival of each lane.
    engine::Handle<PlayerController> CurrentSelectedPlayer;
    engine::Handle<AiController> Ai1;
    engine::Handle<AiController> Ai2;
};

}  // namespace game
