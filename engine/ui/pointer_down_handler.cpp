#include "engine/ui/pointer_down_handler.h"

namespace engine {}  // namespace engine
