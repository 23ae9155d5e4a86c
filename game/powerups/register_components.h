// Registers the component types of the destruction power-ups and the fracturable buildings with
// the type registry. The host calls it once at start-up, before it loads a scene (see
// docs/architecture.md, "Registering components").
#pragma once

#include "engine/core/reflection.h"

namespace game {

void registerPowerUpComponents(engine::TypeRegistry& types);

}  // namespace game
