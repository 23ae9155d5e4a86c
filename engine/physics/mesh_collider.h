#pragma once

#include "engine/physics/box_collider.h"

namespace engine {

// Stands in for a mesh by the box of its bounds; `size` is that box (centred on `center`).
class MeshCollider : public BoxCollider {
public:
    static void reflect(TypeBuilder<MeshCollider>& type);
};

}  // namespace engine
