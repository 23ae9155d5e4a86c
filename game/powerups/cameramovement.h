// A cinematic camera: StartAction takes the chase camera's pose, switches the chase camera off
// and flies the Camera rig point by point along Target, TimeScaleUp units per physics step, while
// MainCam (the race scene's rig itself) keeps looking at the player's racer. When the flight ends
// the chase camera is switched on again, following the current form, and the rig off.
#pragma once

#include <vector>

#include "engine/core/reflection.h"
#include "game/race/carried_over.h"

namespace game {

// The progress counter outlives its flights, and its first frame's flight comes once: both outlive
// a race set up in place.
class Cameramovement : public engine::Component, public CarriedOver {
public:
    engine::Handle<engine::GameObject> Camera;
    engine::Handle<engine::GameObject> MainCam;
    std::vector<engine::Handle<engine::GameObject>> Target;
    float TimeScaleUp = 0;
    bool Place = false;

    void start() override;
    void fixedUpdate() override;

    // startPoint -1: a random point from 0 to 2.
    void StartAction(int startPoint);

    int flyingTo() const { return flyingTo_; }
    int progress() const { return progress_; }
    std::vector<std::int32_t> carriedCounts() const override { return {progress_, flyingTo_, Place, firstFrameDone_}; }
    void carryCounts(std::span<const std::int32_t> counts) override;

    static void reflect(engine::TypeBuilder<Cameramovement>& type);

private:
    void endFlight();

    int flyingTo_ = 0;
    int progress_ = 0;
    bool firstFrameDone_ = false;
};

}  // namespace game
