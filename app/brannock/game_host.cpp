#include "app/brannock/game_host.h"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>

#include "app/brannock/autoplay_bot.h"
#include "app/brannock/component_libraries.h"
#include "app/brannock/run_analytics.h"
#include "engine/audio/null_audio_output.h"
#include "engine/audio/source/audio_engine.h"
#include "engine/core/asset_directory.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/platform/share_sheet.h"
#include "engine/scene/build_index.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/ui_system.h"
#include "game/ads/advert_event_pump.h"
#include "game/ads/internet_check.h"
#include "game/data/store/player_data_controller.h"
#include "game/device/device_settings.h"
#include "game/shared/share_channel.h"
#include "services/ads/ad_sdk.h"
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
// `message`: shown instead of the game (the data was refused).
int runInWindow(engine::World& world, const Options& options, adsdk::AdSdk* adverts, const std::string& message = {}) {
    using namespace engine;
    if (adverts) adverts->setPlayerControlled(true);  // the player closes the interstitial and may skip a video
    WindowOptions window;
    window.message = message;
    window.frames = options.frames;
    window.screenshotPath = options.screenshotPath;
    if (options.windowWidth > 0) {
        window.width = options.windowWidth;
        window.height = options.windowHeight;
        window.fitDisplay = false;
    }
    window.dataDirectory = dataDirectory();
    window.audioReady = [](AudioOutput& output) {
        AudioEngine::instance().setOutput(std::make_unique<BorrowedAudioOutput>(output));
    };
    int code = runWindowed(world, window);
    AudioEngine::instance().setOutput(std::make_unique<NullAudioOutput>());
    return code;
}
#endif
// Saves that did not reach the file make the run a failure: a summary line and exit status 3.
int withSaveFailures(int code) {
    auto* store = game::PlayerDataController::Instance.get();
    if (!store || store->failedSaves() == 0) return code;
    std::cerr << "brannock: " << store->failedSaves() << (store->failedSaves() == 1 ? " save" : " saves")
              << " did not reach the save file; the last because " << store->saveProblem() << "\n";
    return code != 0 ? code : 3;
}

// --level K: the save store exists once the scene is built and the hub has not set up its first
// race yet, so the record's level numbers decide which level that race is.
void raceLevelFirst(int level) {
    auto* store = game::PlayerDataController::Instance.get();
    if (!store || !store->playerData) return;
    store->playerData->currentSelectLevel = level;
    store->playerData->UnlimitedLevel = level;
}
// A relative --scene names a file from the working folder when there is one there; otherwise it
// is a path inside the assets folder.
std::string sceneFileFor(const std::string& given) {
    std::error_code error;
    if (given.empty() || given[0] == '/' || !std::filesystem::exists(given, error)) return given;
    return std::filesystem::absolute(given, error).lexically_normal().string();
}

// Everything a run uses lives here, on the heap: in the browser the page's animation frames
// run the world after runGame's stack is gone.
struct GameSession {
    // The analytics service outlives the world, so that nothing the world's objects send at
    // the end is lost, and delivers what it can after the world is gone.
    std::unique_ptr<RunAnalytics> analytics;
    std::unique_ptr<adsdk::AdSdk> adverts;  // outlives the world, whose ads object holds its views
    std::unique_ptr<game::AdvertEventPump> advertEvents;  // in the browser; outlives the world too
    std::unique_ptr<AutoplayBot> bot;       // outlives the world, which holds it as a system
    engine::World world;
    engine::PhysicsSystem physics{world};
    std::unique_ptr<engine::BuildIndex> scenes;
};
}  // namespace

std::string executablePath(const std::string& argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? argv0 : self.string();
}

