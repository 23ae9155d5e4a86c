#include "engine/ui/imgui/ui_fonts.h"

#include <filesystem>

#include <imgui.h>

#include "engine/ui/text_metrics.h"

namespace engine {
namespace {
constexpr float kRasterSize = 48;

UiFonts& current() {
    static UiFonts fonts;
    return fonts;
}

// Latin and Latin-1 for text, plus the few symbols screens use (stars, arrows, multiplication).
const ImWchar* glyphRanges() {
    static const ImWchar ranges[] = {
        0x0020, 0x00FF,  // Basic Latin and Latin-1
        0x2190, 0x2193,  // arrows
        0x2605, 0x2606,  // black and white star
        0x2715, 0x2716,  // multiplication x
        0,
    };
    return ranges;
}

ImFont* addFont(ImFontAtlas& atlas, const char* path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return nullptr;
    return atlas.AddFontFromFileTTF(path, kRasterSize, nullptr, glyphRanges());
}
}  // namespace

UiFonts addUiFonts(ImFontAtlas& atlas) {
    UiFonts fonts;
    fonts.regular = addFont(atlas, uiFontPath(false));
    fonts.bold = addFont(atlas, uiFontPath(true));
    if (!fonts.regular) fonts.regular = atlas.AddFontDefault();
    if (!fonts.bold) fonts.bold = fonts.regular;
    current() = fonts;
    return fonts;
}

const UiFonts& uiFonts() { return current(); }
void setUiFonts(const UiFonts& fonts) { current() = fonts; }

}  // namespace engine
