/*
 * Makes ObjectPool known to the given registry under the name "ObjectPool".
 */
#include "engine/scene/register_components.h"

#include "engine/scene/object_pool.h"

namespace engine {

void registerSceneComponents(engine::TypeRegistry& types) { types.add<ObjectPool>("ObjectPool"); }

}  // namespace engine
