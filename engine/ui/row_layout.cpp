/*
 * Works out the offset of one child within its parent's row. Nothing is stored: each call gathers
 * the shown siblings again, splits them into lines and walks those lines until it meets the child,
 * so a change in size or visibility counts from the next call.
 */
#include "engine/ui/row_layout.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void RowLayout::reflect(TypeBuilder<RowLayout>& type) {
    type.field("spacing", &RowLayout::spacing).field("wrap", &RowLayout::wrap).field("lineSpacing", &RowLayout::lineSpacing);
}

namespace {
struct Shown {
    const GameObject* object;
    Vector2 size;
};

// How many children go on each line: one line, or as few lines as the widest run of children
// that fits allows, shared out evenly with the longer lines first.
std::vector<size_t> lineCounts(const std::vector<Shown>& shown, const RowLayout& row, float rowWidth) {
    if (!row.wrap || shown.empty()) return {shown.size()};
    size_t perLine = 0;
    float used = 0;
    for (const Shown& s : shown) {
        float next = used + (perLine > 0 ? row.spacing : 0) + s.size.x;
        // The first child is taken even when wider than the row, which keeps perLine at least 1
        // for the division below.
        if (perLine > 0 && next > rowWidth) break;
        used = next;
        ++perLine;
    }
    // Rounds up, then gives the remainder to the first lines: five children at three per line make
    // two lines of 3 and 2.
    size_t lines = (shown.size() + perLine - 1) / perLine;
    std::vector<size_t> counts(lines, shown.size() / lines);
    for (size_t i = 0; i < shown.size() % lines; ++i) ++counts[i];
    return counts;
}
}  // namespace

std::optional<Vector2> rowOffsetOf(const GameObject& child, float rowWidth) {
    const Transform* parent = child.transform().parent();
    if (!parent || !child.activeSelf()) return std::nullopt;
    const RowLayout* row = parent->gameObject().getComponent<RowLayout>();
    if (!row || !row->enabled()) return std::nullopt;
    std::vector<Shown> shown;
    float lineHeight = 0;
    for (const Transform* t : parent->children()) {
        const GameObject& sibling = t->gameObject();
        const UiRect* rect = sibling.getComponent<UiRect>();
        // Hidden siblings and those without a UiRect take no space; a child without one reaches
        // the final nullopt.
        if (!rect || !sibling.activeSelf()) continue;
        shown.push_back({&sibling, rect->sizeDelta});
        lineHeight = std::max(lineHeight, rect->sizeDelta.y);
    }
    const std::vector<size_t> counts = lineCounts(shown, *row, rowWidth);
    size_t first = 0;
    for (size_t line = 0; line < counts.size(); first += counts[line], ++line) {
        float total = 0;
        for (size_t i = first; i < first + counts[line]; ++i) total += shown[i].size.x + (i > first ? row->spacing : 0);
        float left = -total / 2;
        // The last line stays at 0 and earlier ones go negative: two lines of height 40 with
        // lineSpacing 10 get -50 and 0.
        float down = -static_cast<float>(counts.size() - 1 - line) * (lineHeight + row->lineSpacing);
        for (size_t i = first; i < first + counts[line]; ++i) {
            if (shown[i].object == &child) return Vector2{left + shown[i].size.x / 2, down};
            left += shown[i].size.x + row->spacing;
        }
    }
    return std::nullopt;
}

}  // namespace engine
