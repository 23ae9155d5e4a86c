// What a player hears over a whole race, taken from the mixer's own output: the race scene
// played by the bot on the headless clock, with every frame's game time mixed into a recording.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/brannock/autoplay_bot.h"
#include "app/brannock/component_libraries.h"
#include "engine/audio/source/audio_engine.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics_system.h"
#include "engine/platform/data_directory.h"
#include "engine/scene/build_index.h"
#include "engine/ui/ui_system.h"
#include "game/data/save_file.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/ui/reward_gage_system.h"
#include "tests/support/fresh_record.h"

namespace {

[[maybe_unused]] const bool kComponentsRegistered = (app::registerAllComponents(), true);

// The headless clock, heard: each frame's game time is mixed and kept.
class RecordedOutput final : public engine::AudioOutput {
public:
    engine::Mixer& mixer() override { return mixer_; }
    void update(double gameSeconds) override {
        const double exact = gameSeconds * mixer_.sampleRate() + remainder_;
        const auto frames = static_cast<std::size_t>(std::floor(exact));
        remainder_ = exact - static_cast<double>(frames);
        const std::size_t at = samples.size();
        samples.resize(at + 2 * frames);
        mixer_.mix(samples.data() + at, frames);
    }
    std::vector<float> samples;  // interleaved stereo

private:
    engine::Mixer mixer_;
    double remainder_ = 0;
};

struct Level {
    float peak = 0;
    float rms = 0;
    double peakDb() const { return peak > 0 ? 20 * std::log10(peak) : -200; }
    double rmsDb() const { return rms > 0 ? 20 * std::log10(rms) : -200; }
};

std::string describe(const Level& level) {
    return "peak " + std::to_string(level.peakDb()) + " dBFS, rms " + std::to_string(level.rmsDb()) + " dBFS";
}

class RaceSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ =
            std::filesystem::temp_directory_path() / ("brannock-sound-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::overrideDataDirectory(dataDir_.string());
        engine::Random::global().setSeed(1);
        auto output = std::make_unique<RecordedOutput>();
        recording_ = output.get();
        engine::AudioEngine::instance().setOutput(std::move(output));
        engine::AudioEngine::instance().setMasterVolume(1);  // as a process starts
    }
    void TearDown() override {
        if (bot_) world_.removeSystem(bot_.get());
        engine::AudioEngine::instance().setOutput(nullptr);
        engine::AudioEngine::instance().setMasterVolume(1);
        engine::overrideDataDirectory("");
        std::filesystem::remove_all(dataDir_);
    }

    // The race scene at `level`, with sound on or off in the save file it starts from, and the
    // bot playing at `reaction`.
    void play(int level, float reaction, bool soundOn = true) {
        game::PlayerDataSerializeable saved = test::freshRecord();
        saved.currentSelectLevel = level;
        saved.UnlimitedLevel = level;
        saved.isSoundOn = soundOn;
        ASSERT_FALSE(game::saveSaveFile(game::saveFilePath(dataDir_.string()), saved));
        engine::UiSystem::of(world_);
        physics_ = std::make_unique<engine::PhysicsSystem>(world_);
        physics_->setCollisionMatrix(engine::CollisionMatrix::loadDefault());
        bot_ = std::make_unique<app::AutoplayBot>(app::AutoplayBot::Settings{.reactionSeconds = reaction});
        world_.addSystem(bot_.get());
        world_.setSceneSource(&scenes_);
        world_.loadSceneNow(0);
        world_.runFrame();  // the race is set up: nothing of an earlier race is left
    }

    game::GameManager* hub() { return game::GameManager::Instance.get(); }

    // Runs frames until `done` holds (at most `maxSeconds`); the sample position it held at.
    std::size_t runUntil(const std::function<bool()>& done, double maxSeconds = 150) {
        const auto frames = static_cast<long>(maxSeconds / world_.frameDuration());
        for (long i = 0; i < frames && !done(); ++i) world_.runFrame();
        EXPECT_TRUE(done()) << "not reached within " << maxSeconds << " s";
        return now();
    }
    // Runs `seconds` of frames; nobody presses anything once the bot is gone.
    std::size_t runFor(double seconds) {
        const auto frames = static_cast<long>(std::lround(seconds / world_.frameDuration()));
        for (long i = 0; i < frames; ++i) world_.runFrame();
        return now();
    }
    void removeBot() {
        world_.removeSystem(bot_.get());
        bot_.reset();
    }

