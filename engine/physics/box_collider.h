/*
 * A collider that adds a box size, 1 on each axis by default, to what Collider provides.
 */
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void setSize(Vector3 size);
    ShapeDescription shape() const override;
    static void reflect(TypeBuilder<BoxCollider>& type);

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
