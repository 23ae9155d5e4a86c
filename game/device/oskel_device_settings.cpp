#include "game/device/oskel_device_settings.h"

#include <exception>
#include <optional>

#include "engine/platform/device_info.h"

namespace game {

void OskelDeviceSettings::reflect(engine::TypeBuilder<OskelDeviceSettings>& type) {
    type.operation("LowDeviceCheck", &OskelDeviceSettings::LowDeviceCheck);
}

void OskelDeviceSettings::LowDeviceCheck() {
    try {
        const std::optional<int> megabytes = engine::systemMemoryMegabytes();
        if (megabytes && *megabytes <= kLowEndMegabytes) *lowEndDevice = true;
    } catch (const std::exception&) {
        // A device that cannot say how much memory it has is not taken for a low-end one.
    }
}

}  // namespace game
