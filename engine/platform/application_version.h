// The application's version text as the platform reports it (the project version the build
// was made from, e.g. "0.1").
#pragma once

#include <string>

namespace engine {

const std::string& applicationVersion();

}  // namespace engine
