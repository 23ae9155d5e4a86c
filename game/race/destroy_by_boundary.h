// A clean-up volume: when a collider tagged "Boundary" leaves this object's trigger, the object
// is destroyed. (Our physics is three-dimensional; the flat volumes of a 2D layout are thin boxes.)
#pragma once

#include "engine/core/reflection.h"

namespace game {

class DestroyByBoundary : public engine::Component {
public:
    void onTriggerExit(engine::Collider& other) override;

    static void reflect(engine::TypeBuilder<DestroyByBoundary>& type);
};

}  // namespace game
