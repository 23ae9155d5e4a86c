/*
 * Adds this folder's components to the type registry under their names.
 */
#include "engine/anim/register_components.h"

#include "engine/anim/animator.h"
#include "engine/anim/puff_cloud.h"

namespace engine {

void registerAnimComponents(engine::TypeRegistry& types) {
    types.add<Animator>("Animator");
    types.add<PuffCloud>("PuffCloud");
}

}  // namespace engine
