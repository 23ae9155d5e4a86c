/*
 * Turns a build-time macro into one string, made on the first call and shared afterwards.
 */
#include "engine/platform/application_version.h"

namespace engine {

const std::string& applicationVersion() {
    static const std::string version = BRANNOCK_APPLICATION_VERSION;
    return version;
}

}  // namespace engine
