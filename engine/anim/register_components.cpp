#include "engine/anim/register_components.h"

#include "engine/anim/animator.h"

namespace engine {

void registerAnimComponents(engine::TypeRegistry& types) { types.add<Animator>("Animator"); }

}  // namespace engine
