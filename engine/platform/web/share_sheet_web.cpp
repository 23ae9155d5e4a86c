#include "engine/platform/share_sheet.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {
// navigator.share needs a tap in progress, which the UI's press is; the clipboard is the
// fallback on browsers without a share sheet (most desktop ones).
// The formatter leaves the JavaScript body alone.
// clang-format off
EM_JS(int, shareOnPage, (const char* subject, const char* body), {
    const title = UTF8ToString(subject);
    const text = UTF8ToString(body);
    if (navigator.share) {
        navigator.share({title: title, text: text}).catch(() => {});
        return 1;
    }
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(() => {});
        return 1;
    }
    return 0;
});
// clang-format on
}  // namespace

bool offerShare(const std::string& subject, const std::string& body) {
    return shareOnPage(subject.c_str(), body.c_str()) != 0;
}

}  // namespace engine
