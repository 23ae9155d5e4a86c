// Settings of the device checks. The host reads them from settings/device.json (the ping
// address is a well-known public DNS server's numeric address there) and --ping-address may
// replace the address. Until the host does, the address is the loopback one, so tests and
// tools that run a scene without the host never reach beyond the machine.
#pragma once

#include <string>

#include "engine/core/field_codec.h"

namespace game {

struct DeviceSettings {
    static inline std::string pingAddress = "127.0.0.1";

    // Takes the settings object's values; throws engine::DataError naming `file` and the key
    // for an unknown key or a bad value, and changes nothing then.
    static void read(const engine::Json& settings, const std::string& file);
};

}  // namespace game
