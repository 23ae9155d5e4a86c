#include "app/brannock/autoplay_bot.h"

#include <algorithm>
#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/ads/house_adverts.h"
#include "game/data/store/player_data_controller.h"
#include "game/levels/levels_manager.h"
#include "game/levels/track_layout.h"
#include "game/race/building_collapse.h"
#include "game/race/form_buttons.h"
#include "game/race/game_manager.h"
#include "game/race/hud_menu_manager.h"
#include "game/race/m_constants.h"
#include "game/race/ai_controller.h"
#include "game/race/player_controller.h"

namespace app {
namespace {
// The operation each control's click calls, in the order of AutoplayBot::Control. "No thanks" is
// the result screen's plain payout on the reward wheel (and the next-level button, which pays the
// same), offered after a won and after a lost race; "ButtonClickedCallback" is the wheel's video
// button.
constexpr const char* kControlOperations[] = {
    "CloseAdvert", "closeRateUs",           "HowToplayClose",           "StartGamePlay",
    "OnNoThanks",  "ButtonClickedCallback", "OnClickCloseNoVideoPopup", "CloseSubMenu"};
// A video that has closed without paying is given up for "No thanks" after this much real time.
constexpr double kVideoPatienceSeconds = 30;

game::PlayerDataSerializeable* record() {
    auto* store = game::PlayerDataController::Instance.get();
    return store ? store->playerData.get() : nullptr;
}
}  // namespace

std::string describe(const RaceReport& r) {
    char line[160];
    std::snprintf(line, sizeof line, "race %d: level shown %d, level raced %d, %s, race time %.2f s, balance %d",
                  r.number, r.levelShown, r.levelRaced, r.won ? "won" : "lost", r.raceSeconds, r.balance);
    std::string text = line;
    if (r.videoPayout >= 0) text += ", video payout " + std::to_string(r.videoPayout);
    text += ", destroyed " + std::to_string(r.destroyedPercent) + " %";
    text += r.byDestruction ? ", completed by destruction" : ", decided on the track";
    if (!r.powerUpPressed.empty()) text += ", power-up " + r.powerUpPressed;
    char hazards[160];
    std::snprintf(hazards, sizeof hazards,
                  ", obstacles broken %d, fire hurdles passed %d, bullet hits %d, shooters knocked over %d",
                  r.hazards.obstaclesBroken, r.hazards.fireHurdlesPassed, r.hazards.playerBulletHits,
                  r.hazards.shootersKnockedOver);
    text += hazards;
    return text;
}

// An active, pressable control whose click calls `operation`. The scene's buttons are listed once
// per scene (a reload makes a new hub), and the ones calling an operation once per operation (a
// button's bindings come with the scene and stay), so a frame only checks which of those few is
// on screen and pressable.
engine::Button* AutoplayBot::controlCalling(engine::World& world, Control control) {
    static_assert(std::size(kControlOperations) == static_cast<size_t>(Control::Count));
    game::GameManager* hub = game::GameManager::Instance.get();
    if (buttonsFor_.get() != hub) {
        buttonsFor_ = hub;
        buttons_.clear();
        buttonsCalling_ = {};
        for (engine::Button* button : world.findObjectsOfType<engine::Button>(true)) buttons_.emplace_back(button);
    }
    Calling& calling = buttonsCalling_[static_cast<size_t>(control)];
    if (!calling.listed) {
        const std::string_view operation = kControlOperations[static_cast<size_t>(control)];
        for (auto& handle : buttons_) {
            engine::Button* button = handle.get();
            if (!button) continue;
            for (const auto& binding : button->onClick)
                if (binding.operation == operation) {
                    calling.buttons.push_back(handle);
                    break;
                }
        }
        calling.listed = true;
    }
    for (auto& handle : calling.buttons) {
        engine::Button* button = handle.get();
        if (button && button->interactable && button->isActiveAndEnabled()) return button;
    }
    return nullptr;
}

bool AutoplayBot::press(engine::Button& button) {
    engine::Vector2 at = engine::layoutOf(button.gameObject(), settings_.screenSize).rect.center();
    auto& ui = engine::UiSystem::of(*world_);
    if (ui.widgetAt(*world_, at, settings_.screenSize) != &button.gameObject()) {
        // Covered: the pop-up on top goes first, by its own close control when that is on top.
        engine::Button* close = controlCalling(*world_, Control::ClosePopUp);
        if (close && close != &button) {
            engine::Vector2 closeAt = engine::layoutOf(close->gameObject(), settings_.screenSize).rect.center();
            if (ui.widgetAt(*world_, closeAt, settings_.screenSize) == &close->gameObject()) {
                ui.pointerDown(closeAt, settings_.screenSize);
                ui.pointerUp(closeAt, settings_.screenSize);
            }
        }
        return false;
    }
    ui.pointerDown(at, settings_.screenSize);
    ui.pointerUp(at, settings_.screenSize);
    seenFor_ = nullptr;
    seenAt_ = -1;
    return true;
}

void AutoplayBot::resultTaken() {
    phase_ = Phase::Continued;
    current_.number = settings_.firstRaceNumber + races_++;
    reportPending_ = true;
}

// Presses `button` once `reactionSeconds` of game time have passed since the bot first saw the
// situation (this button wanting a press).
void AutoplayBot::pressAfterReaction(engine::Button* button, double now) {
    if (!button) return;
    if (settings_.replayPresses) {
        seenFor_ = settings_.replayPresses(*button) ? nullptr : button;
        return;
    }
    if (seenFor_ != button) {
        seenFor_ = button;
        seenAt_ = now;
    }
    if (now - seenAt_ >= settings_.reactionSeconds) press(*button);
}

void AutoplayBot::input(engine::World& world) {
    world_ = &world;
    game::GameManager* hub = game::GameManager::Instance.get();
    game::PlayerDataSerializeable* save = record();
    if (!hub || !save) return;
    const double now = world.time().gameTime();

    // A full-screen advert covers every control until it closes. In the window the player closes
    // the interstitial once its close control is offered; the bot does too (a video it lets run).
    if (game::HouseAdverts* adverts = game::HouseAdverts::instance.get(); adverts && adverts->fullScreenUp()) {
        videoPressedAt_ = world.time().realTime();  // patience counts from when the video closed
        if (engine::Button* close = controlCalling(world, Control::CloseAdvert))
            pressAfterReaction(close, world.time().realTime());
        return;
    }

    // The rate-us prompt that may come before the next race: the bot says "not now", as a player
    // keen to race on would. Pop-ups may freeze game time, so the reaction counts real time.
    if (engine::Button* notNow = controlCalling(world, Control::CloseRateUs)) {
        pressAfterReaction(notNow, world.time().realTime());
        return;
    }

    // The how-to-play dialog that some levels open holds the screen: the bot reads it and says OK.
    if (engine::Button* ok = controlCalling(world, Control::CloseHowToPlay)) {
        pressAfterReaction(ok, world.time().realTime());
        return;
    }

    // A tutorial stop: time stands still and one button is highlighted.
    if (engine::Button* pointed = hub->TutorialBtn.get()) {
        auto* animator = pointed->gameObject().getComponent<engine::Animator>();
        if (animator && animator->enabled() && pointed->interactable && pointed->isActiveAndEnabled()) {
            // A person needs the same reaction time, but game time is frozen: count real time.
            pressAfterReaction(pointed, world.time().realTime());
            return;
        }
    }

    switch (phase_) {
        case Phase::Continued:
        case Phase::WaitingForStart:
            if (engine::Button* start = controlCalling(world, Control::Start)) {
                if (reportPending_) {
                    // The next race is set up, so the result's payout is in the balance.
                    reportPending_ = false;
                    current_.balance = save->TotalCoin;
                    if (onRace) onRace(current_);
                }
                if (phase_ == Phase::Continued) phase_ = Phase::WaitingForStart;
                current_ = RaceReport{};
                current_.levelShown = save->UnlimitedLevel;
                // The level switched on, which a damaged level number does not name.
                auto* catalogue = game::LevelsManager::instance.get();
                current_.levelRaced = catalogue ? catalogue->loadedLevelNumber() : 0;
                pressAfterReaction(start, now);
                if (!seenFor_) {  // pressed
                    phase_ = Phase::Racing;
                    startPressedAt_ = now;
                    tallyAtStart_ = game::HazardTally::totals();
                    stopped_ = false;
                    buildingSeenAt_ = -1;
                }
            }
            return;
        case Phase::Racing:
            // The result screen is up (a person may have answered it in the frame it came).
            if (hub->currentMenuName == game::MenuNames::GAME_OVER) {
                current_.won = game::MConstants::isPlayerWin;
                current_.hazards = game::HazardTally::totals().since(tallyAtStart_);
                if (!stopped_) current_.raceSeconds = now - startPressedAt_;
                if (game::HudMenuManager* hud = game::HudMenuManager::Instance.get()) {
                    current_.destroyedPercent = hud->destructionPercentage();
                    current_.byDestruction = hud->goalReached();
                }
                phase_ = Phase::Result;
                videoPressed_ = false;
                videoRefused_ = false;
                balanceAtResult_ = save->TotalCoin;
                if (engine::Button* next = controlCalling(world, Control::NoThanks); next && !settings_.watchVideo)
                    pressAfterReaction(next, now);
                return;
            }
            if (settings_.replayPresses && current_.powerUpPressed.empty())
                notePowerUp(world);
            else if (settings_.powerUps != PowerUps::None && current_.powerUpPressed.empty())
                usePowerUp(world, now);
            drive(world);
            return;
        case Phase::Result:
            if (settings_.watchVideo && answerWithVideo(world, *save)) return;
            if (hub->currentMenuName != game::MenuNames::GAME_OVER || controlCalling(world, Control::Start)) {
                resultTaken();  // the result screen has gone without the bot's answer
                return;
            }
            if (engine::Button* next = controlCalling(world, Control::NoThanks)) {
                pressAfterReaction(next, now);
                if (!seenFor_) resultTaken();
            }
            return;
    }
}

// The result with a video: press WATCH VIDEO once, then wait for the payout to set up the next
// race. True while the video path is being followed; false hands the result to "No thanks"
// (no video button, the no-video notice came up and was closed, or the video never paid).
bool AutoplayBot::answerWithVideo(engine::World& world, game::PlayerDataSerializeable& save) {
    const double realNow = world.time().realTime();
    if (!videoPressed_) {
        engine::Button* watch = controlCalling(world, Control::WatchVideo);
        if (!watch) return false;
        pressAfterReaction(watch, world.time().gameTime());
        if (!seenFor_) {
            videoPressed_ = true;
            videoPressedAt_ = realNow;
        }
        return true;
    }
    if (controlCalling(world, Control::Start)) {  // paid: the next race is set up
        phase_ = Phase::Continued;
        current_.number = settings_.firstRaceNumber + races_++;
        current_.videoPayout = save.TotalCoin - balanceAtResult_;
        reportPending_ = true;
        return true;
    }
    game::HudMenuManager* hud = game::HudMenuManager::Instance.get();
    if (hud && hud->noVideoPopup && hud->noVideoPopup->activeInHierarchy()) {
        // The notice holds the screen: OK closes it, then "No thanks" takes the plain payout.
        if (engine::Button* ok = controlCalling(world, Control::CloseNoVideo)) pressAfterReaction(ok, realNow);
        videoRefused_ = true;
        return true;
    }
    return !videoRefused_ && realNow - videoPressedAt_ < kVideoPatienceSeconds;
}

// The building stands in the drawn camera's picture, in front of it and near enough to make out.
bool AutoplayBot::buildingInView(engine::World& world) const {
    constexpr float kSightDistance = 90;
    game::BuildingCollapse* building = game::BuildingCollapse::Instance.get();
    engine::Camera* camera = engine::Camera::main(world);
    if (!building || !camera) return false;
    const float aspect = settings_.screenSize.x / settings_.screenSize.y;
    const engine::Vector3 at = camera->worldToViewportPoint(building->transform().position(), aspect);
    return at.z > 0 && at.z < kSightDistance && at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1;
}

// Presses the chosen power-up's control (the race-screen button that shows its scene) once the
// building has been in view for the bot's reaction time.
void AutoplayBot::usePowerUp(engine::World& world, double now) {
    static const char* const kScenes[] = {"Tornado", "Lightning", "Gorilla"};
    if (!buildingInView(world)) {
        buildingSeenAt_ = -1;
        return;
    }
    if (buildingSeenAt_ < 0) buildingSeenAt_ = now;
    if (now - buildingSeenAt_ < settings_.reactionSeconds) return;
    int choice = 0;
    switch (settings_.powerUps) {
        case PowerUps::Tornado: choice = 0; break;
        case PowerUps::Lightning: choice = 1; break;
        case PowerUps::Gorilla: choice = 2; break;
        default: choice = powerUpTurn_++ % 3; break;
    }
    for (engine::Button* button : world.findObjectsOfType<engine::Button>()) {
        if (!button->interactable || !button->isActiveAndEnabled()) continue;
        for (const auto& binding : button->onClick) {
            engine::GameObject* target = binding.target.get();
            if (binding.operation != "Show" || !target || target->name() != kScenes[choice]) continue;
            press(*button);
            current_.powerUpPressed = kScenes[choice];
            return;
        }
    }
}

// A passenger's power-up: the one whose control the replay presses.
void AutoplayBot::notePowerUp(engine::World& world) {
    static const char* const kScenes[] = {"Tornado", "Lightning", "Gorilla"};
    for (engine::Button* button : world.findObjectsOfType<engine::Button>()) {
        if (!button->interactable || !button->isActiveAndEnabled()) continue;
        for (const auto& binding : button->onClick) {
            engine::GameObject* target = binding.target.get();
            if (binding.operation != "Show" || !target) continue;
            for (const char* scene : kScenes)
                if (target->name() == scene && settings_.replayPresses(*button)) {
                    current_.powerUpPressed = scene;
                    return;
                }
        }
    }
}

namespace {
// "Tank at 208.9 of 480.0 on rubble, speed 150, driving", measured along the racer's lane.
template <class Racer>
std::string standingOf(const Racer* racer, const game::TrackLayout* layout, int lane) {
    if (!racer) return "none";
    const auto& placed = layout ? layout->lane(lane) : std::vector<game::TrackLayout::PlacedSection>{};
    const engine::Vector3 at = racer->transform().position();
    const float along = layout ? at.z - layout->transform().position().z : at.z;
    const auto* section = layout ? layout->sectionAt(lane, at) : nullptr;
    char line[200];
    std::snprintf(line, sizeof line, "%s at %.1f of %.1f %s%s, height %.2f, speed %.0f, %s",
                  engine::EnumNames<game::VehicleType>::names()[static_cast<size_t>(racer->VehicleType)].c_str(),
                  along, placed.empty() ? 0.0f : placed.back().endZ, section ? "on " : "off the track",
                  section ? game::sectionKindName(section->kind) : "", at.y, racer->speed,
                  !racer->Ismove ? "stopped" : racer->Falldawn ? "falling" : "driving");
    return line;
}
}  // namespace

std::string AutoplayBot::standings() const {
    static const char* const kPhases[] = {"waiting for the start control", "racing", "at the result",
                                          "waiting for the next race"};
    auto* catalogue = game::LevelsManager::instance.get();
    const game::TrackLayout* layout = catalogue ? catalogue->currentTrackLayout() : nullptr;
    std::string text = std::string(kPhases[static_cast<size_t>(phase_)]) + " (level " +
                       std::to_string(catalogue ? catalogue->loadedLevelNumber() : 0) + ")";
    text += "; player " + standingOf(game::MConstants::CurrentSelectedPlayer.get(), layout, game::kPlayerLane);
    text += "; lane 1 " + standingOf(game::MConstants::Ai1.get(), layout, game::kLane1);
    text += "; lane 2 " + standingOf(game::MConstants::Ai2.get(), layout, game::kLane2);
    return text;
}

void AutoplayBot::drive(engine::World& world) {
    game::PlayerController* player = game::MConstants::CurrentSelectedPlayer.get();
    game::FormButtons* buttons = game::FormButtons::Instance.get();
    if (!player || !buttons) return;
    const double now = world.time().gameTime();
    if (!stopped_ && !player->Ismove) {
        stopped_ = true;
        current_.raceSeconds = now - startPressedAt_;
    }
    if (settings_.replayPresses) return;  // the replay changes forms
    auto* catalogue = game::LevelsManager::instance.get();
    game::TrackLayout* layout = catalogue ? catalogue->currentTrackLayout() : nullptr;
    if (!layout) return;
    const auto* section = layout->sectionAt(game::kPlayerLane, player->transform().position());
    if (!section || section->suits(player->VehicleType)) {
        seenFor_ = nullptr;
        return;
    }
    engine::Button* button = buttons->buttonFor(game::formOfKind(section->kind));
    if (!button || !button->interactable || !button->isActiveAndEnabled()) return;
    // The reaction runs from the moment the racer reached this section.
    if (seenFor_ != section) {
        seenFor_ = section;
        seenAt_ = now;
    }
    if (now - seenAt_ >= settings_.reactionSeconds) press(*button);
}

}  // namespace app
