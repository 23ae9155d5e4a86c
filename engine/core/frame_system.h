// A backend that plugs into the frame: physics, input and UI events, drawing. The core knows only
// this interface; a headless run plugs in none or null ones.
#pragma once

#include <string>

namespace engine {

class World;

class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // After every component's fixedUpdate of one physics step: simulate, then raise contacts.
    virtual void physicsStep(World&, float /*stepSeconds*/) {}
    // Once a frame after physics: input, UI events, work handed over from other threads.
    virtual void input(World&) {}
    // Once a frame after the after-all-updates calls.
    virtual void draw(World&) {}
    // Before the active scene's objects are destroyed by a scene load.
    virtual void sceneUnloading(World&) {}
    // The world is being destroyed; the system may drop itself from the world here.
    virtual void worldEnding(World&) {}
};

// Fills a fresh scene with objects for a build index; throws DataError on bad data.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    virtual int sceneCount() const = 0;
    virtual std::string sceneName(int buildIndex) const = 0;
    virtual void populate(World& world, int buildIndex) = 0;
};

}  // namespace engine
