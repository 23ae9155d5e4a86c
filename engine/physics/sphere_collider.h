/*
 * A collider defined by a single radius, which shape() reports as a sphere description before the
 * object's scale is applied.
 */
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    ShapeDescription shape() const override;
    static void reflect(TypeBuilder<SphereCollider>& type);

private:
    float radius_ = 0.5f;
};

}  // namespace engine
