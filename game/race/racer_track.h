// How a racer, player or rival, meets the track: whether a section wants its form, the speed and
// animation a section in the wrong form gives it, and the aeroplane's climb and descent volumes
// (tagged "Isup" and "IsDwan"). The two roles differ only by the figures of their RacerRole.
#pragma once

#include "game/race/vehicle_type.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class VehicleArea_Manger;

struct RacerRole {
    bool admittedWhereAnyForm;  // a section listing Defualt admits this racer in every form
    // The crawl in a section that does not want the racer's form.
    float wrongFormPlane;
    float wrongFormBike;
    float wrongFormBoat;
    float wrongFormOther;
    float descentPerStep;  // how far an aeroplane sinks each physics step after a descent volume
};

inline constexpr RacerRole kPlayerRole{
    .admittedWhereAnyForm = true,
    .wrongFormPlane = 400,
    .wrongFormBike = 150,
    .wrongFormBoat = 80,
    .wrongFormOther = 150,
    .descentPerStep = 0.07f,
};
inline constexpr RacerRole kRivalRole{
    .admittedWhereAnyForm = false,
    .wrongFormPlane = 200,
    .wrongFormBike = 150,
    .wrongFormBoat = 150,
    .wrongFormOther = 150,
    .descentPerStep = 0.08f,
};

// Whether `section` wants `form`; a section that lists no form leaves the answer as it was.
bool sectionAdmits(const VehicleArea_Manger& section, VehicleType form, const RacerRole& role, bool admittedBefore);

float wrongFormSpeed(const RacerRole& role, VehicleType form);

// The animation state a section plays on a racer of `form`, or nullptr for none: in the wrong
// form a bike runs and a boat walks; in the right one a bike slides on a bike track and runs
// elsewhere, a boat runs.
const char* sectionAnimation(VehicleType form, const VehicleArea_Manger& section, bool admitted);

// Enters `volume` if it is a climb or descent volume: sets which of the two the aeroplane is
// doing; true when it starts a climb.
bool enterAirVolume(const engine::GameObject& volume, bool& climbing, bool& descending);

// One physics step of an aeroplane between its volumes: up to 3 above `baseHeight` while
// climbing, back down to it while descending.
void climbOrDescend(engine::Transform& body, bool climbing, bool descending, float baseHeight, const RacerRole& role);

}  // namespace game
