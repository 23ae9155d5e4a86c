// One level's track: its start and finish points, the rivals' start points, the form buttons it
// offers, the range of the rivals' form-change delay and its track colours. On its first frame
// it dresses the scene and measures its own length.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "game/race/race_level.h"

namespace game {

class TrackLayout;

class Level : public engine::Component, public RaceLevel {
public:
    engine::Handle<engine::GameObject> spawnPoint;
    engine::Handle<engine::GameObject> FinshPoint;
    engine::Handle<engine::GameObject> Lane1Aispwnpoint;
    engine::Handle<engine::GameObject> Lane2Aispwnpoint;
    std::vector<engine::Handle<engine::Button>> LevelUibtn;
    float MindifficultyDelay = 0;
    float MaxdifficultyDelay = 0;
    std::string RoadTrack;
    std::string RoadTrackBorder;
    std::string WaterTrack;
    std::string WaterTrackBorder;
    std::string BikeTrack;
    float Totaldistance = 0;

    void awake() override;
    void onEnable() override;
    void start() override;

    // Whether this level object has been switched on in this scene. Its set-up (clearing the
    // win, dressing the scene) runs only the first time, so a race needs a level that has not.
    bool hasBeenOn() const override { return beenOn_; }

    // What the race reads (RaceLevel).
    engine::GameObject* startPoint() const override { return spawnPoint.get(); }
    engine::GameObject* finishPoint() const override { return FinshPoint.get(); }
    engine::GameObject* rivalStartPoint(int lane) const override {
        return lane == 1 ? Lane1Aispwnpoint.get() : Lane2Aispwnpoint.get();
    }
    float minFormChangeDelay() const override { return MindifficultyDelay; }
    float maxFormChangeDelay() const override { return MaxdifficultyDelay; }
    float trackLength() const override { return Totaldistance; }

    // The track layout on this level's object, looked up once (and again if it went), or nullptr.
    TrackLayout* trackLayout() const;

    static void reflect(engine::TypeBuilder<Level>& type);

private:
    bool beenOn_ = false;
    mutable engine::Handle<TrackLayout> layout_;
};

}  // namespace game
