/*
 * Holds the track rules as plain functions: the caller passes in its role's figures and its own
 * flags, and stores what comes back.
 */
#include "game/race/racer_track.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/race/vehicle_area_manger.h"

namespace game {

namespace {
// Added per physics step and not scaled by time, so the full climb takes about 60 steps, or 1.2 s
// at 0.02 s each.
constexpr float kClimbPerStep = 0.05f;
constexpr float kClimbHeight = 3;
}  // namespace

bool sectionAdmits(const VehicleArea_Manger& section, VehicleType form, const RacerRole& role, bool admittedBefore) {
    const std::vector<VehicleType>& forms = section.AreaType.get();
    if (forms.empty()) return admittedBefore;
    for (VehicleType accepted : forms)
        if (accepted == form || (role.admittedWhereAnyForm && accepted == VehicleType::Defualt)) return true;
    return false;
}

float wrongFormSpeed(const RacerRole& role, VehicleType form) {
    switch (form) {
        case VehicleType::Airplan: return role.wrongFormPlane;
        case VehicleType::Bike: return role.wrongFormBike;
        case VehicleType::Boat: return role.wrongFormBoat;
        default: return role.wrongFormOther;
    }
}

const char* sectionAnimation(VehicleType form, const VehicleArea_Manger& section, bool admitted) {
    switch (form) {
        case VehicleType::Bike: return admitted && section.IsbikeTrack ? "Slide" : "Run";
        case VehicleType::Boat: return admitted ? "Run" : "Walk";
        default: return nullptr;
    }
}

bool enterAirVolume(const engine::GameObject& volume, bool& climbing, bool& descending) {
    if (volume.compareTag("Isup")) {
        climbing = true;
        descending = false;
        return true;
    }
    if (volume.compareTag("IsDwan")) {
        climbing = false;
        descending = true;
    }
    // Also reached after a descent volume: the flags have changed, but false tells the caller not
    // to record a new base height.
    return false;
}

void climbOrDescend(engine::Transform& body, bool climbing, bool descending, float baseHeight, const RacerRole& role) {
    engine::Vector3 at = body.position();
    if (climbing && at.y < baseHeight + kClimbHeight) body.setPosition({at.x, at.y + kClimbPerStep, at.z});
    // Read again, since the climb above may just have moved the body.
    at = body.position();
    // The height is tested before the move, so the last step can end slightly below the base, by
    // less than one descentPerStep.
    if (descending && at.y > baseHeight) body.setPosition({at.x, at.y - role.descentPerStep, at.z});
}

}  // namespace game
