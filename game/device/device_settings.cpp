/*
 * Checks a settings object key by key and takes the ping address from it; an empty object keeps
 * the current address.
 */
#include "game/device/device_settings.h"

namespace game {

void DeviceSettings::read(const engine::Json& settings, const std::string& file) {
    if (!settings.is_object()) throw engine::DataError(file, "expected an object of device settings");
    std::string address = pingAddress;
    for (const auto& [key, value] : settings.items()) {
        if (key != "pingAddress") throw engine::DataError(file + ":/" + key, "unknown setting");
        if (!value.is_string() || value.get<std::string>().empty())
            throw engine::DataError(file + ":/" + key, "expected a host name or numeric address");
        address = value.get<std::string>();
    }
    // Stored only after the whole object has passed, so a throw midway leaves the previous address
    // in force.
    pingAddress = address;
}

}  // namespace game
