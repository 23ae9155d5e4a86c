/*
 * Works out where a widget lies on the screen, in pixels, and how many pixels one of its reference
 * units takes. Each placement builds on the parent's, so the calculation climbs the hierarchy
 * until it meets a Canvas or an object without a parent. layoutOf climbs anew on every call, while
 * WidgetLayouts remembers each result for its screen size; both share placeWidget and differ only
 * in how they get the parent's layout.
 */
#include "engine/ui/ui_rect.h"

#include <optional>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/row_layout.h"

namespace engine {

void UiRect::reflect(TypeBuilder<UiRect>& type) {
    type.field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta)
        .field("pivot", &UiRect::pivot)
        .field("raycastTarget", &UiRect::raycastTarget)
        .field("turnsInLandscape", &UiRect::turnsInLandscape)
        .field("landscape", &UiRect::landscape);
}

void UiPlacement::reflect(FieldList<UiPlacement>& fields) {
    fields.field("anchorMin", &UiPlacement::anchorMin)
        .field("anchorMax", &UiPlacement::anchorMax)
        .field("anchoredPosition", &UiPlacement::anchoredPosition)
        .field("sizeDelta", &UiPlacement::sizeDelta)
        .field("pivot", &UiPlacement::pivot);
}

UiPlacement UiRect::placementOn(Vector2 screenSize) const {
    // The landscape placement replaces all five values together. A square screen keeps the
    // ordinary one.
    if (turnsInLandscape && screenSize.x > screenSize.y) return landscape;
    return {anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot};
}

namespace {
Vector2 times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// The placement of `object` given its parent's; `parentOf` gives the parent's placement.
template <class ParentLayout>
WidgetLayout placeWidget(const GameObject& object, Vector2 screenSize, ParentLayout&& parentOf) {
    // A Canvas covers the whole screen and ignores its parents, so the climb ends here.
    if (const Canvas* canvas = object.getComponent<Canvas>()) {
        float s = canvas->scaleFactor(screenSize);
        return {{{0, 0}, screenSize}, {s, s}};
    }
    const Transform* parentTransform = object.transform().parent();
    const WidgetLayout parent =
        parentTransform ? parentOf(parentTransform->gameObject()) : WidgetLayout{{{0, 0}, screenSize}, {1, 1}};
    Vector3 local = object.transform().localScale();
    Vector2 ownScale{local.x, local.y};
    const UiRect* rect = object.getComponent<UiRect>();
    // Without a UiRect the object takes its parent's rectangle and passes on only its scale.
    if (!rect) return {parent.rect, times(parent.pixelScale, ownScale)};

    const UiPlacement place = rect->placementOn(screenSize);
    Vector2 anchorMin = place.anchorMin, anchorMax = place.anchorMax, anchoredPosition = place.anchoredPosition;
    // The parent's width is in screen pixels and the row works in reference pixels; a zero scale
    // must not be divided by.
    const float rowWidth = parent.pixelScale.x > 0 ? parent.rect.size().x / parent.pixelScale.x : 0;
    if (std::optional<Vector2> offset = rowOffsetOf(object, rowWidth)) {
        anchorMin.x = anchorMax.x = 0.5f;
        // The row gives the centre, but anchoredPosition places the pivot. With width 100, pivot.x
        // 0 and a centre of 30, the position becomes -20, so the widget spans -20 to 80 at its own
        // scale of 1.
        anchoredPosition.x = offset->x + (place.pivot.x - 0.5f) * place.sizeDelta.x;
        anchoredPosition.y += offset->y;
    }
    Vector2 parentSize = parent.rect.size();
    Vector2 boxMin = parent.rect.min + times(parentSize, anchorMin);
    Vector2 boxSize = times(parentSize, anchorMax - anchorMin);
    Vector2 pivotPoint = boxMin + times(boxSize, place.pivot) + times(anchoredPosition, parent.pixelScale);
    // sizeDelta adds to the anchored box: in a parent 400 pixels wide at scale 2, anchors 0 to 1
    // and a sizeDelta of -20 give 400 - 40 = 360. With equal anchors the box is empty and
    // sizeDelta is the whole size.
    Vector2 unscaled = boxSize + times(place.sizeDelta, parent.pixelScale);
    // Own scale is applied after the pivot point is fixed, so the widget grows or shrinks around
    // its pivot. Its own offset uses the parent's scale; children get the product of both.
    Vector2 size = times(unscaled, ownScale);
    Vector2 min = pivotPoint - times(size, place.pivot);
    return {{min, min + size}, times(parent.pixelScale, ownScale)};
}
}  // namespace

WidgetLayout layoutOf(const GameObject& object, Vector2 screenSize) {
    return placeWidget(object, screenSize,
                       [screenSize](const GameObject& parent) { return layoutOf(parent, screenSize); });
}

const WidgetLayout& WidgetLayouts::of(const GameObject& object) {
    // A remembered placement is returned as it was, so a widget moved since then still reports its
    // earlier place.
    if (auto known = known_.find(&object); known != known_.end()) return known->second;
    // Asking for the parent goes through of() again, so ancestors are remembered too and siblings
    // reuse them.
    WidgetLayout placed = placeWidget(object, screenSize_, [this](const GameObject& parent) { return of(parent); });
    return known_.emplace(&object, placed).first->second;
}

}  // namespace engine
