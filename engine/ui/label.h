// A line (or lines) of text on a widget. With richText on, the text's markup is parsed into
// styled runs (see rich_text.h); without it, markup shows as typed.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/rich_text.h"

namespace engine {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

template <>
struct EnumNames<TextAlignment> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"topLeft", "top",        "topRight", "left",       "center",
                                                "right",   "bottomLeft", "bottom",   "bottomRight"};
        return n;
    }
};

// How a label keeps its text inside its box (text_layout.h): not at all, by drawing it smaller,
// or by breaking lines at spaces first and drawing smaller only if it still does not fit.
enum class TextFit { None, Shrink, Wrap };

template <>
struct EnumNames<TextFit> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"none", "shrink", "wrap"};
        return n;
    }
};

class Label : public Component {
public:
    std::string text;
    float fontSize = 24;  // reference pixels
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::Center;
    bool bold = false;
    bool richText = false;
    TextFit fit = TextFit::None;

    void setText(std::string value) { text = std::move(value); }
    void SetText(std::string value) { text = std::move(value); }
    // The text as styled runs (a single run when richText is off).
    std::vector<TextRun> runs() const;

    static void reflect(TypeBuilder<Label>& type);
};

}  // namespace engine
