// The race screen's form buttons, one per form in VehicleType order, and which of them is the
// current form's: enlarged and not pressable. A level shows the buttons its track needs, the
// track and the HUD's form warning find the button of a form, and a press marks its button
// current (Resetbtn, wired in the scene after the hub's Transformation). It sits on the hub's
// object in the race scene and is reached through Instance, so its readers need not know the hub.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "game/race/vehicle_type.h"

namespace game {

class FormButtons : public engine::Component {
public:
    std::vector<engine::Handle<engine::Button>> gameplaybtn;
    static inline engine::Handle<FormButtons> Instance;

    void awake() override;

    // The button of `form`, or nullptr when the list has none.
    engine::Button* buttonFor(VehicleType form) const;
    // Marks `current` as the current form's button; every other one is pressable at its own size.
    void Resetbtn(engine::Button* current);
    // A level's first frame: only `levelButtons` are shown, and the car's is current.
    void showForLevel(const std::vector<engine::Handle<engine::Button>>& levelButtons);
    void hideAll();
    // A tutorial stop: no button is pressable until the one it points at is pressed.
    void holdAll();

    static void reflect(engine::TypeBuilder<FormButtons>& type);
};

}  // namespace game
