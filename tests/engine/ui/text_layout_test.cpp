// A label's text laid out for its box: lines at "\n", wrapping at spaces, shrinking to fit with a
// floor, and the measure every layout check relies on.
#include "engine/ui/text_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/text_metrics.h"

namespace engine {
namespace {

// Puts a block into one string, with "|" between lines and nothing between the pieces of a line,
// so a case can state its line breaks as plain text. The bar is added only once some text has been
// gathered.
std::string joined(const TextBlock& block) {
    std::string all;
    for (const TextLine& line : block.lines) {
        if (!all.empty()) all += "|";
        for (const TextPiece& piece : line.pieces) all += piece.text;
    }
    return all;
}

// The label settings that a case varies; the others keep the defaults of Label.
struct Text {
    std::string text;
    float size;
    TextFit fit;
};

// Compares widths with one another instead of with fixed numbers, so the checks do not depend on
// the exact measures of the font.
TEST(TextMetrics, WiderTextMeasuresWiderAndScalesWithItsSize) {
    const TextMetrics& m = TextMetrics::instance();
    EXPECT_GT(m.width("WWWW", 20, false), m.width("iiii", 20, false));
    EXPECT_NEAR(m.width("Level", 40, false), 2 * m.width("Level", 20, false), 1e-3f);
    EXPECT_GT(m.width("Level", 20, true), m.width("Level", 20, false)) << "bold is wider";
    EXPECT_EQ(m.width("", 20, false), 0);
    EXPECT_GT(m.width("\u2605", 20, false), 0) << "a star counts as one glyph";
}

TEST(TextLayout, LabelsKeepTheirTextInsideTheirBoxAsTheyAreToldTo) {
    const std::string tutorial = "The road gives way to the sky: tap the plane";
    // Measured at the size and weight the tutorial cases use, so their boxes follow the font: 40
    // less is too narrow for one line, and 0.6 of it needs two.
    const float oneLine = TextMetrics::instance().width(tutorial, 26, false);
    struct Case {
        const char* name;
        Text text;
        Vector2 box;
        std::string lines;
        bool fits;
        float scale;
    };
    // A scale of 0 means "shrunk, by an amount not stated". The last two cases share one text: a
    // box 92 wide holds it above the floor, while one 30 wide stops it at the floor and reports
    // that it does not fit.
    const Case cases[] = {
        {"fits as it is", Text{"x 12", 16, TextFit::Shrink}, {92, 26}, "x 12", true, 1},
        {"too wide, not fitted", Text{tutorial, 26, TextFit::None}, {oneLine - 40, 60}, tutorial, false, 1},
        {"wraps at spaces onto two lines", Text{tutorial, 26, TextFit::Wrap}, {oneLine * 0.6f, 60},
         "The road gives way to the|sky: tap the plane", true, 1},
        {"line breaks kept, then wrapped", Text{"Stars\nare what you win", 20, TextFit::Wrap}, {120, 80},
         "Stars|are what you|win", true, 1},
        {"the largest count shrinks into its button", Text{"x 2147483647", 16, TextFit::Shrink}, {92, 26},
         "x 2147483647", true, 0},
        {"no smaller than half its size", Text{"x 2147483647", 16, TextFit::Shrink}, {30, 26}, "x 2147483647",
         false, kSmallestTextScale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label label;
        label.text = c.text.text;
        label.fontSize = c.text.size;
        label.fit = c.text.fit;
        const TextBlock block = layoutText(label, c.box);
        EXPECT_EQ(joined(block), c.lines);
        EXPECT_EQ(block.fits, c.fits);
        if (c.scale > 0)
            EXPECT_NEAR(block.scale, c.scale, 1e-3f);
        else
            EXPECT_TRUE(block.scale < 1 && block.scale >= kSmallestTextScale) << block.scale;
        // Widths are compared with the box as they come, so they must already include the scale.
        // Blocks that do not fit are left out, since their lines may be wider than the box; the
        // half unit allows for rounding.
        for (const TextLine& line : block.lines)
            if (c.fits) EXPECT_LE(line.width, c.box.x + 0.5f);
        if (c.fits) EXPECT_LE(block.size.y, c.box.y + 0.5f);
    }
}

}  // namespace
}  // namespace engine
