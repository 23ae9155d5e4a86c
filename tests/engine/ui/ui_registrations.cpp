#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
BRANNOCK_COMPONENT(CallRecorder)
}
