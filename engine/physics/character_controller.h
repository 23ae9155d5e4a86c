// A capsule moved by displacements rather than by forces: each move sweeps through the world,
// stops `skinWidth` short of solid colliders and slides along what it meets. It counts as a
// kinematic body: it raises trigger events and pushes dynamic bodies, and passes through triggers.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

struct ControllerHits {
    bool below = false;  // touched ground no steeper than the slope limit
    bool sides = false;
    bool above = false;
};

class CharacterController : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width) { skinWidth_ = width < 0 ? 0 : width; }
    float slopeLimit() const { return slopeLimit_; }
    void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }

    // Moves by `displacement` (world units) with collisions; returns what the move touched.
    ControllerHits move(Vector3 displacement);
    // Whether the last move touched the ground.
    bool isGrounded() const { return lastHits_.below; }
    const ControllerHits& lastHits() const { return lastHits_; }

    ShapeDescription shape() const override;
    static void reflect(TypeBuilder<CharacterController>& type);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float skinWidth_ = 0.08f;
    float slopeLimit_ = 45.0f;
    ControllerHits lastHits_;
};

}  // namespace engine