    std::size_t now() const { return recording_->samples.size() / 2; }
    std::size_t framesIn(double seconds) const { return static_cast<std::size_t>(seconds * 48000); }

    // Level of the recording between two frame positions.
    Level level(std::size_t from, std::size_t to) const {
        const auto& s = recording_->samples;
        to = std::min(to, s.size() / 2);
        Level result;
        double sum = 0;
        for (std::size_t i = 2 * from; i < 2 * to; ++i) {
            result.peak = std::max(result.peak, std::abs(s[i]));
            sum += double(s[i]) * s[i];
        }
        if (to > from) result.rms = static_cast<float>(std::sqrt(sum / double(2 * (to - from))));
        return result;
    }

    bool resultShown() { return hub() && hub()->currentMenuName == game::MenuNames::GAME_OVER; }
    bool decided() { return hub() && hub()->raceDecided(); }

    std::filesystem::path dataDir_;
    engine::BuildIndex scenes_ = engine::BuildIndex::fromFile();
    engine::World world_;
    std::unique_ptr<engine::PhysicsSystem> physics_;
    std::unique_ptr<app::AutoplayBot> bot_;
    RecordedOutput* recording_ = nullptr;
};

// Below this a sound is not heard at all (about -80 dBFS).
constexpr float kSilent = 1e-4f;

TEST_F(RaceSoundTest, AfterAWinTheTuneAndEveryHumAreSilentOnceTheWinSoundHasPlayed) {
    play(1, 0.3f);
    const std::size_t decidedAt = runUntil([&] { return decided(); });
    ASSERT_TRUE(game::MConstants::isPlayerWin);
    const Level racing = level(decidedAt - framesIn(5), decidedAt);
    EXPECT_GT(racing.rmsDb(), -30) << "the race: " << describe(racing);
    const std::size_t resultAt = runUntil([&] { return resultShown(); });
    const Level cue = level(decidedAt, decidedAt + framesIn(1.5));
    EXPECT_GT(cue.rmsDb(), -30) << "the win sound: " << describe(cue);
    removeBot();  // the result waits for the player
    const std::size_t end = runFor(3);
    // The win sound lasts 1.8 s; from then on until the player answers the result, nothing sounds.
    const Level after = level(decidedAt + framesIn(2.0), resultAt);
    EXPECT_LT(after.peak, kSilent) << "between the win sound and the result: " << describe(after);
    const Level result = level(resultAt, end);
    EXPECT_LT(result.peak, kSilent) << "the result screen: " << describe(result);

    // "No thanks": the WON figure rolls up with the coin sound.
    auto* wheel = world_.findObjectOfType<game::RewardGageSystem>();
    ASSERT_TRUE(wheel);
    wheel->OnNoThanks();
    const std::size_t paidAt = now();
    const Level counting = level(paidAt, runFor(1));
    EXPECT_GT(counting.rmsDb(), -40) << "the coin count-up: " << describe(counting);
}

TEST_F(RaceSoundTest, AfterALossTheLosingSoundIsHeardAndThenNothing) {
    play(1, 2.5f);
    runUntil([&] { return decided(); });
    ASSERT_FALSE(game::MConstants::isPlayerWin);
    const std::size_t resultAt = runUntil([&] { return resultShown(); });
    removeBot();
    const std::size_t end = runFor(4);
    const Level losing = level(resultAt, resultAt + framesIn(1.8));
    EXPECT_GT(losing.rmsDb(), -30) << "the losing sound: " << describe(losing);
    // The losing sound lasts 1.9 s: after it the result screen is silent.
    const Level after = level(resultAt + framesIn(2.0), end);
    EXPECT_LT(after.peak, kSilent) << "the result screen after the losing sound: " << describe(after);
}

TEST_F(RaceSoundTest, WithSoundOffNothingIsHeardFromTheFirstSample) {
    play(1, 0.3f, false);
    runUntil([&] { return resultShown(); });
    const std::size_t end = runFor(2);
    const Level whole = level(0, end);
    EXPECT_LT(whole.peak, 1e-7f) << "the whole run with sound off: " << describe(whole);
    ASSERT_GT(end, framesIn(30));  // a whole race was heard
}

}  // namespace
