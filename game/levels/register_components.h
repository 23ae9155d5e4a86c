// Registers the component types of the level catalogue and levels with the type registry. The host calls it once
// at start-up, before it loads a scene (see docs/architecture.md, "Registering components").
#pragma once

#include "engine/core/reflection.h"

namespace game {

void registerLevelComponents(engine::TypeRegistry& types);

}  // namespace game
