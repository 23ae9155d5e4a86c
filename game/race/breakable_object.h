// An obstacle of loose pieces that stand fixed until a racer in one of the listed forms drives
// into its trigger: then the pieces are blown apart, retired as debris 1 s later (debris.h) and
// switched off 3 s after that. As a fire hurdle it also slows every racer but the fire engine
// passing through above 200, and a racer in a listed form puts the fire out. An obstacle with
// standing pieces and no racer form listed would hold every racer in its lane for good: it is
// refused when it loads.
#pragma once

#include <vector>

#include "engine/core/reflection.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/race/debris.h"
#include "game/race/vehicle_type.h"

namespace game {

class BreakableObject : public engine::Component {
public:
    std::vector<VehicleType> Objectype;
    std::vector<engine::Handle<engine::Rigidbody>> Rb_objects;
    bool IsFirehardles = false;

    void onFieldsLoaded() override;
    void start() override;
    void onTriggerEnter(engine::Collider& other) override;
    void changelayer();
    void Disable();

    bool broken() const { return broken_; }

    static void reflect(engine::TypeBuilder<BreakableObject>& type);

private:
    bool lists(VehicleType form) const;
    void burn(VehicleType form, float& speed, bool isPlayer);
    void breakApart(engine::Vector3 forward);

    bool broken_ = false;
};

}  // namespace game
