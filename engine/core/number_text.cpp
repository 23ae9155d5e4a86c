#include "engine/core/number_text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace engine {

bool readFloat(std::string_view text, float& out) {
#if defined(__cpp_lib_to_chars)
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
#else
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) || text.front() == '+') return false;
    std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE) return false;
    out = value;
    return true;
#endif
}

}  // namespace engine
