#pragma once

#include "engine/physics/collider.h"

namespace engine {

// Stands in for a mesh by the box of its bounds; `size` is that box (centred on `center`).
class MeshCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void setSize(Vector3 size);
    ShapeDescription shape() const override;
    static void reflect(TypeBuilder<MeshCollider>& type);

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
