// Rich text: a small markup inside a label's text.
//   <b>bold</b>   <color=#FF0000>red</color> (any HTML colour: #RGB, #RRGGBBAA, a name)
//   <size=40>big</size>
// Tags nest. A tag that is not one of these, is malformed, or closes something that is not
// open is kept as plain text, so a stray "<" never swallows the rest of a label; a tag left
// open runs to the end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct TextStyle {
    bool bold = false;
    Color color = Color::white();
    float size = 24;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::string text;
    TextStyle style;
    bool operator==(const TextRun&) const = default;
};

// Runs in order; neighbouring runs always differ in style. Empty text gives no runs.
std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base);

}  // namespace engine
