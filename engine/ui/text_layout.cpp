/*
 * Breaks a label's styled runs into words, packs the words into lines at a given scale and
 * measures the result. layoutText starts at full size and, for a label that fits itself to its
 * box, repeats the whole process at smaller scales, since smaller words may break into different
 * lines.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/text_metrics.h"

namespace engine {
namespace {
float widthOf(const std::string& text, const TextStyle& style) {
    return TextMetrics::instance().width(text, style.size, style.bold);
}

// A word of one style and the space before it, if any: the unit a wrapping line breaks between.
struct Word {
    std::string text;
    TextStyle style;
    bool spaceBefore = false;
    bool lineBreakBefore = false;
};

// Pending flags remember a space or line break until the next word is stored, and they outlive a
// run, so a space ending one run still separates the next. When breaking at spaces, "a  b\nc"
// gives a, b with a space before it, and c with a break before it; the double space counts once.
std::vector<Word> wordsOf(const std::vector<TextRun>& runs, float scale, bool breakAtSpaces) {
    std::vector<Word> words;
    bool pendingSpace = false, pendingBreak = false;
    for (const TextRun& run : runs) {
        TextStyle style = run.style;
        style.size *= scale;
        std::string current;
        auto flush = [&] {
            // Leaves the pending flags set, so they reach the next real word.
            if (current.empty()) return;
            words.push_back({current, style, pendingSpace, pendingBreak});
            current.clear();
            pendingSpace = pendingBreak = false;
        };
        for (char c : run.text) {
            if (c == '\n') {
                flush();
                // A second break with no word since the first: "a\n\nb" gives a, an empty word and
                // b, hence three lines. A single break at the very end adds no line.
                if (pendingBreak) words.push_back({"", style, false, true});  // an empty line
                pendingBreak = true;
                pendingSpace = false;
            } else if (c == ' ' && breakAtSpaces) {
                flush();
                pendingSpace = true;
            } else {
                current.push_back(c);
            }
        }
        flush();
    }
    return words;
}

TextBlock linesAt(const Label& label, float scale, float maxWidth) {
    TextBlock block;
    block.scale = scale;
    // There is at least one line, even for an empty label.
    block.lines.emplace_back();
    const bool wrap = label.fit == TextFit::Wrap;
    for (const Word& word : wordsOf(label.runs(), scale, wrap)) {
        TextLine* line = &block.lines.back();
        std::string text = word.text;
        if (word.lineBreakBefore) {
            block.lines.emplace_back();
            // Fetched again because growing the vector may move its lines.
            line = &block.lines.back();
        } else if (word.spaceBefore) {
            float joined = line->width + widthOf(" " + text, word.style);
            // With 60 used of 100 and a joined width of 105, the word starts a new line without
            // its space. On an empty line it stays, however wide it is. A word with no space
            // before it joins the line unchecked, so a word made of two styles is not split.
            if (!line->pieces.empty() && joined > maxWidth) {
                block.lines.emplace_back();
                line = &block.lines.back();
            } else if (!line->pieces.empty()) {
                text = " " + text;
            }
        }
        float width = widthOf(text, word.style);
        // Neighbouring words of equal style share one piece.
        if (!line->pieces.empty() && line->pieces.back().style == word.style) {
            line->pieces.back().text += text;
            line->pieces.back().width += width;
        } else if (!text.empty()) {
            line->pieces.push_back({text, word.style, width});
        }
        line->width += width;
        line->height = std::max(line->height, word.style.size);
    }
    for (TextLine& line : block.lines) {
        // A line that received no word still takes the label's height.
        if (line.height == 0) line.height = label.fontSize * scale;
        block.size.x = std::max(block.size.x, line.width);
        block.size.y += line.height;
    }
    return block;
}
}  // namespace

TextBlock layoutText(const Label& label, Vector2 box) {
    // A little room for rounding between this measure and the drawing's.
    auto fitsIn = [&](const TextBlock& b) { return b.size.x <= box.x + 0.5f && b.size.y <= box.y + 0.5f; };
    TextBlock block = linesAt(label, 1, box.x);
    if (label.fit == TextFit::None || fitsIn(block)) {
        block.fits = fitsIn(block);
        return block;
    }
    // Tries 0.95, 0.90 and so on down to 0.50. The small tolerance keeps the last step, which
    // repeated float subtraction may leave just under the limit.
    for (float scale = 0.95f; scale >= kSmallestTextScale - 1e-4f; scale -= 0.05f) {
        block = linesAt(label, scale, box.x);
        if (fitsIn(block)) return block;
    }
    // Even the smallest size overflows; that layout is returned, marked as not fitting.
    block.fits = false;
    return block;
}

}  // namespace engine
