// Opens an address (a web page, a store page) with the desktop's handler for it. The launcher
// is started directly, without a shell, with the address as its last argument, so nothing in
// the address can be read as a command. In the browser the address opens in a new tab instead
// and the launcher is not used.
#pragma once

#include "engine/platform/error_sink.h"

#include <string>
#include <vector>

namespace engine {

class SystemHandler {
public:
    // The launcher: a program looked up in PATH and its fixed arguments; the address follows.
    explicit SystemHandler(std::vector<std::string> launcher = {"xdg-open"}, ErrorSink errorSink = {});

    void setLauncher(std::vector<std::string> launcher);

    // Starts the launcher and returns at once; a background thread reaps it when it exits.
    // False (with an error line) when the address is refused or the launcher cannot be
    // started. Refused: empty addresses, addresses holding a NUL or a line break, and those
    // starting with '-', which a launcher would take for an option.
    bool openAddress(const std::string& address) const;

private:
    // Reports why `address` is refused; false when it is acceptable.
    bool refused(const std::string& address) const;

    std::vector<std::string> launcher_;
    ErrorSink errorSink_;
};

// Why openAddress refuses this address, or nullptr when it is acceptable.
const char* addressRefusal(const std::string& address);

}  // namespace engine
