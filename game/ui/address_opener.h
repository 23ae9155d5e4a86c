// Opens an address (the store page) with the system's handler. Tests and tools may put
// another opener in its place.
#pragma once

#include <functional>
#include <string>

namespace game {

class AddressOpener {
public:
    using Opener = std::function<bool(const std::string& address)>;

    // False when the address could not be handed on (the handler logs why).
    static bool open(const std::string& address);
    // An empty opener goes back to the system handler.
    static void use(Opener opener);
};

}  // namespace game
