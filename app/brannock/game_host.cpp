#include "app/brannock/game_host.h"

#include <iostream>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {
constexpr int kDefaultHeadlessFrames = 60 * 60 * 10;  // ten minutes of virtual time at most
}

int runGame(const Options& options) {
    using namespace engine;
    if (!options.dataDirectory.empty()) overrideDataDirectory(options.dataDirectory);
    Random::global().setSeed(options.seed);

    // The game's log lines are what a headless run prints.
    Log::setSink([](std::string_view line) { std::cout << line << '\n' << std::flush; });
    World world;
    PhysicsSystem physics(world);
    UiSystem::of(world);
    struct ReleaseUi {
        World& world;
        ~ReleaseUi() { UiSystem::release(world); }
    } releaseUi{world};
    std::unique_ptr<BuildIndex> scenes;
    try {
        scenes = std::make_unique<BuildIndex>(options.sceneFile.empty() ? BuildIndex::fromFile()
                                                                        : BuildIndex({options.sceneFile}));
        world.setSceneSource(scenes.get());
        world.loadSceneNow(0);
    } catch (const DataError& e) {
        std::cerr << "brannock: the game data was refused: " << describeDataError(e) << "\n";
        return 2;
    }

    int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
    world.runFrames(frames);
    return 0;
}

}  // namespace app
