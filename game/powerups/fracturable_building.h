// Builds a fracturable building from its sizes when it is first switched on: `floors` floors,
// each a layer of piecesAcross x piecesDeep pieces of pieceSize with pieceGap between them, and
// each floor an AdjacantManager whose trigger volume holds its layer and whose upper neighbour is
// the floor above. The pieces are FractureControoler bodies (kinematic, trigger colliders), made
// as children of their floor. Floors and pieces stand on the standing-building layer, so the
// tower costs the physics nothing until something comes near or a piece breaks. The collapse
// controller on the same object gets the floors, and its crusher is sized to the building.
//
// The building's origin is the middle of its ground floor's base. A designer describes a
// building in a template (templates/buildings/*.json) and a level file says where it stands.
#pragma once

#include <vector>

#include "engine/core/reflection.h"
#include "engine/render/material.h"

namespace game {

class FracturableBuilding : public engine::Component {
public:
    int floors = 3;
    int piecesAcross = 3;
    int piecesDeep = 3;
    engine::Vector3 pieceSize{1, 1, 1};
    float pieceGap = 0.1f;
    float pieceMass = 1;
    float percentToDestroyUpper = 70;
    // Floor f's pieces wear material f modulo the list's length.
    std::vector<engine::MaterialPtr> floorMaterials;

    void awake() override;

    int pieceCount() const { return floors * piecesAcross * piecesDeep; }
    // Width (x), height (y) and depth (z) of the whole building.
    engine::Vector3 extent() const;

    static void reflect(engine::TypeBuilder<FracturableBuilding>& type);

private:
    bool built_ = false;
};

}  // namespace game
