#pragma once
// The UTF-8 checks the object stream needs: its strings and Char values are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string>

namespace game::nrbf {

bool isValidUtf8(const std::uint8_t* text, std::size_t length);
// Decodes one code point; returns the bytes it used, or 0 when the bytes are not valid UTF-8.
std::size_t decodeUtf8CodePoint(const std::uint8_t* text, std::size_t available, char32_t& codePoint);
void appendUtf8(char32_t codePoint, std::string& out);

}  // namespace game::nrbf
