// A label's text broken into lines and sized for its box, in the label's reference pixels: what
// the window draws and what a layout check measures, from one place. Lines break at "\n"; a label
// that wraps also breaks at spaces to stay inside its box's width, and one that fits (wrapping or
// shrinking) draws smaller, down to half its size, until the text fits its box.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/label.h"

namespace engine {

struct TextPiece {
    std::string text;
    TextStyle style;  // style.size is the size drawn, after any shrinking
    float width = 0;
};
struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;
    float height = 0;
};
struct TextBlock {
    std::vector<TextLine> lines;
    Vector2 size;      // of all lines together
    float scale = 1;   // drawn size over the label's own
    bool fits = true;  // inside the box it was laid out for
};

// The smallest a fitting label shrinks its text to, as a part of its own size.
inline constexpr float kSmallestTextScale = 0.5f;

TextBlock layoutText(const Label& label, Vector2 box);

}  // namespace engine
