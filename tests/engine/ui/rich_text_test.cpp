/*
 * Splits marked-up text into runs that each carry a bold flag, a colour and a size, and checks
 * that a label does so only when rich text is switched on. The parser gets a base style, which
 * applies wherever no tag changes it. The helpers build the expected styles from that same base,
 * so a row spells out just what its tags alter.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include "engine/ui/label.h"

namespace engine {
namespace {

const TextStyle kBase{false, Color::white(), 24};
TextStyle bold() { return {true, Color::white(), 24}; }
TextStyle colored(Color c, bool b = false) { return {b, c, 24}; }
TextStyle sized(float s) { return {false, Color::white(), s}; }
constexpr Color kRed{1, 0, 0, 1};

TEST(RichText, ParsesTagsIntoRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    };
    // Short colours double each digit: #00F8 reads as 00, 00, FF, 88, so alpha is 136/255, about
    // 0.53. Closing a tag brings back the style around it, so " bold" stays bold after </color>. A
    // refused tag joins the text next to it, which is why "<i>x</i>" is one run and not three.
    const Case cases[] = {
        {"Level: 5", {{"Level: 5", kBase}}},
        {"", {}},
        {"a<b>b</b>c", {{"a", kBase}, {"b", bold()}, {"c", kBase}}},
        {"<color=#FF0000>red</color>", {{"red", colored(kRed)}}},
        {"<color=red>x</color>", {{"x", colored(kRed)}}},
        {"<color=#00F8>x</color>", {{"x", colored({0, 0, 1, 0x88 / 255.0f})}}},
        {"<size=40>big</size> small", {{"big", sized(40)}, {" small", kBase}}},
        {"<b><color=red>both</color> bold</b>", {{"both", colored(kRed, true)}, {" bold", bold()}}},
        {"<b>open to the end", {{"open to the end", bold()}}},
        {"<b></b>", {}},
        // Not markup: kept as typed.
        {"1 < 2 > 0", {{"1 < 2 > 0", kBase}}},
        {"<i>x</i>", {{"<i>x</i>", kBase}}},
        {"<color=nocolour>x</color>", {{"<color=nocolour>x</color>", kBase}}},
        {"<size=-3>x", {{"<size=-3>x", kBase}}},
        {"<size=12px>x", {{"<size=12px>x", kBase}}},
        {"x</b>", {{"x</b>", kBase}}},
        {"<b>x</color>y</b>", {{"x</color>y", bold()}}},
        {"trailing <b", {{"trailing <b", kBase}}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseRichText(c.text, kBase), c.runs) << c.text;
}

TEST(RichText, LabelParsesOnlyWithRichTextOn) {
    Label label;
    label.text = "<b>Level</b>";
    // The label's own size, not 24, has to appear in the runs as the base size.
    label.fontSize = 30;
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{{"<b>Level</b>", {false, Color::white(), 30}}}));
    label.richText = true;
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{{"Level", {true, Color::white(), 30}}}));
}

}  // namespace
}  // namespace engine
