// What the desktop and browser SystemHandler share: the address check, the launcher kept, the
// refusal reported.
#include "engine/platform/system_handler.h"

namespace engine {

const char* addressRefusal(const std::string& address) {
    if (address.empty()) return "the address is empty";
    // front() needs a non-empty string, so the empty check has to come first.
    if (address.front() == '-') return "the address starts with '-'";
    // The length 3 keeps the NUL in the set. Without it the literal would end at its first
    // character, the set would be empty and no address would match.
    if (address.find_first_of(std::string("\0\n\r", 3)) != std::string::npos) {
        return "the address holds a NUL or a line break";
    }
    return nullptr;
}

SystemHandler::SystemHandler(std::vector<std::string> launcher, ErrorSink errorSink)
    : launcher_(std::move(launcher)), errorSink_(std::move(errorSink)) {}

void SystemHandler::setLauncher(std::vector<std::string> launcher) { launcher_ = std::move(launcher); }

// True means stop: the reason has then already been reported.
bool SystemHandler::refused(const std::string& address) const {
    const char* reason = addressRefusal(address);
    if (reason) reportError(errorSink_, std::string("Cannot open address: ") + reason);
    return reason != nullptr;
}

}  // namespace engine
