/*
 * Splits marked-up text into styled runs in one left-to-right scan. An opening tag saves the
 * current style on a stack and its closing tag restores it, so tags must nest. Whatever is not a
 * valid tag stays in the text as typed, and a tag left open lasts to the end.
 */
#include "engine/ui/rich_text.h"

#include "engine/core/number_text.h"
#include "engine/platform/html_color.h"

namespace engine {
namespace {

enum class Tag { Bold, Color, Size };

struct Open {
    Tag tag;
    TextStyle before;
};

void append(std::vector<TextRun>& runs, std::string_view text, const TextStyle& style) {
    if (text.empty()) return;
    // Joining equal neighbours keeps a tag that changes nothing, such as bold within bold, from
    // splitting a run.
    if (!runs.empty() && runs.back().style == style)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), style});
}

bool parseSize(std::string_view digits, float& size) {
    if (digits.empty()) return false;
    return readFloat(digits, size) && size > 0;
}

// Applies an opening tag's body ("b", "color=#fff", "size=30") to `style`.
bool applyOpening(std::string_view body, TextStyle& style, Tag& tag) {
    if (body == "b") {
        tag = Tag::Bold;
        style.bold = true;
        return true;
    }
    if (body.starts_with("color=")) {
        std::string_view value = body.substr(6);
        // The length check keeps a lone quote from counting as both ends of a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        Color c;
        if (!parseHtmlColor(value, c)) return false;
        tag = Tag::Color;
        style.color = c;
        return true;
    }
    if (body.starts_with("size=")) {
        float size = 0;
        if (!parseSize(body.substr(5), size)) return false;
        tag = Tag::Size;
        style.size = size;
        return true;
    }
    return false;
}

bool closingTag(std::string_view body, Tag& tag) {
    if (body == "/b")
        tag = Tag::Bold;
    else if (body == "/color")
        tag = Tag::Color;
    else if (body == "/size")
        tag = Tag::Size;
    else
        return false;
    return true;
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base) {
    std::vector<TextRun> runs;
    std::vector<Open> open;
    TextStyle style = base;
    size_t plainStart = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        size_t close = text.find('>', i + 1);
        // Without a closing bracket no later tag can be complete either, so the rest is plain
        // text.
        if (close == std::string_view::npos) break;
        std::string_view body = text.substr(i + 1, close - i - 1);
        // The tag acts on a copy, since the text before it must still be appended in the old
        // style.
        TextStyle next = style;
        Tag tag;
        bool consumed = false;
        if (closingTag(body, tag)) {
            // Only the innermost open tag can close: a "/b" that arrives while a size tag is
            // innermost stays as text.
            if (!open.empty() && open.back().tag == tag) {
                next = open.back().before;
                open.pop_back();
                consumed = true;
            }
        } else if (applyOpening(body, next, tag)) {
            open.push_back({tag, style});
            consumed = true;
        }
        // Moving on by one character, not past the closing bracket, lets a real tag that starts
        // before that bracket still be found.
        if (!consumed) {
            ++i;  // not markup: the "<" stays in the text
            continue;
        }
        append(runs, text.substr(plainStart, i - plainStart), style);
        style = next;
        i = close + 1;
        plainStart = i;
    }
    append(runs, text.substr(plainStart), style);
    return runs;
}

}  // namespace engine
