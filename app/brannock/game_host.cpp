#include "app/brannock/game_host.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <variant>

#include "app/brannock/autoplay_bot.h"
#include "app/brannock/component_libraries.h"
#include "app/brannock/log_routing.h"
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
#include "game/data/save_file.h"
#include "game/data/store/player_data_controller.h"
#include "game/device/device_settings.h"
#include "game/replay/ghost_racer.h"
#include "game/replay/race_recorder.h"
#include "game/replay/replay_fingerprints.h"
#include "game/replay/replay_folder.h"
#include "game/replay/replay_player.h"
#include "game/shared/share_channel.h"
#include "services/ads/ad_sdk.h"
#ifdef BRANNOCK_HAS_WINDOW
#include "engine/window/window_host.h"
#endif

namespace app {
namespace {
constexpr int kDefaultHeadlessFrames = 60 * 60 * 10;  // ten minutes of virtual time at most
// A played-back race reports its line in the frames after its recording ends.
constexpr int kReplayGraceFrames = 600;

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
// `message`: shown instead of the game (the data was refused). With a replay the window shows
// the recorded race: the replay's frame durations and inputs, none of the person watching.
int runInWindow(engine::World& world, const Options& options, adsdk::AdSdk* adverts, const std::string& message = {},
                game::ReplayPlayer* replay = nullptr) {
    using namespace engine;
    if (adverts) adverts->setPlayerControlled(true);  // the player closes the interstitial and may skip a video
    WindowOptions window;
    if (replay) {
        window.watchOnly = true;
        window.frameSeconds = [replay](float seconds) { return replay->beforeFrame(seconds); };
    }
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
    if (code != kWindowRunsOn) AudioEngine::instance().setOutput(std::make_unique<NullAudioOutput>());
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

// A replay plays in a data directory of its own, holding the save record the race started from,
// so that nothing of it reaches the player's own save. Empty with `error` set when it cannot be.
std::string replayDataDirectory(const game::RaceReplay& replay, std::string& error) {
    std::error_code code;
    std::string folder = (std::filesystem::temp_directory_path(code) / "brannock-replay-XXXXXX").string();
    if (code || !mkdtemp(folder.data())) {
        error = "a folder to play it in cannot be made";
        return {};
    }
    if (auto failed = game::writeFileAtomically(folder + std::string(game::saveFileName), replay.record)) {
        error = failed->message;
        return {};
    }
    return folder;
}

// Why a played-back race is not the recorded one, or empty when it is.
std::string replayMismatch(const game::ReplayPlayer& player, const AutoplayBot& bot, const std::string& line) {
    const game::RaceReplay& replay = player.replay();
    std::string why;
    if (player.divergence())
        why = *player.divergence();
    else if (!replay.raceLine.empty() && bot.racesReported() > 0 && line != replay.raceLine)
        why = "the race line differs; recorded: " + replay.raceLine;
    else if (replay.finished && bot.racesReported() == 0)
        why = "the race did not reach its result";
    if (!why.empty() && replay.floatResults != game::floatResultsFingerprint())
        why += " (recorded by the " + replay.build + " build, whose floating-point results differ from this one's)";
    return why;
}

// Everything a run uses lives here, on the heap: in the browser the page's animation frames
// run the world after runGame's stack is gone.
struct GameSession {
    std::unique_ptr<LogRouting> log;  // first made, last gone: everything below may log
    // The analytics service outlives the world, so that nothing the world's objects send at
    // the end is lost, and delivers what it can after the world is gone.
    std::unique_ptr<RunAnalytics> analytics;
    std::unique_ptr<adsdk::AdSdk> adverts;  // outlives the world, whose ads object holds its views
    std::unique_ptr<game::AdvertEventPump> advertEvents;  // in the browser; outlives the world too
    std::unique_ptr<AutoplayBot> bot;       // outlives the world, which holds it as a system
    std::unique_ptr<game::RaceRecorder> recorder;  // the same
    std::unique_ptr<game::ReplayPlayer> replay;    // the same
    std::string lastRaceLine;                      // the bot's, for checking a playback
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

namespace {
// Where a run begins. A replay played back brings its own data folder and seed.
struct RunStart {
    std::string assets;
    std::string dataFolder;
    uint64_t seed = 1;
    std::optional<game::RaceReplay> replay;
};

// --replay FILE: the race it holds, its own data folder and its seed; the exit status when it
// cannot play its race.
std::optional<int> readReplay(const Options& options, RunStart& start) {
    auto read = game::readReplayFile(options.replayFile);
    if (auto* refused = std::get_if<game::ReplayRefusal>(&read)) {
        std::cerr << "brannock: " << options.replayFile << ": " << refused->message << "\n";
        return 2;
    }
    start.replay = std::move(std::get<game::RaceReplay>(read));
    if (start.replay->designerData != game::designerDataFingerprint(start.assets)) {
        std::cerr << "brannock: " << options.replayFile << ": the replay was recorded with other designer data than "
                  << start.assets << " holds, so it would play another race\n";
        return 2;
    }
    std::string error;
    start.dataFolder = replayDataDirectory(*start.replay, error);
    if (start.dataFolder.empty()) {
        std::cerr << "brannock: " << options.replayFile << ": " << error << "\n";
        return 2;
    }
    start.seed = start.replay->runSeed;
    return std::nullopt;
}

// Registers the components, finds the assets and reads a replay to play back; returns the exit
// status when the run is refused before it starts.
std::optional<int> prepareRun(const Options& options, RunStart& start) {
    using namespace engine;
    registerAllComponents();
    AssetSearch assets = findAssetDirectory(options.assetsDirectory, executablePath(options.executable));
    if (assets.found.empty()) {
        std::cerr << "brannock: " << assets.failure() << "\n"
                  << "brannock: give the folder with --assets DIR or BRANNOCK_ASSETS\n";
        return 2;
    }
    setAssetDirectory(assets.found);
    start.assets = assets.found;
    start.dataFolder = options.dataDirectory;
    start.seed = options.seed;
    // A replay that cannot play its race is refused before anything starts.
    if (!options.replayFile.empty())
        if (auto refused = readReplay(options, start)) return refused;
    return std::nullopt;
}

// Makes the run's data folder, seeds its random source and routes the share action; returns the
// exit status when the folder cannot be made.
std::optional<int> settleRun(const Options& options, const RunStart& start) {
    using namespace engine;
    // A folder that cannot be made would lose every save of the run: refused before it starts,
    // whether --data-dir or the environment (XDG_DATA_HOME, HOME) names it.
    if (!start.dataFolder.empty()) overrideDataDirectory(start.dataFolder);
    if (std::string folder = dataDirectoryPath(), error; !createDirectories(folder, error)) {
        std::cerr << "brannock: the data directory " << folder << " cannot be created: " << error << "\n";
        return 2;
    }
    Random::global().setSeed(start.seed);

    // The share action reaches the system's share sheet where the build has one.
    game::ShareChannel::setRoute([](const game::ShareOffer& offer) { offerShare(offer.subject, offer.body); });
    return std::nullopt;
}

// Every log line goes to the data directory's log file; the console shows the warnings and
// errors (standard error), and with --verbose every line: on standard output, or with the bot
// playing (or a replay) on standard error, so that its race lines stand alone on standard output.
void startLog(GameSession& session, const Options& options) {
    std::string unmade;  // the log says so when its file cannot be opened
    engine::createDirectories(engine::dataDirectory(), unmade);
    const bool raceLinesOnOutput = options.autoplay || !options.replayFile.empty();
    session.log = std::make_unique<LogRouting>(engine::dataDirectory() + "/" + LogRouting::kFileName, options.verbose,
                                               raceLinesOnOutput ? std::cerr : std::cout, std::cerr);
    session.log->install();
}

// The outside services of the run: analytics, the device settings, the house-advert network.
std::optional<int> startServices(GameSession& session, const Options& options) {
    using namespace engine;
    try {
        session.analytics = std::make_unique<RunAnalytics>(options);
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
        session.adverts = std::make_unique<adsdk::AdSdk>(
            adsdk::FillScript::fromFile(options.adsScript.empty() ? assetPath("ads/house_adverts.json")
                                                                  : options.adsScript),
            delivery);
    } catch (const adsdk::FillScriptError& e) {
        std::cerr << "brannock: the advert script was refused: " << e.what() << "\n";
        return 2;
    }
    adsdk::AdSdk::install(session.adverts.get());
    if (delivery == adsdk::EventDelivery::HostLoop) {
        session.advertEvents = std::make_unique<game::AdvertEventPump>(*session.adverts);
        session.world.addSystem(session.advertEvents.get());
    }
    if (!options.probeUrl.empty()) game::InternetCheck::overrideProbeUrl(options.probeUrl);
    return std::nullopt;
}

// Who plays: a replay's recorded presses, or the player with every race recorded; with
// --autoplay (or a replay) the bot presses and prints a line per race.
void addPlayers(GameSession& session, const Options& options, RunStart& start) {
    engine::World& world = session.world;
    // The bot's races leave the ghost out unless asked, so its race lines stay its own.
    game::GhostRacer::runAllowed = options.autoplay ? options.ghost : !start.replay;
    if (start.replay) {
        session.replay = std::make_unique<game::ReplayPlayer>(world, std::move(*start.replay));
        world.addSystem(session.replay.get());
    } else {
        session.recorder = std::make_unique<game::RaceRecorder>(
            world, game::RaceRecorder::Settings{start.seed, engine::dataDirectory(), start.assets, options.autoplay});
        session.recorder->onProblem = [](const std::string& problem) { std::cerr << "brannock: " << problem << "\n"; };
        world.addSystem(session.recorder.get());
    }
    if (!options.autoplay && !session.replay) return;
    AutoplayBot::Settings settings;
    settings.reactionSeconds = options.reactionSeconds;
    settings.watchVideo = options.watchVideo;
    settings.powerUps = options.powerUps;
    if (game::ReplayPlayer* player = session.replay.get()) {
        settings.replayPresses = [player](engine::Button& button) { return player->pressesNext(button); };
        settings.firstRaceNumber = static_cast<int>(player->replay().raceOfRun);
    }
    session.bot = std::make_unique<AutoplayBot>(settings);
    const int lastRace = settings.firstRaceNumber + (session.replay ? 1 : options.races) - 1;
    session.bot->onRace = [&session, lastRace](const RaceReport& report) {
        session.lastRaceLine = describe(report);
        std::cout << session.lastRaceLine << '\n' << std::flush;
        if (session.recorder) session.recorder->raceLine(session.lastRaceLine);
        if (report.number >= lastRace) session.world.quit();
    };
    world.addSystem(session.bot.get());
}

// The build index and the first scene; a refused one ends the run with status 2 (in the window
// build after showing why).
std::optional<int> loadFirstScene(GameSession& session, const Options& options) {
    using namespace engine;
    World& world = session.world;
    try {
        session.scenes = std::make_unique<BuildIndex>(
            options.sceneFile.empty() ? BuildIndex::fromFile() : BuildIndex({sceneFileFor(options.sceneFile)}));
        session.physics.setCollisionMatrix(CollisionMatrix::loadDefault());
        world.setSceneSource(session.scenes.get());
        world.loadSceneNow(0);
    } catch (const DataError& e) {
        const std::string message = "the game data was refused: " + describeDataError(e);
        std::cerr << "brannock: " << message << "\n";
#ifdef BRANNOCK_HAS_WINDOW
        // The window build shows the same message instead of a race.
        if (!options.headless && windowAvailable() &&
            runInWindow(world, options, session.adverts.get(), "The game data was refused:\n" + describeDataError(e)) ==
                kWindowRunsOn)
            return kWindowRunsOn;
#endif
        return 2;
    }
    if (options.level > 0) raceLevelFirst(options.level);
    return std::nullopt;
}

// The exit status of a headless run that ran `frames` frames (`frameLimit`: it ran out of them).
int headlessResult(GameSession& session, const Options& options, int frames, bool frameLimit) {
    engine::World& world = session.world;
    if (session.recorder)
        if (auto kept = session.recorder->finish(frameLimit); kept && frameLimit)
            std::cerr << "brannock: the race under way at the frame limit is kept as the replay " << *kept
                      << "; watch it with: brannock --replay " << *kept << "\n";
    if (!world.stopReason().empty()) {
        std::cerr << "brannock: the game stopped: " << world.stopReason() << "\n";
        return 1;
    }
    if (session.replay) {
        std::string why = replayMismatch(*session.replay, *session.bot, session.lastRaceLine);
        if (!why.empty()) {
            std::cerr << "brannock: " << options.replayFile << ": the replay did not play the recorded race: " << why
                      << "\n";
            return 1;
        }
        if (!session.replay->replay().finished)
            std::cerr << "brannock: " << options.replayFile << ": the replay ends before its race was decided\n";
        return 0;
    }
    if (session.bot && session.bot->racesReported() < options.races) {
        std::cerr << "brannock: the bot finished " << session.bot->racesReported() << " of " << options.races
                  << " races in " << frames << " frames\n"
                  << "brannock: " << session.bot->standings() << "\n";
        return withSaveFailures(1);
    }
    return withSaveFailures(0);
}

// The frame loop: the window's, or headless frames until the game quits or the frames run out.
int runLoop(GameSession& session, const Options& options) {
    engine::World& world = session.world;
#ifdef BRANNOCK_HAS_WINDOW
    if (!options.headless && engine::windowAvailable()) {
        int code = runInWindow(world, options, session.adverts.get(), {}, session.replay.get());
        if (code == engine::kWindowRunsOn) return code;
        if (session.recorder) session.recorder->finish(false);
        if (!world.stopReason().empty()) std::cerr << "brannock: the game stopped: " << world.stopReason() << "\n";
        return withSaveFailures(code);
    }
#endif
    if (!options.screenshotPath.empty()) {
        std::cerr << "brannock: --screenshot needs a window (a display and the window build)\n";
        return 2;
    }
    int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames * (options.autoplay ? options.races : 1);
    if (session.replay && options.frames < 0)
        frames = static_cast<int>(session.replay->replay().frameCount()) + kReplayGraceFrames;
    int frame = 0;
    for (; frame < frames && !world.quitRequested(); ++frame) {
        if (session.replay)
            world.runFrame(session.replay->beforeFrame(world.frameDuration()));
        else
            world.runFrame();
        // The advert network and the start-up probe answer in wall-clock time: while either
        // owes an answer, frames keep to the clock instead of racing ahead of it (a race that
        // ended before the probe's time-out would never report the probe's result).
        const game::InternetCheck* probe = game::InternetCheck::Instance.get();
        if ((session.adverts && session.adverts->busy()) || (probe && probe->awaitingAnswer()))
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    return headlessResult(session, options, frames, frame >= frames && !world.quitRequested());
}

// A playback's own data folder goes when the run ends.
struct RemovedAtEnd {
    std::string folder;
    ~RemovedAtEnd() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};
}  // namespace

int runGame(const Options& options) {
    RunStart start;
    if (auto refused = prepareRun(options, start)) return *refused;
    RemovedAtEnd playbackFolder{start.replay ? start.dataFolder : std::string()};
    if (auto refused = settleRun(options, start)) return *refused;
    // On the heap: in the browser the page's frames run the world after this stack is gone.
    auto session = std::make_unique<GameSession>();
    startLog(*session, options);
    if (auto refused = startServices(*session, options)) return *refused;
    engine::UiSystem::of(session->world);
    addPlayers(*session, options, start);
    std::optional<int> refused = loadFirstScene(*session, options);
    int code = refused ? *refused : runLoop(*session, options);
#ifdef BRANNOCK_HAS_WINDOW
    if (code == engine::kWindowRunsOn) {
        // The page's animation frames run the world from here on: the run lives as long as the page.
        static_cast<void>(session.release());
        playbackFolder.folder.clear();
        return refused ? 2 : 0;
    }
#endif
    return code;
}

}  // namespace app
