/*
 * Measures text from the advance widths in two font files, one regular and one bold. A shared
 * instance loads both when first used; width() then decodes the UTF-8 text, adds up the cached
 * advances of its code points and scales the sum to the asked size. A face that did not load is
 * replaced by an estimate per glyph.
 */
#include "engine/ui/text_metrics.h"

#include <stb/stb_truetype.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/regular_file.h"

namespace engine {

const char* uiFontPath(bool bold) {
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

struct TextMetrics::Face {
    std::string data;
    // Points into the bytes of `data`, so those must stay in place for as long as the face is
    // used.
    stbtt_fontinfo info{};
    bool loaded = false;
    // Advance widths in font units, per code point, worked out once.
    mutable std::unordered_map<char32_t, int> advances;

    // Read whole: a character at a time through a stream buffer takes many times longer.
    explicit Face(const char* path) : data(readRegularFile(path).bytes) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        // The emptiness check comes first, so stb_truetype is not handed a file with no bytes.
        loaded = !data.empty() && stbtt_InitFont(&info, bytes, stbtt_GetFontOffsetForIndex(bytes, 0)) != 0;
    }
    // Advances are in font units, which do not depend on size, so one cache serves every size. A
    // code point the font lacks gets the advance of glyph 0.
    int advance(char32_t c) const {
        auto known = advances.find(c);
        if (known != advances.end()) return known->second;
        int advanceWidth = 0, leftBearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advanceWidth, &leftBearing);
        return advances.emplace(c, advanceWidth).first->second;
    }
};

namespace {
// The code points of UTF-8 text; a broken sequence counts as one glyph per byte.
std::vector<char32_t> codePoints(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // A sequence cut off by the end of the text has its lead byte taken alone, which keeps the
        // reads below in bounds.
        if (i + extra >= text.size()) extra = 0;
        // The mask keeps the lead byte's payload: for C3 A9, C3 & 1F is 3, and (3 << 6) | 29 is
        // E9, all in hexadecimal.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}
}  // namespace

TextMetrics::TextMetrics() : regular_(new Face(uiFontPath(false))), bold_(new Face(uiFontPath(true))) {}
TextMetrics::~TextMetrics() {
    delete regular_;
    delete bold_;
}

const TextMetrics& TextMetrics::instance() {
    static const TextMetrics metrics;
    return metrics;
}

bool TextMetrics::exact() const { return regular_->loaded && bold_->loaded; }

float TextMetrics::width(std::string_view utf8, float size, bool bold) const {
    const Face& face = bold ? *bold_ : *regular_;
    std::vector<char32_t> points = codePoints(utf8);
    // Counts glyphs, not bytes: three at size 20 give 36, or 39 in bold.
    if (!face.loaded) return static_cast<float>(points.size()) * size * (bold ? 0.65f : 0.6f);
    long units = 0;
    for (char32_t c : points) units += face.advance(c);
    return static_cast<float>(units) * stbtt_ScaleForPixelHeight(&face.info, size);
}

}  // namespace engine
