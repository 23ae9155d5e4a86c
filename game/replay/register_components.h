// Registers the replay library's component types (the ghost racer) with the type registry. The
// host calls it once at start-up, before it loads a scene (see docs/architecture.md).
#pragma once

#include "engine/core/reflection.h"

namespace game {

void registerReplayComponents(engine::TypeRegistry& types);

}  // namespace game
