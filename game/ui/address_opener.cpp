/*
 * Sends each address to the installed opener, or to the system handler while none is installed.
 */
#include "game/ui/address_opener.h"

#include "engine/platform/system_handler.h"

namespace game {
namespace {
// The local static is built on first use, so it exists whenever use() is called.
AddressOpener::Opener& replacement() {
    static AddressOpener::Opener opener;
    return opener;
}
}  // namespace

bool AddressOpener::open(const std::string& address) {
    if (replacement()) return replacement()(address);
    static const engine::SystemHandler handler;
    return handler.openAddress(address);
}

void AddressOpener::use(Opener opener) { replacement() = std::move(opener); }

}  // namespace game
