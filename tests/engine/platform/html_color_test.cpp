/*
 * Checks the parsing of HTML color text, in hex forms and as names, into float channels. Tables of
 * accepted inputs compare all four channels, and the table of rejected inputs also checks the
 * color left in the output argument.
 */
#include "engine/platform/html_color.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Color;

// Scales byte channels to the 0 to 1 range, so 128 becomes about 0.502. The default alpha makes
// cases without an alpha part expect an opaque color.
Color bytes(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

// Failures are reported at these lines and not at the table row, so the input text is printed to
// identify the case.
void expectColor(const Color& actual, const Color& expected, const std::string& input) {
    EXPECT_FLOAT_EQ(actual.r, expected.r) << input;
    EXPECT_FLOAT_EQ(actual.g, expected.g) << input;
    EXPECT_FLOAT_EQ(actual.b, expected.b) << input;
    EXPECT_FLOAT_EQ(actual.a, expected.a) << input;
}

struct ColorCase {
    std::string text;
    Color expected;
};

TEST(HtmlColor, ParsesEveryHexForm) {
    // Short forms double each digit: "#1a9" gives 0x11, 0xAA, 0x99. A fourth or an eighth digit
    // group is alpha, so "#1234" ends in 0x44 and "#000F" is opaque black.
    const ColorCase cases[] = {
        {"#F00", bytes(255, 0, 0)},
        {"#1a9", bytes(0x11, 0xAA, 0x99)},
        {"#1234", bytes(0x11, 0x22, 0x33, 0x44)},
        {"#000F", bytes(0, 0, 0, 255)},
        {"#FF8000", bytes(255, 128, 0)},
        {"#aBcDeF", bytes(0xAB, 0xCD, 0xEF)},
        {"#01020304", bytes(1, 2, 3, 4)},
        {"#FFFFFF00", bytes(255, 255, 255, 0)},
    };
    for (const auto& [text, expected] : cases) {
        Color color;
        EXPECT_TRUE(engine::parseHtmlColor(text, color)) << text;
        expectColor(color, expected, text);
    }
}

TEST(HtmlColor, ParsesEveryNameInAnyCase) {
    // "lime" is the full green and "green" only half of it, at 128. Pairs such as "aqua" and
    // "cyan" or "grey" and "gray" must give equal colors.
    const ColorCase cases[] = {
        {"red", bytes(255, 0, 0)},       {"cyan", bytes(0, 255, 255)},        {"blue", bytes(0, 0, 255)},
        {"darkblue", bytes(0, 0, 139)},  {"lightblue", bytes(173, 216, 230)}, {"purple", bytes(128, 0, 128)},
        {"yellow", bytes(255, 255, 0)},  {"lime", bytes(0, 255, 0)},          {"fuchsia", bytes(255, 0, 255)},
        {"white", bytes(255, 255, 255)}, {"silver", bytes(192, 192, 192)},    {"grey", bytes(128, 128, 128)},
        {"gray", bytes(128, 128, 128)},  {"black", bytes(0, 0, 0)},           {"orange", bytes(255, 165, 0)},
        {"brown", bytes(165, 42, 42)},   {"maroon", bytes(128, 0, 0)},        {"green", bytes(0, 128, 0)},
        {"olive", bytes(128, 128, 0)},   {"navy", bytes(0, 0, 128)},          {"teal", bytes(0, 128, 128)},
        {"aqua", bytes(0, 255, 255)},    {"magenta", bytes(255, 0, 255)},     {"RED", bytes(255, 0, 0)},
        {"DarkBlue", bytes(0, 0, 139)},  {"LightBLUE", bytes(173, 216, 230)},
    };
    for (const auto& [text, expected] : cases) {
        Color color;
        EXPECT_TRUE(engine::parseHtmlColor(text, color)) << text;
        expectColor(color, expected, text);
    }
}

TEST(HtmlColor, RejectsMalformedTextAndYieldsOpaqueBlack) {
    // Nothing is trimmed or completed: surrounding spaces, a missing "#" and wrong digit counts
    // all fail. The last entry passes an explicit length of 4 to keep its zero byte, which catches
    // a comparison that stops at the terminator and sees just "red".
    const std::string cases[] = {
        "",          "#",          "#1",       "#12",     "#12345",
        "#1234567",  "#123456789", "#GGG",     "#12345G", "FF0000",
        "##FFF",     " red",       "red ",     "re d",    "rouge",
        "darkgreen", "#F00 ",      "0xFF0000", "#-12",    std::string("red\0", 4),
    };
    for (const std::string& text : cases) {
        // Starts from a color that is not black, so the check below proves that a failed parse
        // overwrites the output.
        Color color{0.2f, 0.4f, 0.6f, 0.8f};
        EXPECT_FALSE(engine::parseHtmlColor(text, color)) << '"' << text << '"';
        expectColor(color, Color::black(), text);
    }
}

}  // namespace
