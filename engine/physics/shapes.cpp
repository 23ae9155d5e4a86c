// The concrete collider shapes and their registration.
#include <algorithm>
#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

namespace {
Vector3 absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Any axis other than 0 or 1 reads z, so callers keep the axis within 0 to 2.
float component(Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
}  // namespace

// Works on a copy, so fields that the kind does not use pass through unchanged. Signs are dropped
// from both the scale and the dimensions, so a mirrored object or a negative size still gives
// lengths of zero or more.
ShapeDescription ShapeDescription::scaled(Vector3 scale) const {
    Vector3 s = absolute(scale);
    ShapeDescription out = *this;
    switch (kind) {
        case ShapeKind::Box: out.halfExtents = Vector3::scale(absolute(halfExtents), s); break;
        // A sphere must stay round, so the largest factor wins: radius 0.5 under scale (1, 2, -3)
        // becomes 1.5.
        case ShapeKind::Sphere: out.radius = std::fabs(radius) * std::max({s.x, s.y, s.z}); break;
        case ShapeKind::Capsule: {
            // The section takes the larger of the two factors across the axis, and the height
            // takes the factor along it. Radius 0.5 and height 2 on the y axis under scale (2, 3,
            // 1) give radius 1 and height 6.
            float across = 0;
            for (int a = 0; a < 3; ++a)
                if (a != axis) across = std::max(across, component(s, a));
            out.radius = std::fabs(radius) * across;
            out.height = std::fabs(height) * component(s, axis);
            break;
        }
    }
    return out;
}

void BoxCollider::setSize(Vector3 size) {
    // The value is stored before the notice, so a shape() call made during shapeChanged() already
    // sees the new size. The other setters below keep the same order.
    size_ = size;
    shapeChanged();
}
ShapeDescription BoxCollider::shape() const {
    ShapeDescription d;
    d.kind = ShapeKind::Box;
    // size_ holds full edge lengths while the description wants half of each: a size of (2, 4, 6)
    // gives half extents of (1, 2, 3).
    d.halfExtents = size_ * 0.5f;
    return d;
}
void BoxCollider::reflect(TypeBuilder<BoxCollider>& type) {
    type.inherit<Collider>().field("size", &BoxCollider::size_);
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}
ShapeDescription SphereCollider::shape() const {
    ShapeDescription d;
    d.kind = ShapeKind::Sphere;
    d.radius = radius_;
    return d;
}
void SphereCollider::reflect(TypeBuilder<SphereCollider>& type) {
    type.inherit<Collider>().field("radius", &SphereCollider::radius_);
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}
void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}
void CapsuleCollider::setDirection(Direction direction) {
    direction_ = direction;
    shapeChanged();
}
ShapeDescription CapsuleCollider::shape() const {
    ShapeDescription d;
    d.kind = ShapeKind::Capsule;
    d.radius = radius_;
    d.height = height_;
    // The stored direction may hold a number outside the enum, so it is forced into the axis range
    // that scaled() expects: 7 becomes 2 and -1 becomes 0.
    d.axis = std::clamp(static_cast<int>(direction_), 0, 2);
    return d;
}
void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& type) {
    type.inherit<Collider>()
        .field("radius", &CapsuleCollider::radius_)
        .field("height", &CapsuleCollider::height_)
        .field("direction", &CapsuleCollider::direction_);
}

// Adds no field of its own; the size comes from BoxCollider and the rest from Collider, which
// BoxCollider inherits in turn.
void MeshCollider::reflect(TypeBuilder<MeshCollider>& type) { type.inherit<BoxCollider>(); }

}  // namespace engine
