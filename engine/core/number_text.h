// Reads a whole text as a number, the way std::from_chars does: no leading spaces or '+', no
// hexadecimal, nothing left over. Floating-point from_chars is missing from some C++ libraries
// (the browser build's), so those read through strtof there with the same rules.
#pragma once

#include <charconv>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

bool readFloat(std::string_view text, float& out);

// The shortest text that reads back as exactly `value` ("0.1", "1e+10"), as std::to_chars gives.
std::string shortestText(float value);

template <class T>
bool readNumber(std::string_view text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        float value = 0;
        if (!readFloat(text, value)) return false;
        out = static_cast<T>(value);
        return true;
    } else {
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
        return error == std::errc() && end == text.data() + text.size();
    }
}

}  // namespace engine
