// The fonts labels draw with: DejaVu Sans and DejaVu Sans Bold when the system has them,
// otherwise ImGui's built-in font for both. Add them to the atlas before it is built (the
// window does this once at start-up); labels scale them to any size.
#pragma once

struct ImFont;
struct ImFontAtlas;

namespace engine {

struct UiFonts {
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
};

// Adds the fonts to `atlas` (rasterised at a size that stays sharp when scaled down) and makes
// them the ones drawUi uses.
UiFonts addUiFonts(ImFontAtlas& atlas);
// The fonts drawUi uses; null members fall back to the context's current font.
const UiFonts& uiFonts();
void setUiFonts(const UiFonts& fonts);

}  // namespace engine
