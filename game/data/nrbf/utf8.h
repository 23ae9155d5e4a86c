#pragma once
// The UTF-8 checks the object stream needs: its strings and Char values are UTF-8.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace game::nrbf {

bool isValidUtf8(const std::uint8_t* text, std::size_t length);
// True when no byte has its high bit set; such text is valid UTF-8. Inline: names are short.
// readable (at least length) is how many bytes from text on may be read, so that a short text is
// checked as one word.
inline bool isAscii(const std::uint8_t* text, std::size_t length, std::size_t readable) {
    constexpr std::uint64_t highBits = 0x8080808080808080ull;
    std::uint64_t word = 0;
    if (length < 8) {
        if (readable < 8) {
            for (std::size_t i = 0; i < length; ++i) word |= text[i];
            return (word & 0x80) == 0;
        }
        std::memcpy(&word, text, 8);
        return (word & highBits & ((std::uint64_t{1} << (8 * length)) - 1)) == 0;
    }
    for (std::size_t i = 0; i + 8 <= length; i += 8) {
        std::uint64_t chunk = 0;
        std::memcpy(&chunk, text + i, 8);
        word |= chunk;
    }
    std::uint64_t last = 0;  // the final eight bytes, overlapping the last whole word
    std::memcpy(&last, text + length - 8, 8);
    return ((word | last) & highBits) == 0;
}

// Decodes one code point; returns the bytes it used, or 0 when the bytes are not valid UTF-8.
std::size_t decodeUtf8CodePoint(const std::uint8_t* text, std::size_t available, char32_t& codePoint);
void appendUtf8(char32_t codePoint, std::string& out);

}  // namespace game::nrbf
