// Lines a widget's shown children up side by side, centred in it. Each child keeps its own width
// (sizeDelta.x) and its vertical placement; its horizontal anchors and position are replaced by
// the row's. Switched-off children take no room, so four shown buttons of eight sit in the
// middle, as eight do. Gaps are `spacing` reference pixels.
//
// With `wrap` on, children that do not fit the row's width in one line go on more lines, as
// evenly shared as they can be (eight that fit four to a line make two lines of four, five make
// three and two). The last line stays where the children put themselves and the lines before
// it stack above it, `lineSpacing` apart, so a row at the bottom of the screen grows upwards.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

class RowLayout : public Component {
public:
    float spacing = 0;
    bool wrap = false;
    float lineSpacing = 0;

    static void reflect(TypeBuilder<RowLayout>& type);
};

// Where the row that holds `child` puts it, in reference pixels: x is its centre right of the
// row's centre, y how far it moves down from its own vertical place (negative: up, for the lines
// above the last). `rowWidth` is the row's width in reference pixels. nullopt when its parent
// lays out no row or the child is not shown.
std::optional<Vector2> rowOffsetOf(const GameObject& child, float rowWidth);

}  // namespace engine
