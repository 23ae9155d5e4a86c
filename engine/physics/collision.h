// What a contact callback learns about the other side of a solid contact.
#pragma once

#include <span>

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;       // world position, between the two surfaces
    Vector3 normal;      // unit, pointing from the other collider towards the receiving one
    float separation{};  // negative while the two overlap
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;    // its body, or nullptr for a static collider
    // Empty for an exit. Valid only during the callback.
    std::span<const ContactPoint> contacts;
    // The other side's velocity minus the receiver's, both as they were before the step.
    Vector3 relativeVelocity;
};

}  // namespace engine
