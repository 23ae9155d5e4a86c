// Opening an address in the browser: a new tab, cut off from this page (no opener, no referrer).
#include "engine/platform/system_handler.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {
// The formatter leaves the JavaScript body alone.
// clang-format off
EM_JS(int, openInNewTab, (const char* address), {
    // With noopener the browser answers null even when the tab opened; only an error says no.
    try {
        window.open(UTF8ToString(address), '_blank', 'noopener,noreferrer');
        return 1;
    } catch (error) {
        return 0;
    }
});
// clang-format on
}  // namespace

bool SystemHandler::openAddress(const std::string& address) const {
    if (refused(address)) return false;
    return openInNewTab(address.c_str()) != 0;
}

}  // namespace engine
