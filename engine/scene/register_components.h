// Registers the component types of the scene library (object pools) with the type registry. The host calls it once
// at start-up, before it loads a scene (see docs/architecture.md, "Registering components").
#pragma once

#include "engine/core/reflection.h"

namespace engine {

void registerSceneComponents(engine::TypeRegistry& types);

}  // namespace engine
