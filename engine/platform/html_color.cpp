/*
 * Turns colour text into a Color. Text that starts with '#' goes to parseHex(); other text is
 * compared with a fixed table of names, ignoring ASCII letter case. Both routes work in byte
 * values from 0 to 255 and finish in channel(), which maps them to 0 to 1.
 */
#include "engine/platform/html_color.h"

#include <array>
#include <cstdint>
#include <optional>

namespace engine {

namespace {

struct NamedColor {
    std::string_view name;
    // Packed as 0xRRGGBB without alpha; fromRgb() makes named colours opaque.
    std::uint32_t rgb;
};

constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", 0xFF0000},    {"cyan", 0x00FFFF},   {"blue", 0x0000FF},    {"darkblue", 0x00008B}, {"lightblue", 0xADD8E6},
    {"purple", 0x800080}, {"yellow", 0xFFFF00}, {"lime", 0x00FF00},    {"fuchsia", 0xFF00FF},  {"white", 0xFFFFFF},
    {"silver", 0xC0C0C0}, {"grey", 0x808080},   {"gray", 0x808080},    {"black", 0x000000},    {"orange", 0xFFA500},
    {"brown", 0xA52A2A},  {"maroon", 0x800000}, {"green", 0x008000},   {"olive", 0x808000},    {"navy", 0x000080},
    {"teal", 0x008080},   {"aqua", 0x00FFFF},   {"magenta", 0xFF00FF},
}};

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// Changes ASCII letters only, so the result does not depend on the locale.
char lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowered(a[i]) != lowered(b[i])) return false;
    }
    return true;
}

float channel(int byteValue) { return static_cast<float>(byteValue) / 255.0f; }

Color fromRgb(std::uint32_t rgb) {
    // Orange, 0xFFA500, splits into 255, 165 and 0, which become 1, about 0.647 and 0.
    return {channel((rgb >> 16) & 0xFF), channel((rgb >> 8) & 0xFF), channel(rgb & 0xFF), 1.0f};
}

// "#" already removed: 3 or 4 digits are one nibble per channel, 6 or 8 are two.
std::optional<Color> parseHex(std::string_view digits) {
    // Other lengths also get 2 here, but the next test turns them away before the value is used.
    std::size_t perChannel = (digits.size() == 3 || digits.size() == 4) ? 1 : 2;
    if (digits.size() != 3 && digits.size() != 4 && digits.size() != 6 && digits.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts at 255, so texts of 3 or 6 digits come out opaque.
    std::array<int, 4> channels{0, 0, 0, 255};
    // For "F80" the three passes give 255, 136 and 0; for "FF880080" four passes give 255, 136, 0
    // and an alpha of 128.
    for (std::size_t index = 0; index * perChannel < digits.size(); ++index) {
        int value = 0;
        for (std::size_t k = 0; k < perChannel; ++k) {
            auto digit = hexDigit(digits[index * perChannel + k]);
            if (!digit) return std::nullopt;
            value = value * 16 + *digit;
        }
        // Multiplying by 17 repeats the digit, as 17 is 0x11: 8 becomes 136, which is 0x88.
        channels[index] = perChannel == 1 ? value * 17 : value;  // 0xF -> 0xFF
    }
    return Color{channel(channels[0]), channel(channels[1]), channel(channels[2]), channel(channels[3])};
}

}  // namespace

bool parseHtmlColor(std::string_view text, Color& color) {
    std::optional<Color> parsed;
    // Hex digits without the '#' are treated as a name, so "FF0000" alone finds no match and
    // fails.
    if (!text.empty() && text.front() == '#') {
        parsed = parseHex(text.substr(1));
    } else {
        // The table's names are distinct, so at most one entry matches even though the loop runs
        // to the end.
        for (const NamedColor& named : kNamedColors) {
            if (equalsIgnoringCase(text, named.name)) parsed = fromRgb(named.rgb);
        }
    }
    // The caller's colour is overwritten on failure too, with black, so a default set beforehand
    // does not survive.
    color = parsed.value_or(Color::black());
    return parsed.has_value();
}

}  // namespace engine
