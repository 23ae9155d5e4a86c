// Where a widget sits on the screen, relative to its parent widget (or its canvas, which covers
// the whole screen). Screen coordinates are pixels with the origin at the top left and y growing
// downwards, as the window and the pointer report them; anchors follow the same axes, so
// anchor (0, 0) is the parent's top-left corner and (1, 1) its bottom-right.
//
// anchorMin/anchorMax pick a box inside the parent rect (equal anchors pick a point);
// sizeDelta adds to that box's size and anchoredPosition moves the pivot from the anchors'
// pivot-weighted point, both in reference pixels. The object's local scale (x, y) scales the
// widget about its pivot and everything inside it, so a button at scale 1.2 draws and hits
// 20 % bigger.
#pragma once

#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace engine {

struct ScreenRect {
    Vector2 min;  // top left
    Vector2 max;  // bottom right
    Vector2 size() const { return max - min; }
    Vector2 center() const { return (min + max) * 0.5f; }
    bool contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    // Whether the two share any area; rects that only touch along an edge do not.
    bool overlaps(const ScreenRect& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
};

// A widget's placement on one screen: its rect and how many screen pixels one of its own
// reference pixels spans (canvas scale times the scales of the widget and its ancestors).
struct WidgetLayout {
    ScreenRect rect;
    Vector2 pixelScale{1, 1};
};

// One way of placing a widget: the anchors, offset, size and pivot described above.
struct UiPlacement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};

    static void reflect(FieldList<UiPlacement>& fields);
};

class UiRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    // A widget that stands elsewhere on a landscape screen (wider than tall) says so here, and
    // `landscape` is its placement there; the fields above place it on a portrait screen.
    bool turnsInLandscape = false;
    UiPlacement landscape;

    // The placement in force on a screen of this size.
    UiPlacement placementOn(Vector2 screenSize) const;
    // A widget with this flag takes presses even without a button (a pop-up's backdrop that
    // must keep presses from reaching the screen below).
    bool raycastTarget = false;

    static void reflect(TypeBuilder<UiRect>& type);
};

// The placement of `object` on a screen of `screenSize` pixels. An object with a Canvas covers
// the screen; one with a UiRect is placed inside the nearest ancestor that has either; one
// with neither takes its parent's placement (a grouping object). A child of a RowLayout takes
// its horizontal place from the row (and, in a wrapping row, its line).
WidgetLayout layoutOf(const GameObject& object, Vector2 screenSize);

// The placements of many widgets on one screen, each worked out once, so the parents that
// siblings share are not placed again for each of them. Good while no widget moves, changes or
// switches (one press, one pass over the widgets); the answers are layoutOf's.
class WidgetLayouts {
public:
    explicit WidgetLayouts(Vector2 screenSize) : screenSize_(screenSize) {}
    const WidgetLayout& of(const GameObject& object);

private:
    Vector2 screenSize_;
    std::unordered_map<const GameObject*, WidgetLayout> known_;
};

}  // namespace engine
