#include "engine/ui/imgui/ui_fonts.h"

#include <filesystem>

#include <imgui.h>

namespace engine {
namespace {
constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kRasterSize = 48;

UiFonts& current() {
    static UiFonts fonts;
    return fonts;
}

ImFont* addFont(ImFontAtlas& atlas, const char* path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error)) return nullptr;
    return atlas.AddFontFromFileTTF(path, kRasterSize);
}
}  // namespace

UiFonts addUiFonts(ImFontAtlas& atlas) {
    UiFonts fonts;
    fonts.regular = addFont(atlas, kRegularPath);
    fonts.bold = addFont(atlas, kBoldPath);
    if (!fonts.regular) fonts.regular = atlas.AddFontDefault();
    if (!fonts.bold) fonts.bold = fonts.regular;
    current() = fonts;
    return fonts;
}

const UiFonts& uiFonts() { return current(); }
void setUiFonts(const UiFonts& fonts) { current() = fonts; }

}  // namespace engine
