// Registers the demonstration scene's component types (spinner, beacon, greeter).
#pragma once

#include "engine/core/reflection.h"

namespace app {

void registerDemoComponents(engine::TypeRegistry& types);

}  // namespace app