int runGame(const Options& options) {
    using namespace engine;
    registerAllComponents();
    AssetSearch assets = findAssetDirectory(options.assetsDirectory, executablePath(options.executable));
    if (assets.found.empty()) {
        std::cerr << "brannock: " << assets.failure() << "\n"
                  << "brannock: give the folder with --assets DIR or BRANNOCK_ASSETS\n";
        return 2;
    }
    setAssetDirectory(assets.found);
    if (!options.dataDirectory.empty()) {
        // A folder that cannot be made would lose every save of the run: refused before it starts.
        std::string error;
        if (!createDirectories(options.dataDirectory, error)) {
            std::cerr << "brannock: the data directory " << options.dataDirectory << " cannot be created: " << error
                      << "\n";
            return 2;
        }
        overrideDataDirectory(options.dataDirectory);
    }
    Random::global().setSeed(options.seed);

    // The game's log lines are what a headless run prints; with the bot playing, its race lines
    // are, and the log goes to standard error.
    std::ostream* logStream = options.autoplay ? &std::cerr : &std::cout;
    Log::setSink([logStream](std::string_view line) { *logStream << line << '\n' << std::flush; });
    // The share action reaches the system's share sheet where the build has one.
    game::ShareChannel::setRoute([](const game::ShareOffer& offer) { offerShare(offer.subject, offer.body); });
    auto session = std::make_unique<GameSession>();
    try {
        session->analytics = std::make_unique<RunAnalytics>(options);
        game::DeviceSettings::read(parseDesignerJson(readAssetText("settings/device.json"), "settings/device.json"),
                                   "settings/device.json");
        if (!options.pingAddress.empty()) game::DeviceSettings::pingAddress = options.pingAddress;
    } catch (const DataError& e) {
        std::cerr << "brannock: the game data was refused: " << describeDataError(e) << "\n";
        return 2;
    }

    // The house-advert network outlives the world, whose ads object holds its views. The page
    // cannot start the network's thread: there the frame loop raises its events.
#ifdef __EMSCRIPTEN__
    constexpr auto delivery = adsdk::EventDelivery::HostLoop;
#else
    constexpr auto delivery = adsdk::EventDelivery::OwnThread;
#endif
    try {
        session->adverts = std::make_unique<adsdk::AdSdk>(
            adsdk::FillScript::fromFile(options.adsScript.empty() ? assetPath("ads/house_adverts.json")
                                                                  : options.adsScript),
            delivery);
    } catch (const adsdk::FillScriptError& e) {
        std::cerr << "brannock: the advert script was refused: " << e.what() << "\n";
        return 2;
    }
    adsdk::AdSdk::install(session->adverts.get());
    if (delivery == adsdk::EventDelivery::HostLoop) {
        session->advertEvents = std::make_unique<game::AdvertEventPump>(*session->adverts);
        session->world.addSystem(session->advertEvents.get());
    }
    if (!options.probeUrl.empty()) game::InternetCheck::overrideProbeUrl(options.probeUrl);

    World& world = session->world;
    PhysicsSystem& physics = session->physics;
    UiSystem::of(world);
    if (options.autoplay) {
        AutoplayBot::Settings settings;
        settings.reactionSeconds = options.reactionSeconds;
        settings.watchVideo = options.watchVideo;
        settings.powerUps = options.powerUps.empty()          ? AutoplayBot::PowerUps::None
                            : options.powerUps == "tornado"   ? AutoplayBot::PowerUps::Tornado
                            : options.powerUps == "lightning" ? AutoplayBot::PowerUps::Lightning
                            : options.powerUps == "gorilla"   ? AutoplayBot::PowerUps::Gorilla
                                                              : AutoplayBot::PowerUps::InTurn;
        session->bot = std::make_unique<AutoplayBot>(settings);
        session->bot->onRace = [world = &world, races = options.races](const RaceReport& report) {
            std::cout << describe(report) << '\n' << std::flush;
            if (report.number >= races) world->quit();
        };
        world.addSystem(session->bot.get());
    }
    std::unique_ptr<BuildIndex>& scenes = session->scenes;
    try {
        scenes = std::make_unique<BuildIndex>(
            options.sceneFile.empty() ? BuildIndex::fromFile() : BuildIndex({sceneFileFor(options.sceneFile)}));
        physics.setCollisionMatrix(CollisionMatrix::loadDefault());
        world.setSceneSource(scenes.get());
        world.loadSceneNow(0);
    } catch (const DataError& e) {
        const std::string message = "the game data was refused: " + describeDataError(e);
        std::cerr << "brannock: " << message << "\n";
#ifdef BRANNOCK_HAS_WINDOW
        // The window build shows the same message instead of a race.
        if (!options.headless && windowAvailable())
            runInWindow(world, options, session->adverts.get(), "The game data was refused:\n" + describeDataError(e));
#endif
        return 2;
    }

    if (options.level > 0) raceLevelFirst(options.level);

#ifdef BRANNOCK_HAS_WINDOW
    if (!options.headless && windowAvailable()) {
        int code = runInWindow(world, options, session->adverts.get());
        if (!world.stopReason().empty()) std::cerr << "brannock: the game stopped: " << world.stopReason() << "\n";
        return withSaveFailures(code);
    }
#endif
    if (!options.screenshotPath.empty()) {
        std::cerr << "brannock: --screenshot needs a window (a display and the window build)\n";
        return 2;
    }
    int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames * (options.autoplay ? options.races : 1);
    for (int i = 0; i < frames && !world.quitRequested(); ++i) {
        world.runFrame();
        // The advert network and the start-up probe answer in wall-clock time: while either
        // owes an answer, frames keep to the clock instead of racing ahead of it (a race that
        // ended before the probe's time-out would never report the probe's result).
        const game::InternetCheck* probe = game::InternetCheck::Instance.get();
        if ((session->adverts && session->adverts->busy()) || (probe && probe->awaitingAnswer()))
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    if (!world.stopReason().empty()) {
        std::cerr << "brannock: the game stopped: " << world.stopReason() << "\n";
        return 1;
    }
    if (session->bot && session->bot->racesReported() < options.races) {
        std::cerr << "brannock: the bot finished " << session->bot->racesReported() << " of " << options.races
                  << " races in " << frames << " frames\n"
                  << "brannock: " << session->bot->standings() << "\n";
        return withSaveFailures(1);
    }
    return withSaveFailures(0);
}

}  // namespace app
