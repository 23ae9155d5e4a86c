// Registers the component types of the UI model with the type registry. The host calls it once
// at start-up, before it loads a scene (see docs/architecture.md, "Registering components").
#pragma once

#include "engine/core/reflection.h"

namespace engine {

void registerUiComponents(engine::TypeRegistry& types);

}  // namespace engine
