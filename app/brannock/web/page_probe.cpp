// What a test of the page reads of the game, as a person would see it: the controls that can be
// pressed now (the operation their press calls, their rectangle in the page's CSS pixels), the
// form buttons, and the player's form, motion and place. Read-only: presses go through the page's own
// touch and mouse events.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "game/race/form_buttons.h"
#include "game/race/game_manager.h"
#include "game/race/m_constants.h"
#include "game/race/player_controller.h"

namespace {
nlohmann::json rectOf(const engine::GameObject& object, engine::Vector2 screen) {
    engine::ScreenRect rect = engine::layoutOf(object, screen).rect;
    return {
        {"x", rect.min.x}, {"y", rect.min.y}, {"width", rect.max.x - rect.min.x}, {"height", rect.max.y - rect.min.y}};
}

bool pressable(const engine::Button* button) { return button && button->interactable && button->isActiveAndEnabled(); }
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* brannock_page_state() {
    static std::string text;
    nlohmann::json state = nlohmann::json::object();
    game::GameManager* hub = game::GameManager::Instance.get();
    if (!hub) {
        text = state.dump();
        return text.c_str();
    }
    double width = 1, height = 1;
    emscripten_get_element_css_size("#canvas", &width, &height);
    engine::Vector2 screen{static_cast<float>(width), static_cast<float>(height)};
    const auto& formNames = engine::EnumNames<game::VehicleType>::names();

    nlohmann::json controls = nlohmann::json::array();
    for (engine::Button* button : hub->world().findObjectsOfType<engine::Button>(true)) {
        if (!pressable(button) || button->onClick.empty()) continue;
        controls.push_back(
            {{"operation", button->onClick.front().operation}, {"rect", rectOf(button->gameObject(), screen)}});
    }
    // Switches too, by the operation their change calls, with whether they are on.
    for (engine::Toggle* toggle : hub->world().findObjectsOfType<engine::Toggle>(true)) {
        if (!toggle->isActiveAndEnabled() || toggle->onValueChanged.empty()) continue;
        controls.push_back({{"operation", toggle->onValueChanged.front().operation},
                            {"rect", rectOf(toggle->gameObject(), screen)},
                            {"on", toggle->isOn()}});
    }
    state["controls"] = controls;

    nlohmann::json forms = nlohmann::json::array();
    const game::FormButtons* buttons = game::FormButtons::Instance.get();
    for (size_t i = 0; buttons && i < buttons->gameplaybtn.size(); ++i) {
        engine::Button* button = buttons->gameplaybtn[i].get();
        if (!pressable(button) || i + 1 >= formNames.size()) continue;
        forms.push_back({{"form", formNames[i + 1]}, {"rect", rectOf(button->gameObject(), screen)}});
    }
    state["formButtons"] = forms;

    if (game::PlayerController* player = game::MConstants::CurrentSelectedPlayer.get()) {
        auto form = static_cast<size_t>(player->VehicleType);
        const engine::Vector3 at = player->transform().position();
        state["player"] = {{"form", form < formNames.size() ? formNames[form] : std::to_string(form)},
                           {"moving", player->Ismove},
                           {"position", {at.x, at.y, at.z}}};
    }
    text = state.dump();
    return text.c_str();
}
