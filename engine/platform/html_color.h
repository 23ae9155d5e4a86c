// HTML colour strings as the designer writes them: "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA"
// (hex digits in either case) or a colour name (any case).
//
// Names take the CSS values, among them: green #008000 (pure green is "lime"), grey and gray
// #808080, darkblue #00008B, lightblue #ADD8E6, purple #800080, orange #FFA500, brown #A52A2A;
// aqua equals cyan and fuchsia equals magenta.
#pragma once

#include "engine/core/math.h"

#include <string_view>

namespace engine {

// True when `text` is a colour; `color` then holds it (alpha 1 unless given). On failure
// `color` is set to opaque black so a caller that ignores the flag still gets a defined colour.
bool parseHtmlColor(std::string_view text, Color& color);

}  // namespace engine
