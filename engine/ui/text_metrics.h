// How wide a line of text draws in the UI's fonts, without a window: the same DejaVu Sans files
// the window's labels draw with, measured glyph by glyph as the drawing does (advances only, no
// kerning). Where the fonts are missing, an estimate of 0.6 (bold 0.65) of the size per glyph
// stands in, and exact() says so.
#pragma once

#include <string_view>

namespace engine {

// The font file labels draw with; the window's font atlas loads the same files.
const char* uiFontPath(bool bold);

class TextMetrics {
public:
    static const TextMetrics& instance();

    // Width in pixels of `utf8` drawn `size` pixels high.
    float width(std::string_view utf8, float size, bool bold) const;
    bool exact() const;

    TextMetrics();
    ~TextMetrics();
    TextMetrics(const TextMetrics&) = delete;
    TextMetrics& operator=(const TextMetrics&) = delete;

private:
    struct Face;
    Face* regular_;
    Face* bold_;
};

}  // namespace engine
