// What the race reads of the level catalogue and of the level being raced: the start and finish
// points, the rivals' start points, the range of the rivals' form-change delay and the track's
// length. The catalogue (game/levels) installs itself when it wakes and its levels implement
// RaceLevel, so the race builds without the levels library; without a catalogue there is no
// level, and each step that needs one is skipped.
#pragma once

#include "engine/core/game_object.h"
#include "game/shared/current_part.h"

namespace game {

class RaceLevel {
public:
    virtual ~RaceLevel() = default;

    virtual engine::GameObject* startPoint() const = 0;
    virtual engine::GameObject* finishPoint() const = 0;
    // The start point of the rival in lane 1 or lane 2 (any other lane reads as lane 2).
    virtual engine::GameObject* rivalStartPoint(int lane) const = 0;
    virtual float minFormChangeDelay() const = 0;
    virtual float maxFormChangeDelay() const = 0;
    // From the start point to the finish, measured on the level's first frame; 0 before.
    virtual float trackLength() const = 0;
    // The level has been switched on in this scene (it keeps that race's spent triggers).
    virtual bool hasBeenOn() const = 0;
};

class LevelCatalogue {
public:
    virtual ~LevelCatalogue() = default;

    // Switches on the level of MConstants::CurrentLevelNumber and switches off all others.
    virtual void LoadLevel() = 0;
    // A level number of the catalogue for `number` (see LevelsManager::levelNumberFor).
    virtual int levelNumberFor(int number) const = 0;
    virtual int levelCount() const = 0;
    // The level of a number of the catalogue, or nullptr.
    virtual RaceLevel* levelNumbered(int number) const = 0;
    // The level being raced, or nullptr.
    virtual RaceLevel* currentLevel() const = 0;

    // The installed catalogue, or nullptr.
    static LevelCatalogue* current() { return current_.get(); }
    template <class Catalogue>
    static void install(Catalogue* catalogue) {
        current_.set(catalogue, catalogue);
    }

private:
    static inline CurrentPart<LevelCatalogue> current_;
};

// The level being raced, or nullptr when there is no catalogue or no such level.
inline RaceLevel* currentLevel() {
    LevelCatalogue* catalogue = LevelCatalogue::current();
    return catalogue ? catalogue->currentLevel() : nullptr;
}

}  // namespace game
