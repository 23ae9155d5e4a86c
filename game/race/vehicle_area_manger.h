// A section of track: which forms belong on it, and the trigger that changes a rival arriving
// in the wrong form (after the level's difficulty delay) and slows a player riding onto a bike
// track in any form but the bike.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/physics/box_collider.h"
#include "game/race/vehicle_type.h"

namespace game {

class PlayerController;

// The forms of a section, held by reference: a section that hands its list to the previous one
// shares the same list from then on.
struct VehicleTypeList {
    std::shared_ptr<std::vector<VehicleType>> items = std::make_shared<std::vector<VehicleType>>();

    VehicleTypeList() = default;
    VehicleTypeList(std::initializer_list<VehicleType> forms)
        : items(std::make_shared<std::vector<VehicleType>>(forms)) {}
    const std::vector<VehicleType>& get() const { return *items; }
};

class VehicleArea_Manger : public engine::Component {
public:
    VehicleTypeList AreaType;
    VehicleType AiTransformTo = VehicleType::Defualt;
    float TransformatinTime = 0;
    bool IsbikeTrack = false;
    bool isSnowTrack = false;
    engine::Handle<VehicleArea_Manger> PreviousTrack;

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Hands this section's list of forms to the previous section, if there is one.
    void sharePreviousTrack();
    engine::BoxCollider* triggerCollider() const { return trigger_.get(); }

    static void reflect(engine::TypeBuilder<VehicleArea_Manger>& type);

private:
    engine::Routine aiFormChange(float delay, engine::Handle<engine::GameObject> rival, int lane);
    engine::Routine bikeTrackSlowDown(engine::Handle<PlayerController> player);

    int rivalFormIndex_ = 0;
    engine::Handle<engine::BoxCollider> trigger_;
    std::vector<engine::Handle<engine::BoxCollider>> colliders_;
};

}  // namespace game

template <>
struct engine::FieldCodec<game::VehicleTypeList> {
    static void read(const Json& v, game::VehicleTypeList& out, ReadContext& c) {
        out.items = std::make_shared<std::vector<game::VehicleType>>();
        FieldCodec<std::vector<game::VehicleType>>::read(v, *out.items, c);
    }
    static Json write(const game::VehicleTypeList& v, WriteContext& c) {
        return FieldCodec<std::vector<game::VehicleType>>::write(*v.items, c);
    }
};
