/*
 * Enters the physics components in the given type registry, each under its class name as text. The
 * order is alphabetical, so a derived type such as BoxCollider is added before its base Collider.
 */
#include "engine/physics/register_components.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void registerPhysicsComponents(engine::TypeRegistry& types) {
    types.add<BoxCollider>("BoxCollider");
    types.add<CapsuleCollider>("CapsuleCollider");
    types.add<CharacterController>("CharacterController");
    types.add<Collider>("Collider");
    types.add<MeshCollider>("MeshCollider");
    types.add<Rigidbody>("Rigidbody");
    types.add<SphereCollider>("SphereCollider");
}

}  // namespace engine
