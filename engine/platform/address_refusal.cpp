/*
 * Checks an address and returns the reason for refusing it as static text, or nullptr when no
 * check objects.
 */
#include "engine/platform/system_handler.h"

namespace engine {

const char* addressRefusal(const std::string& address) {
    if (address.empty()) return "the address is empty";
    if (address.front() == '-') return "the address starts with '-'";
    // The explicit length of 3 is needed because the set begins with a NUL, which would otherwise
    // end it at once.
    if (address.find_first_of(std::string("\0\n\r", 3)) != std::string::npos) {
        return "the address holds a NUL or a line break";
    }
    return nullptr;
}

}  // namespace engine
