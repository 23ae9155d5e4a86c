// A clean-up volume: when this object and a collider tagged "Boundary" stop overlapping through a
// trigger (its own or the boundary's), the object is destroyed. A roadside walker carries it and
// its pavement's volume is the boundary (templates/hazards/walker.json). (Our physics is
// three-dimensional; the flat volumes of a 2D layout are thin boxes.)
#pragma once

#include "engine/core/reflection.h"

namespace game {

class DestroyByBoundary : public engine::Component {
public:
    void onTriggerExit(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<DestroyByBoundary>& type);
};

}  // namespace game
