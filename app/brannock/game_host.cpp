#include "app/brannock/game_host.h"

#include <iostream>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/share_sheet.h"
#include "engine/scene/build_index.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"
#include "engine/audio/null_audio_output.h"
#include "engine/audio/source/audio_engine.h"
#include "app/brannock/autoplay_bot.h"
#include "game/data/store/player_data_controller.h"
#include "game/ui/share_channel.h"
#ifdef BRANNOCK_HAS_WINDOW
#include "engine/window/window_host.h"
#endif

namespace app {
namespace {
constexpr int kDefaultHeadlessFrames = 60 * 60 * 10;  // ten minutes of virtual time at most

// The window owns its sound output for as long as it is open; the audio engine borrows it.
class BorrowedAudioOutput final : public engine::AudioOutput {
public:
    explicit BorrowedAudioOutput(engine::AudioOutput& output) : output_(output) {}
    engine::Mixer& mixer() override { return output_.mixer(); }
    void update(double gameSeconds) override { output_.update(gameSeconds); }

private:
    engine::AudioOutput& output_;
};

#ifdef BRANNOCK_HAS_WINDOW
int runInWindow(engine::World& world, const Options& options) {
    using namespace engine;
    WindowOptions window;
    window.frames = options.frames;
    window.screenshotPath = options.screenshotPath;
    window.dataDirectory = dataDirectory();
    window.audioReady = [](AudioOutput& output) {
        AudioEngine::instance().setOutput(std::make_unique<BorrowedAudioOutput>(output));
    };
    int code = runWindowed(world, window);
    AudioEngine::instance().setOutput(std::make_unique<NullAudioOutput>());
    return code;
}
#endif
// --level K: the save store exists once the scene is built and the hub has not set up its first
// race yet, so the record's level numbers decide which level that race is.
void raceLevelFirst(int level) {
    auto* store = game::PlayerDataController::Instance.get();
    if (!store || !store->playerData) return;
    store->playerData->currentSelectLevel = level;
    store->playerData->UnlimitedLevel = level;
}

// Everything a run uses lives here, on the heap: in the browser the page's animation frames
// run the world after runGame's stack is gone.
struct GameSession {
    std::unique_ptr<AutoplayBot> bot;  // outlives the world, which holds it as a system
    engine::World world;
    engine::PhysicsSystem physics{world};
    std::unique_ptr<engine::BuildIndex> scenes;
};
}  // namespace

int runGame(const Options& options) {
    using namespace engine;
    if (!options.dataDirectory.empty()) overrideDataDirectory(options.dataDirectory);
    Random::global().setSeed(options.seed);

    // The game's log lines are what a headless run prints; with the bot playing, its race lines
    // are, and the log goes to standard error.
    std::ostream* logStream = options.autoplay ? &std::cerr : &std::cout;
    Log::setSink([logStream](std::string_view line) { *logStream << line << '\n' << std::flush; });
    // The share action reaches the system's share sheet where the build has one.
    game::ShareChannel::setRoute([](const game::ShareOffer& offer) { offerShare(offer.subject, offer.body); });
    auto session = std::make_unique<GameSession>();
    World& world = session->world;
    PhysicsSystem& physics = session->physics;
    UiSystem::of(world);
    if (options.autoplay) {
        AutoplayBot::Settings settings;
        settings.reactionSeconds = options.reactionSeconds;
        session->bot = std::make_unique<AutoplayBot>(settings);
        session->bot->onRace = [world = &world, races = options.races](const RaceReport& report) {
            std::cout << describe(report) << '\n' << std::flush;
            if (report.number >= races) world->quit();
        };
        world.addSystem(session->bot.get());
    }
    std::unique_ptr<BuildIndex>& scenes = session->scenes;
    try {
        scenes = std::make_unique<BuildIndex>(options.sceneFile.empty() ? BuildIndex::fromFile()
                                                                        : BuildIndex({options.sceneFile}));
        physics.setCollisionMatrix(CollisionMatrix::loadDefault());
        world.setSceneSource(scenes.get());
        world.loadSceneNow(0);
    } catch (const DataError& e) {
        std::cerr << "brannock: the game data was refused: " << describeDataError(e) << "\n";
        return 2;
    }

    if (options.level > 0) raceLevelFirst(options.level);

#ifdef BRANNOCK_HAS_WINDOW
    if (!options.headless && windowAvailable()) return runInWindow(world, options);
#endif
    if (!options.screenshotPath.empty()) {
        std::cerr << "brannock: --screenshot needs a window (a display and the window build)\n";
        return 2;
    }
    int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames * (options.autoplay ? options.races : 1);
    for (int i = 0; i < frames && !world.quitRequested(); ++i) world.runFrame();
    if (session->bot && session->bot->racesReported() < options.races) {
        std::cerr << "brannock: the bot finished " << session->bot->racesReported() << " of " << options.races
                  << " races in " << frames << " frames\n";
        return 1;
    }
    return 0;
}

}  // namespace app
