#include "engine/ui/pointer_down_handler.h"

namespace engine {

BRANNOCK_COMPONENT(PointerDownHandler)

}  // namespace engine
