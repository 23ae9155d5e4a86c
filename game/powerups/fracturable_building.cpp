/*
 * Generates a grid of breakable pieces, one floor at a time from the ground up, when the object
 * wakes. Each floor gets a trigger volume and a manager, is linked to the floor below and is
 * handed to the collapse controller before its pieces are made and joined to it. Sizes and
 * positions come from extent() and the piece pitch, so the grid is centred on the origin in x and
 * z and rises from y = 0.
 */
#include "game/powerups/fracturable_building.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "game/powerups/adjacant_manager.h"
#include "game/powerups/colaps_controller.h"
#include "game/powerups/fracture_controoler.h"
#include "game/race/physics_layers.h"

namespace game {
namespace {
// A floor's volume is this share of a piece's height, centred on its layer, so that it overlaps
// its own pieces and none of the floors above or below.
constexpr float kFloorVolumeShare = 0.5f;
}  // namespace

void FracturableBuilding::reflect(engine::TypeBuilder<FracturableBuilding>& type) {
    type.field("floors", &FracturableBuilding::floors)
        .field("piecesAcross", &FracturableBuilding::piecesAcross)
        .field("piecesDeep", &FracturableBuilding::piecesDeep)
        .field("pieceSize", &FracturableBuilding::pieceSize)
        .field("pieceGap", &FracturableBuilding::pieceGap)
        .field("pieceMass", &FracturableBuilding::pieceMass)
        .field("percentToDestroyUpper", &FracturableBuilding::percentToDestroyUpper)
        .field("floorMaterials", &FracturableBuilding::floorMaterials);
}

engine::Vector3 FracturableBuilding::extent() const {
    // Gaps lie only between pieces: three pieces of size 1 with a gap of 0.1 span 3.2. The max
    // keeps a count of 0 from adding a negative gap.
    auto span = [&](int count, float size) { return count * size + std::max(count - 1, 0) * pieceGap; };
    return {span(piecesAcross, pieceSize.x), span(floors, pieceSize.y), span(piecesDeep, pieceSize.z)};
}

void FracturableBuilding::awake() {
    // A second awake would otherwise build another set of floors and pieces over the first.
    if (built_) return;
    built_ = true;
    engine::World& w = world();
    const engine::Vector3 size = extent();
    const float pitchX = pieceSize.x + pieceGap, pitchY = pieceSize.y + pieceGap, pitchZ = pieceSize.z + pieceGap;
    ColapsController* collapse = gameObject().getComponent<ColapsController>();
    AdjacantManager* below = nullptr;
    for (int f = 0; f < floors; ++f) {
        // The layer's middle height: with size 1 and gap 0.1, floor index 1 sits at 1.6. Its
        // pieces reach from 1.1 to 2.1 and its half-height volume from 1.35 to 1.85, clear of the
        // layer below, which ends at 1.0.
        const float y = f * pitchY + pieceSize.y / 2;
        engine::GameObject& floor = w.createObject("Floor" + std::to_string(f + 1), &gameObject());
        floor.setActive(false);
        floor.setLayer(kStandingBuildingLayer);
        floor.transform().setLocalPosition({0, y, 0});
        auto& volume = floor.addComponent<engine::BoxCollider>();
        volume.setTrigger(true);
        volume.setSize({size.x, pieceSize.y * kFloorVolumeShare, size.z});
        auto& manager = floor.addComponent<AdjacantManager>();
        manager.percentToDestroyUpper = percentToDestroyUpper;
        manager.checkUpper = true;
        // The link is made one pass late, when the upper floor exists; the top floor's
        // upperAdjasant stays empty, which ends the upward chain.
        if (below) below->upperAdjasant = &manager;
        below = &manager;
        if (collapse) collapse->adManager.emplace_back(&manager);
        floor.setActive(true);

        // The empty check also keeps the modulo from dividing by zero; without materials the
        // pieces get a null one.
        engine::MaterialPtr material =
            floorMaterials.empty() ? nullptr : floorMaterials[static_cast<size_t>(f) % floorMaterials.size()];
        for (int i = 0; i < piecesAcross; ++i)
            for (int k = 0; k < piecesDeep; ++k) {
                engine::GameObject& piece = w.createObject("Piece", &gameObject());
                piece.setActive(false);
                piece.setLayer(kStandingBuildingLayer);
                // The first piece's centre lies half a piece inside the building's edge: for three
                // across, x is -1.1, 0 and 1.1.
                piece.transform().setLocalPosition(
                    {-size.x / 2 + pieceSize.x / 2 + i * pitchX, y, -size.z / 2 + pieceSize.z / 2 + k * pitchZ});
                piece.transform().setLocalScale(pieceSize);
                piece.addComponent<engine::MeshRenderer>().sharedMaterial = material;
                auto& body = piece.addComponent<engine::Rigidbody>();
                body.setMass(pieceMass);
                body.setKinematic(true);
                piece.addComponent<engine::BoxCollider>().setTrigger(true);  // unit box, scaled
                // Joined before it is switched on, so the piece is already marked as added and
                // touching a floor volume later cannot move it to another floor.
                piece.addComponent<FractureControoler>().joinFloor(manager);
                piece.setActive(true);
            }
    }
    // The crusher takes in the whole building.
    if (engine::GameObject* crusher = collapse ? collapse->crusher.get() : nullptr) {
        crusher->transform().setLocalPosition({0, size.y / 2, 0});
        // One unit larger on each axis, so the box reaches half a unit past each face of the
        // building.
        if (auto* box = crusher->getComponent<engine::BoxCollider>()) box->setSize(size + engine::Vector3{1, 1, 1});
    }
}

}  // namespace game
