// A bot that plays the race scene as a person would, through the race screen's controls only:
// it presses the start control, and whenever the player's racer is on a section that does not
// suit its form it waits its reaction time (game time) and presses the button of the form the
// section wants. It closes the how-to-play dialog and the rate-us prompt when the game opens
// them, answers tutorial stops by pressing the highlighted button and the result
// screen by pressing "No thanks" on its reward wheel, or, told to watch videos, WATCH VIDEO. It
// waits while a full-screen advert covers the game. A person may act first: a result answered
// without the bot counts as answered, and a pop-up left open over a control the bot wants is
// closed before the press. It never changes ahead of time and reads nothing the
// player could not see on screen, apart from where its own racer is.
//
// With power-ups on, it presses one power-up control per race once the level's building has
// been in the camera's view for its reaction time, either the one it is told or each in turn.
//
// It makes no random choices, so a run is determined by the game's seed.
//
// As a passenger (Settings::replayPresses) it rides along a replay: it presses nothing, takes
// the replay's presses for its own and reports the race as it would have.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/brannock/bot_power_ups.h"
#include "engine/core/frame_system.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/race/hazard_tally.h"

namespace engine {
class Button;
}
namespace game {
class GameManager;
struct PlayerDataSerializeable;
}  // namespace game

namespace app {

struct RaceReport {
    int number = 0;      // 1-based count of races this run
    int levelShown = 0;  // the level number on the race screen
    int levelRaced = 0;  // the catalogue level raced
    bool won = false;
    double raceSeconds = 0;      // game time from the start press to the racer stopping
    int balance = 0;             // once the next race is set up, the result's payout included
    int videoPayout = -1;        // what a watched reward-wheel video paid; -1 when none was watched
    int destroyedPercent = 0;    // the destruction counter's percentage at the result
    bool byDestruction = false;  // completed by the destruction goal rather than on the track
    std::string powerUpPressed;  // the power-up control pressed, or empty
    game::HazardTally hazards;   // what the track's hazards did between the start press and the result
};

std::string describe(const RaceReport& report);

class AutoplayBot final : public engine::FrameSystem {
public:
    using PowerUps = BotPowerUps;

    struct Settings {
        float reactionSeconds = 0.4f;
        PowerUps powerUps = PowerUps::None;
        engine::Vector2 screenSize{540, 960};
        // Press WATCH VIDEO on the reward wheel instead of "No thanks" (when there is one).
        bool watchVideo = false;
        // A passenger: it presses nothing and follows a replay instead, which tells whether it
        // presses a control in the next frame; the bot's race line comes out as it did when the
        // bot raced the recording.
        std::function<bool(engine::Button&)> replayPresses;
        // The number its first race is reported under: a replay's race keeps the number it had in
        // its run.
        int firstRaceNumber = 1;
    };

    explicit AutoplayBot(Settings settings) : settings_(settings) {}

    // Called once per finished race.
    std::function<void(const RaceReport&)> onRace;

    void input(engine::World& world) override;
    // Races whose result the bot has answered and reported.
    int racesReported() const { return races_ - (reportPending_ ? 1 : 0); }
    // What the bot is doing and where each racer stands, for a run that did not finish its races:
    // "racing; player Tank at 208.9 of 480.0 on rubble, speed 150, driving; lane 1 ...".
    std::string standings() const;

private:
    enum class Phase { WaitingForStart, Racing, Result, Continued };
    // The controls the bot answers, each known by the operation its click calls.
    enum class Control {
        CloseAdvert,
        CloseRateUs,
        CloseHowToPlay,
        Start,
        NoThanks,
        WatchVideo,
        CloseNoVideo,
        ClosePopUp,
        Count
    };

    void pressAfterReaction(engine::Button* button, double now);
    // Presses `button` when nothing covers it; false when something did (a pop-up a person left
    // open is closed instead, so the next try reaches the button).
    bool press(engine::Button& button);
    // The result was answered without the bot (a person claimed it): the race counts as answered.
    void resultTaken();
    engine::Button* controlCalling(engine::World& world, Control control);
    void drive(engine::World& world);
    bool answerWithVideo(engine::World& world, game::PlayerDataSerializeable& save);
    void usePowerUp(engine::World& world, double now);
    void notePowerUp(engine::World& world);
    bool buildingInView(engine::World& world) const;

    Settings settings_;
    engine::Handle<game::GameManager> buttonsFor_;  // the hub whose scene buttons_ lists
    std::vector<engine::Handle<engine::Button>> buttons_;
    // For each control asked for in this scene, the buttons of buttons_ whose click calls its
    // operation, in the same order.
    struct Calling {
        bool listed = false;
        std::vector<engine::Handle<engine::Button>> buttons;
    };
    std::array<Calling, static_cast<size_t>(Control::Count)> buttonsCalling_;
    Phase phase_ = Phase::WaitingForStart;
    int races_ = 0;
    RaceReport current_;
    double startPressedAt_ = 0;
    double buildingSeenAt_ = -1;  // when the building came into view this race, or -1
    int powerUpTurn_ = 0;
    game::HazardTally tallyAtStart_;
    bool stopped_ = false;
    bool reportPending_ = false;
    double seenAt_ = -1;             // when the current situation needing a press was first seen
    const void* seenFor_ = nullptr;  // what that situation was about (a control or a section)
    engine::World* world_ = nullptr;
    bool videoPressed_ = false;  // WATCH VIDEO pressed on this result
    bool videoRefused_ = false;  // and the no-video notice answered it
    double videoPressedAt_ = 0;  // real time of that press
    int balanceAtResult_ = 0;
};

}  // namespace app
