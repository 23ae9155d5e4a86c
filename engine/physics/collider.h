// Base of every collider. A collider belongs to the nearest body on its own object or above it;
// with no body anywhere it is static and follows its transform. A trigger makes no contacts,
// only trigger events.
#pragma once

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/physics/bounds.h"
#include "engine/physics/shape_description.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ColliderRecord;
struct ColliderAccess;
class PhysicsWorld;
}  // namespace detail

class Collider : public Component {
public:
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

    // The body this collider moves with, or nullptr while it is static or out of the world.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the collider (computed from its transform).
    Bounds bounds() const;
    // Local geometry, before the object's scale.
    virtual ShapeDescription shape() const = 0;
    // In the physics world now (enabled, active, and a physics system exists).
    bool inWorld() const { return record_ != nullptr; }

    static void reflect(TypeBuilder<Collider>& type);

    void onEnable() override;
    void onDisable() override;

protected:
    // Subclasses call this when their geometry changes at run time.
    void shapeChanged();

private:
    friend class detail::PhysicsWorld;
    friend struct detail::ColliderAccess;
    bool isTrigger_ = false;
    Vector3 center_{};
    detail::ColliderRecord* record_ = nullptr;
};

}  // namespace engine
