/*
 * Turns text into floats and back, using the standard charconv calls where the library has them
 * and strtof with snprintf elsewhere.
 */
#include "engine/core/number_text.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

bool readFloat(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars)
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
#else
    // strtof would skip leading spaces and accept a plus sign, so both are refused before it runs.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+') return false;
    std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    // The sign is already off, so "-0x10" is refused like "0x10".
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
    // strtof needs a terminating zero, which a string_view need not have.
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(copy.c_str(), &end);
    // "1.5abc" stops at the 'a' and fails, leaving out untouched.
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = value;
    return true;
#endif
}

std::string shortestText(float value) {
#if defined(__cpp_lib_to_chars)
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("?");
#else
    // The fewest significant digits that read back as the same float (nine always do).
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        // 0.1f matches at one digit, while 16777216 needs eight.
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
#endif
}

}  // namespace engine
