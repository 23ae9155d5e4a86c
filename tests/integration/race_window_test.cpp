// The race scene in the window, played through SDL events as a person at the desktop would: a
// click that lands on a dialog's backdrop leaves the menu below it alone, and the whole loop
// (menu, race, result, next level, store, dialogs, exit) goes by the keyboard alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "app/brannock/component_libraries.h"
#include "engine/anim/animator.h"
#include "engine/core/frame_system.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_rect.h"
#include "engine/window/window_host.h"
#include "game/levels/level_layout.h"
#include "game/levels/levels_manager.h"
#include "game/levels/track_layout.h"
#include "game/race/form_buttons.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"
#include "game/race/vehicle_area_manger.h"
#include "game/race/vehicle_type.h"
#include "game/shared/menu_names.h"
#include "tests/engine/window/virtual_display.h"
#include "tests/engine/window/window_capture.h"
#include "tests/integration/race_scene_world.h"

namespace {

using integration::child;
using integration::RaceSceneWorld;

[[maybe_unused]] const bool kComponentsRegistered = (app::registerAllComponents(), true);

constexpr int kWidth = 270, kHeight = 480;
constexpr engine::Vector2 kWindow{kWidth, kHeight};

void pushKey(SDL_Keycode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = code;
        SDL_PushEvent(&event);
    }
}

void pushClick(engine::Vector2 at) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = static_cast<Sint32>(at.x);
        event.button.y = static_cast<Sint32>(at.y);
        SDL_PushEvent(&event);
    }
}

// Whether the racer's form may cross the section at full speed.
bool suits(game::VehicleType form, const game::TrackLayout::PlacedSection& section) {
    if (!section.area) return form == game::formOfKind(section.kind);
    for (game::VehicleType f : section.area->AreaType.get())
        if (f == form || f == game::VehicleType::Defualt) return true;
    return false;
}

bool shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

engine::Vector2 centreOf(const engine::GameObject& object) { return engine::layoutOf(object, kWindow).rect.center(); }

// A person at the window: one step at a time, it waits until the screen shows what the step
// looks for, then sends the step's input. While a race runs it presses the digit of the form the
// racer's section wants (or a tutorial stop points at), as shown on the form buttons. It ends the run once the steps are done
// or two and a half minutes of wall time has passed.
class WindowPlayer final : public engine::FrameSystem {
public:
    struct Step {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> act;
    };
    std::vector<Step> steps;
    std::vector<std::string> done;
    bool driving = false;

    void input(engine::World& world) override {
        if (started_.time_since_epoch().count() == 0) started_ = std::chrono::steady_clock::now();
        if (std::chrono::steady_clock::now() - started_ > std::chrono::seconds(150)) return world.quit();
        if (driving) drive(world);
        if (done.size() == steps.size()) return world.quit();
        const Step& step = steps[done.size()];
        if (!step.ready()) return;
        step.act();
        done.push_back(step.name);
    }

private:
    void drive(engine::World& world) {
        game::PlayerController* player = game::MConstants::CurrentSelectedPlayer.get();
        game::GameManager* hub = game::GameManager::Instance.get();
        game::FormButtons* buttons = game::FormButtons::Instance.get();
        auto* catalogue = game::LevelsManager::instance.get();
        game::Level* level = catalogue ? catalogue->currentLevel() : nullptr;
        auto* layout = level ? level->gameObject().getComponent<game::TrackLayout>() : nullptr;
        if (!player || !hub || !layout || !hub->raceStarted() || hub->raceDecided()) return;
        const double now = world.time().realTime();
        if (now - pressedAt_ < 0.5) return;
        // A tutorial stop points at the button to press; otherwise the section says.
        const engine::GameObject* wanted = nullptr;
        engine::Button* pointed = hub->TutorialBtn.get();
        auto* highlight = pointed ? pointed->gameObject().getComponent<engine::Animator>() : nullptr;
        if (highlight && highlight->enabled() && pointed->interactable && pointed->isActiveAndEnabled()) {
            wanted = &pointed->gameObject();
        } else {
            const auto* section = layout->sectionAt(game::kPlayerLane, player->transform().position());
            if (!section || suits(player->VehicleType, *section)) return;
            if (engine::Button* button = buttons ? buttons->buttonFor(game::formOfKind(section->kind)) : nullptr)
                wanted = &button->gameObject();
        }
        if (!wanted) return;
        // The digit is the wanted button's place among the buttons shown, left to right.
        int digit = 0, place = 0;
        for (const engine::Transform* button : wanted->transform().parent()->children()) {
            if (!button->gameObject().activeInHierarchy()) continue;
            ++place;
            if (&button->gameObject() == wanted) digit = place;
        }
        if (digit == 0) return;
        pushKey(SDLK_0 + digit);
        pressedAt_ = now;
    }

    std::chrono::steady_clock::time_point started_{};
    double pressedAt_ = -1;
};

