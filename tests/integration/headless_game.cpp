#include "tests/integration/headless_game.h"

#include <unistd.h>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/brannock/component_libraries.h"
#include "engine/core/random.h"
#include "engine/physics/collision_matrix.h"
#include "engine/platform/data_directory.h"
#include "engine/ui/ui_system.h"
#include "game/data/store/player_data_controller.h"
#include "services/ads/ad_sdk.h"

namespace integration {
namespace {
// Every test of this program loads the game's scenes: register the component types first, as the
// host does before its first scene.
[[maybe_unused]] const bool kComponentsRegistered = (app::registerAllComponents(), true);

std::filesystem::path freshDirectory() {
    static int count = 0;
    auto path = std::filesystem::temp_directory_path() /
                ("brannock-race-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}
}  // namespace

HeadlessGame::HeadlessGame(float reactionSeconds, int startLevel, app::AutoplayBot::PowerUps powerUps, bool watchVideo)
    : dataDirectory_(freshDirectory()) {
    engine::overrideDataDirectory(dataDirectory_.string());
    engine::Random::global().setSeed(1);
    engine::UiSystem::of(world_);
    app::AutoplayBot::Settings settings;
    settings.reactionSeconds = reactionSeconds;
    settings.watchVideo = watchVideo;
    settings.powerUps = powerUps;
    bot_ = std::make_unique<app::AutoplayBot>(settings);
    bot_->onRace = [this](const app::RaceReport& report) {
        if (!report_) report_ = report;
    };
    world_.addSystem(bot_.get());
    scenes_ = std::make_unique<engine::BuildIndex>(engine::BuildIndex::fromFile());
    physics_.setCollisionMatrix(engine::CollisionMatrix::loadDefault());
    world_.setSceneSource(scenes_.get());
    world_.loadSceneNow(0);
    if (startLevel > 0) {
        // The store has loaded the record; the hub reads it on its first frame.
        game::PlayerDataSerializeable* saved = record();
        if (!saved) throw std::runtime_error("the race scene has no save store");
        saved->currentSelectLevel = startLevel;
        saved->UnlimitedLevel = startLevel;
    }
}

HeadlessGame::~HeadlessGame() {
    if (bot_) world_.removeSystem(bot_.get());
    std::error_code ignored;
    std::filesystem::remove_all(dataDirectory_, ignored);
}

std::optional<app::RaceReport> HeadlessGame::raceOnce(double maxSeconds) {
    report_.reset();
    // Counted in frames: a tutorial stop holds game time still.
    const auto frames = static_cast<long>(maxSeconds / world_.frameDuration());
    for (long i = 0; i < frames && !report_; ++i) {
        world_.runFrame();
        if (afterFrame) afterFrame();
        // The advert network answers in wall-clock time, as the game host waits for it.
        if (adsdk::AdSdk* adverts = adsdk::AdSdk::current(); adverts && adverts->busy())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (report_) {
        world_.removeSystem(bot_.get());
        bot_.reset();
    }
    return report_;
}

game::PlayerDataSerializeable* HeadlessGame::record() const {
    auto* store = game::PlayerDataController::Instance.get();
    return store ? store->playerData.get() : nullptr;
}

}  // namespace integration
