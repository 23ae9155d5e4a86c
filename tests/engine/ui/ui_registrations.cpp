/*
 * Registers the recorder during static initialisation, so bindings can find it by name.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace engine::testing {
[[maybe_unused]] static const auto& kCallRecorderType = TypeRegistry::instance().add<CallRecorder>("CallRecorder");
}