class RaceWindow : public RaceSceneWorld {
protected:
    void SetUp() override {
        const std::string& problem = engine::testing::virtualDisplayProblem();
        if (problem.rfind("Xvfb is not installed", 0) == 0) GTEST_SKIP() << problem;
        ASSERT_EQ(problem, "");
        RaceSceneWorld::SetUp();
    }
    engine::GameObject* raceScreen() { return hub().menusList[0].get(); }
    engine::GameObject* start() { return child(raceScreen(), {"InstructionPanel", "StartButton"}); }
    bool menuWaits() { return shown(start()) && !shown(hub().loading.get()); }
};

// A click on the how-to-play control opens its dialog; a click where START lies under the
// dialog's dimmed backdrop neither starts the race nor closes the dialog.
TEST_F(RaceWindow, AClickOnADialogsBackdropOverStartDoesNotStartTheRace) {
    WindowPlayer player;
    const engine::Vector2 startAt = centreOf(*start());
    player.steps = {
        {"open how to play", [&] { return menuWaits(); },
         [&] { pushClick(centreOf(*child(raceScreen(), {"MenuControls", "MenuRow", "HowToPlayButton"}))); }},
        {"click over START", [&] { return shown(hub().HowToplay.get()); }, [&] { pushClick(startAt); }},
        {"look at the screen", [] { return false; }, [] {}},
    };
    world_.addSystem(&player);
    auto shot = engine::testing::captureWindow(world_, kWidth, kHeight, 30);
    world_.removeSystem(&player);
    ASSERT_EQ(player.done.size(), 2u);
    EXPECT_TRUE(shown(hub().HowToplay.get())) << "the backdrop click closed the dialog";
    EXPECT_FALSE(hub().raceStarted()) << "the click reached START below the dialog";
    ASSERT_TRUE(shot);
    // START's green shows only dimmed through the backdrop.
    const size_t at =
        (static_cast<size_t>(startAt.y) * static_cast<size_t>(shot->width) + static_cast<size_t>(startAt.x)) * 4;
    EXPECT_LT(shot->rgba[at + 1], 0xCC / 2) << "START shows through the dialog at full strength";
}

// Menu, a race won with the digit keys, the result left with Escape (the back action takes the
// plain payout), the next level, the store and its offer, how-to-play, the settings, the second
// race and the exit: every step by a key.
TEST_F(RaceWindow, TheWholeLoopPlaysWithTheKeyboardAlone) {
    using S = game::SubMenuNames;
    WindowPlayer player;
    auto subMenu = [&](S which) { return hub().subMenuVisible() && hub().currentSubMenu == which; };
    auto noThanks = [&]() -> engine::GameObject* { return child(hub().gameOverMenu.get(), {"NoThanks"}); };
    double resultAt = -1;
    int balanceAtResult = -1;
    player.steps = {
        {"Enter starts the race", [&] { return menuWaits(); },
         [&] {
             pushKey(SDLK_RETURN);
             player.driving = true;
         }},
        {"the race is won", [&] { return hub().raceDecided() && game::MConstants::isPlayerWin; }, [] {}},
        {"Escape leaves the result with its payout",
         [&] {
             if (!shown(noThanks())) return false;
             if (resultAt < 0) resultAt = world_.time().realTime();
             return world_.time().realTime() - resultAt > 1.5;
         },
         [&] {
             balanceAtResult = record().TotalCoin;
             pushKey(SDLK_ESCAPE);
             player.driving = false;
         }},
        {"S opens the store on level 2",
         [&] { return menuWaits() && game::MConstants::CurrentLevelNumber == 2 && !hub().subMenuVisible(); },
         [&] { pushKey(SDLK_s); }},
        {"1 picks the tornado offer", [&] { return subMenu(S::STORE); }, [&] { pushKey(SDLK_1); }},
        {"Escape closes the offer", [&] { return subMenu(S::CONVERT_TO_TORNADO); }, [&] { pushKey(SDLK_ESCAPE); }},
        {"H shows how to play", [&] { return !hub().subMenuVisible(); }, [&] { pushKey(SDLK_h); }},
        {"Enter closes how to play", [&] { return shown(hub().HowToplay.get()); }, [&] { pushKey(SDLK_RETURN); }},
        {"Escape opens the settings", [&] { return !shown(hub().HowToplay.get()); }, [&] { pushKey(SDLK_ESCAPE); }},
        {"Escape closes the settings", [&] { return subMenu(S::SETTING); }, [&] { pushKey(SDLK_ESCAPE); }},
        {"Space starts the next race", [&] { return menuWaits() && !hub().subMenuVisible(); },
         [&] { pushKey(SDLK_SPACE); }},
        {"Q exits", [&] { return hub().raceStarted(); }, [&] { pushKey(SDLK_q); }},
        {"the window closes", [] { return false; }, [] {}},
    };
    world_.addSystem(&player);
    engine::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    EXPECT_EQ(engine::runWindowed(world_, options), 0);
    world_.removeSystem(&player);
    std::vector<std::string> expected;
    for (const auto& step : player.steps) expected.push_back(step.name);
    expected.pop_back();
    EXPECT_EQ(player.done, expected);
    EXPECT_EQ(record().UnlimitedLevel, 2);
    EXPECT_EQ(record().TotalCoin, balanceAtResult + 100) << "Escape on the result pays what \"No thanks\" pays";
}

}  // namespace
