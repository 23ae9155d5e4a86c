// Registers the component types of the render model with the type registry. The host calls it once
// at start-up, before it loads a scene (see docs/architecture.md, "Registering components").
#pragma once

#include "engine/core/reflection.h"

namespace engine {

void registerRenderComponents(engine::TypeRegistry& types);

}  // namespace engine
