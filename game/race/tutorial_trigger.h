// A tutorial stop in front of a section: a player arriving in another form than the one ahead
// freezes time, and the pointed form button waits for the tap. From level 16 on the button is
// simply shown.
#pragma once

#include <string>

#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "game/race/vehicle_type.h"

namespace game {

class TutorialTrigger : public engine::Component {
public:
    engine::Handle<engine::Button> TutorialBtn;
    VehicleType vehicleType = VehicleType::Defualt;
    std::string tutorial;
    std::string Hint;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void ActiveTutorialBtn();

    static void reflect(engine::TypeBuilder<TutorialTrigger>& type);
};

}  // namespace game
