/*
 * Records each race into a RaceReplay and keeps it through the replay folder. settingUp() closes
 * the previous recording and opens a new one with the state the race begins from; delivered() and
 * input() then add UI events, frame times, key changes, checkpoints and ghost samples. A race ends
 * in close() at the next set-up or in finish() at the end of the run, and both pass it to keep().
 * A finished race may first wait in waitingForLine_ for its race line, still taking frames and
 * inputs while the next one is recorded.
 */
#include "game/replay/race_recorder.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/input_state.h"
#include "game/data/record/player_data_codec.h"
#include "game/data/store/player_data_controller.h"
#include "game/race/carried_over.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/race/race_set_up.h"
#include "game/replay/race_digest.h"
#include "game/replay/replay_fingerprints.h"

namespace game {

// folder_ is built from settings_, so settings_ has to be declared before it in the class.
RaceRecorder::RaceRecorder(engine::World& world, Settings settings)
    : world_(world), settings_(std::move(settings)), folder_(settings_.dataDirectory) {
    RaceSetUp::onSettingUp = [this] { settingUp(); };
    engine::UiSystem::of(world).onDelivery = [this](const engine::UiEvent& event) { delivered(event); };
}

// The hook captures this and would outlive the recorder.
RaceRecorder::~RaceRecorder() { RaceSetUp::onSettingUp = nullptr; }

void RaceRecorder::worldEnding(engine::World& world) {
    // Cleared here, while the world and its UI system still exist, for the same reason.
    engine::UiSystem::of(world).onDelivery = nullptr;
    world.removeSystem(this);
}

void RaceRecorder::settingUp() {
    // Ends the previous race before the per-race flags it needs are reset below.
    close();
    PlayerDataController* store = PlayerDataController::Instance.get();
    Open open;
    RaceReplay& replay = open.replay;
    replay.runSeed = settings_.runSeed;
    replay.raceOfRun = ++setUps_;
    replay.randomState = engine::Random::global().state();
    replay.designerData = designerDataFingerprint(settings_.assetsFolder);
    replay.floatResults = floatResultsFingerprint();
    replay.build = buildName();
    if (store && store->playerData) {
        replay.record = writePlayerData(*store->playerData);
        replay.levelShown = store->playerData->UnlimitedLevel;
    }
    if (GameManager* hub = GameManager::Instance.get(); hub && hub->subMenuVisible())
        replay.popUp = static_cast<std::int32_t>(hub->currentSubMenu);
    replay.timeScale = world_.time().timeScale();
    for (CarriedOver* part : world_.findObjectsOfType<CarriedOver>(true))
        for (std::int32_t count : part->carriedCounts()) replay.carriedCounts.push_back(count);
    replay.physicsRestarted = RaceSetUp::restartsPhysics(world_);
    // inputFrame_ equals the current frame once input() has run in it. A set-up that comes earlier
    // in the frame adds the frame's own time: a phase of 0.004 and a frame of 0.016 give 0.020.
    const bool afterStep = inputFrame_ == world_.time().frameCount();
    replay.setUpPhase = world_.physicsPhase() + (afterStep ? 0 : world_.time().deltaTime());
    open.setUpFrame = world_.time().frameCount();
    // One less than the set-up frame, so that takeFrame below accepts this frame; if input()
    // follows in the same frame, it is not counted twice.
    open.lastFrame = open.setUpFrame - 1;
    recording_ = std::move(open);
    levelKnown_ = started_ = stopped_ = false;
    takeFrame(*recording_);
}

void RaceRecorder::delivered(const engine::UiEvent& event) {
    ReplayInput input;
    input.x = event.pixel.x;
    input.y = event.pixel.y;
    input.screenWidth = event.screenSize.x;
    input.screenHeight = event.screenSize.y;
    input.key = event.key;
    switch (event.type) {
        case engine::UiEvent::Type::Down: input.kind = ReplayInput::Kind::Press; break;
        case engine::UiEvent::Type::Move: input.kind = ReplayInput::Kind::Move; break;
        case engine::UiEvent::Type::Up: input.kind = ReplayInput::Kind::Release; break;
        case engine::UiEvent::Type::Key: input.kind = ReplayInput::Kind::UiKey; break;
    }
    // An event can belong to two recordings at once. Each has its own set-up frame, so the frame
    // index is worked out for each.
    for (std::optional<Open>* open : {&waitingForLine_, &recording_})
        if (*open) {
            input.frame = (*open)->index(world_.time().frameCount());
            (*open)->replay.inputs.push_back(input);
        }
}

// This frame's duration and key changes.
void RaceRecorder::takeFrame(Open& open) {
    const std::uint64_t frame = world_.time().frameCount();
    // Both settingUp() and input() come here, and a frame's duration may be added only once.
    if (frame == open.lastFrame) return;
    open.lastFrame = frame;
    open.replay.addFrame(world_.time().unscaledDeltaTime());
    const std::uint32_t index = open.index(frame);
    for (int k = 0; k < engine::kKeyCount; ++k) {
        auto key = static_cast<engine::Key>(k);
        const bool pressed = engine::Input::getKeyDown(key), released = engine::Input::getKeyUp(key);
        if (!pressed && !released) continue;
        auto change = [&](bool down) {
            open.replay.inputs.push_back({index, ReplayInput::Kind::KeyChange, 0, 0, 0, 0, k, down});
        };
        if (pressed && released) {
            // Both in one frame: the order that leaves the key as it is now.
            const bool held = engine::Input::getKey(key);
            // A key that is down now must have been released and pressed again, so the release is
            // recorded first; a key that is up gets the press first.
            change(!held);
            change(held);
        } else {
            change(pressed);
        }
    }
}

void RaceRecorder::input(engine::World& world) {
    inputFrame_ = world.time().frameCount();
    if (waitingForLine_) takeFrame(*waitingForLine_);
    if (!recording_) return;
    takeFrame(*recording_);
    const std::uint32_t index = recording_->index(world.time().frameCount());
    // Index 0 and every kCheckpointFrames after it get a digest for the playback to compare.
    if (index % kCheckpointFrames == 0) recording_->replay.checkpoints.push_back({index, raceDigest()});
    watchRace(world);
}

void RaceRecorder::watchRace(engine::World& world) {
    RaceReplay& replay = recording_->replay;
    // Done on the first input() after the set-up, with the frame noted beside the physics phase so
    // that the two can be matched.
    if (!levelKnown_) {
        replay.levelRaced = MConstants::CurrentLevelNumber;
        replay.phaseFrame = recording_->index(world.time().frameCount());
        replay.physicsPhase = world.physicsPhase();
        levelKnown_ = true;
    }
    GameManager* hub = GameManager::Instance.get();
    PlayerController* player = MConstants::CurrentSelectedPlayer.get();
    const double now = world.time().gameTime();
    // Kept for a race that never stops: by the time it is closed the clock may have moved on.
    lastTime_ = now;
    if (!started_ && hub && hub->raceStarted()) {
        started_ = true;
        // The start counts from the press, made in the frame before the one that delivered it.
        startTime_ = now - world.time().deltaTime();
    }
    // Stands before the return below, because a race can be decided after the player has stopped.
    if (hub && hub->raceDecided()) replay.finished = true;
    if (!started_ || stopped_ || !player) return;
    const auto seconds = static_cast<float>(now - startTime_);
    if (!player->Ismove) {
        stopped_ = true;
        replay.raceSeconds = seconds;
    }
    auto& ghost = replay.ghost;
    const auto form = static_cast<std::int32_t>(player->VehicleType);
    // Besides the regular interval, a change of form is sampled at once, since GhostPath shows the
    // earlier sample's form until the next one. stopped_ is true here only in the frame the player
    // stopped, which gives the path its last point.
    if (ghost.empty() || seconds >= ghost.back().seconds + kGhostSampleSeconds || form != ghost.back().form ||
        stopped_) {
        engine::Vector3 at = player->transform().position();
        ghost.push_back({seconds, at.x, at.y, at.z, form});
    }
}

void RaceRecorder::close() {
    // The line never came, so the earlier race is kept without it. This also frees the slot for
    // the race closed below.
    if (waitingForLine_) keep(waitingForLine_->replay);
    waitingForLine_.reset();
    if (!recording_) return;
    Open open = std::move(*recording_);
    recording_.reset();
    RaceReplay& replay = open.replay;
    if (replay.finished) replay.won = MConstants::isPlayerWin;
    // A race cut off while the player was still moving lasts until the last frame watched.
    if (started_ && !stopped_) replay.raceSeconds = static_cast<float>(lastTime_ - startTime_);
    // Only a finished race waits for a line; an abandoned one is kept straight away.
    if (settings_.raceLinesFollow && replay.finished)
        waitingForLine_ = std::move(open);
    else
        keep(replay);
}

void RaceRecorder::raceLine(const std::string& line) {
    // A line with no race waiting for it is dropped.
    if (!waitingForLine_) return;
    waitingForLine_->replay.raceLine = line;
    keep(waitingForLine_->replay);
    waitingForLine_.reset();
}

std::optional<std::string> RaceRecorder::finish(bool frameLimit) {
    // No more lines are awaited at the end of the run. The path returned is that of the race still
    // being recorded, not of this one.
    if (waitingForLine_) keep(waitingForLine_->replay);
    waitingForLine_.reset();
    if (!recording_) return std::nullopt;
    RaceReplay replay = std::move(recording_->replay);
    recording_.reset();
    // A race set up and never started is the run's end, not a race; unless the run was cut
    // short by its frame limit, when a race that never started is the fault worth seeing.
    if (!started_ && !frameLimit) return std::nullopt;
    if (started_ && !stopped_) replay.raceSeconds = static_cast<float>(lastTime_ - startTime_);
    if (replay.finished) replay.won = MConstants::isPlayerWin;
    // A race decided before the limit struck counts as finished, not as cut short.
    replay.frameLimit = frameLimit && !replay.finished;
    std::string path = keep(replay);
    if (path.empty()) return std::nullopt;
    return path;
}

// Encodes once and uses the same bytes for the recent replay and, if it wins, for the level's
// best. Returns an empty path when the recent copy fails, and then the best is not tried either.
std::string RaceRecorder::keep(RaceReplay& replay) {
    const std::vector<std::uint8_t> bytes = encodeReplay(replay);
    ReplayFolder::Kept kept = folder_.keepRecent(bytes);
    if (kept.error) {
        if (onProblem) onProblem("the replay of a race was not kept: " + kept.error->message);
        return {};
    }
    lastKept_ = kept.path;
    std::optional<RaceReplay> best = folder_.best(replay.levelRaced);
    // The first run of a level is compared with null. A failure to keep the best is reported, but
    // the recent copy's path is still returned.
    if (beatsBest(replay, best ? &*best : nullptr))
        if (auto failed = folder_.keepBest(replay.levelRaced, bytes).error; failed && onProblem)
            onProblem("the best run of level " + std::to_string(replay.levelRaced) +
                      " was not kept: " + failed->message);
    return kept.path;
}

}  // namespace game
