/*
 * Checks, decodes and encodes UTF-8 without keeping any state. isValidUtf8 steps over ASCII itself
 * and hands each multi-byte sequence to decodeUtf8CodePoint, moving on by the byte count that
 * returns. appendUtf8 goes the other way and picks the shortest form by range; it does no checking
 * of the code point.
 */
#include "game/data/nrbf/utf8.h"

#include <cstring>

namespace game::nrbf {

// On failure codePoint is left as it was, so callers must test the returned count first.
std::size_t decodeUtf8CodePoint(const std::uint8_t* text, std::size_t available, char32_t& codePoint) {
    if (available == 0) return 0;
    const std::uint8_t lead = text[0];
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;  // smallest code point that needs this many bytes (rejects overlong forms)
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (available < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (text[i] & 0x3F);
    }
    // C0 80 would give 0, below its least of 0x80; surrogate halves and values past 0x10FFFF are
    // not code points.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

bool isValidUtf8(const std::uint8_t* text, std::size_t length) {
    std::size_t i = 0;
    // Save-file texts are nearly always ASCII: check eight bytes at a time until a high bit shows.
    while (i + 8 <= length) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, text + i, 8);
        // Leaves i at the start of this chunk, so the loop below looks at its bytes one by one.
        if ((chunk & 0x8080808080808080ull) != 0) break;
        i += 8;
    }
    while (i < length) {
        if (text[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t ignored = 0;
        const std::size_t used = decodeUtf8CodePoint(text + i, length - i, ignored);
        if (used == 0) return false;
        i += used;
    }
    return true;
}

void appendUtf8(char32_t codePoint, std::string& out) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace game::nrbf
