/*
 * Finds, marks and locks the race screen's form buttons, all through one list whose position is
 * the form's index. Resetbtn returns the whole list to its normal state and then marks one button,
 * while showForLevel and holdAll put the list into a level's first state and a tutorial stop's
 * state. List slots may be empty, and each pass copes with that.
 */
#include "game/race/form_buttons.h"

#include "game/shared/shown.h"

namespace game {
namespace {
constexpr float kCurrentScale = 1.2f;
}  // namespace

void FormButtons::reflect(engine::TypeBuilder<FormButtons>& type) {
    type.field("gameplaybtn", &FormButtons::gameplaybtn).operation("Resetbtn", &FormButtons::Resetbtn);
}

void FormButtons::awake() { Instance = this; }

engine::Button* FormButtons::buttonFor(VehicleType form) const {
    auto index = formIndex(form);
    if (!index || *index >= gameplaybtn.size()) return nullptr;
    return gameplaybtn[*index].get();
}

// The whole list is reset first because `current` is normally in it too, and the later lines must
// have the last word on its scale and pressability. Null leaves every button pressable and
// unmarked.
void FormButtons::Resetbtn(engine::Button* current) {
    for (auto& handle : gameplaybtn) {
        engine::Button* button = handle.get();
        if (!button) continue;
        button->interactable = true;
        if (engine::GameObject* marker = firstChild(button->gameObject())) marker->setActive(false);
        button->transform().setLocalScale({1, 1, 1});
    }
    if (!current) return;
    current->transform().setLocalScale({kCurrentScale, kCurrentScale, kCurrentScale});
    current->interactable = false;
}

void FormButtons::showForLevel(const std::vector<engine::Handle<engine::Button>>& levelButtons) {
    hideAll();
    for (auto& button : levelButtons) setShown(button.get(), true);
    // The race starts as a car; a list too short for the car's button leaves none marked.
    if (*formIndex(VehicleType::Car) < gameplaybtn.size()) Resetbtn(buttonFor(VehicleType::Car));
}

void FormButtons::hideAll() {
    for (auto& button : gameplaybtn) setShown(button.get(), false);
}

// The current button loses its enlargement here too, and none is exempt, so the button a tutorial
// points at has to be made pressable after this call. A later Resetbtn lifts the hold.
void FormButtons::holdAll() {
    for (auto& handle : gameplaybtn)
        if (engine::Button* button = handle.get()) {
            button->interactable = false;
            button->transform().setLocalScale({1, 1, 1});
        }
}

}  // namespace game
