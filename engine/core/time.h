// The clocks of one world. Game time advances by each frame's duration times the time scale;
// real time does not stop. Inside a physics step, deltaTime() is the step's duration.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    uint64_t frameCount() const { return frameCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds; }

private:
    friend class World;
    double gameTime_ = 0;
    double realTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1;
    uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
