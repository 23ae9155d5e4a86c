// Every component library the game executable can load from a scene file. Each library has one
// registration function; this is the one place that calls them, before the first scene loads.
// A new component library adds its call here (and its target to brannock_components).
#pragma once

#include "engine/core/reflection.h"

namespace app {

void registerAllComponents(engine::TypeRegistry& types = engine::TypeRegistry::instance());

}  // namespace app
