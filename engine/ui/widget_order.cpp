/*
 * Flattens the UI into draw order: enabled top-level canvases are sorted, and a pre-order walk
 * lists the objects of one canvas, parents before children.
 */
#include "engine/ui/widget_order.h"

#include <algorithm>

namespace engine {
namespace {
void collect(GameObject& object, std::vector<GameObject*>& out) {
    // An inactive object ends the walk here, so its whole subtree is left out.
    if (!object.activeInHierarchy()) return;
    out.push_back(&object);
    for (Transform* child : object.transform().children()) collect(child->gameObject(), out);
}

bool insideAnotherCanvas(const Canvas& canvas) {
    // Starts at the parent, or a canvas would find itself.
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return true;
    return false;
}
}  // namespace

std::vector<Canvas*> canvasesInDrawOrder(World& world) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : world.componentsOfType<Canvas>())
        if (c->isActiveAndEnabled() && !insideAnotherCanvas(*c)) canvases.push_back(c);
    // Stable, so canvases of equal sortOrder keep the order the world lists them in.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

std::vector<GameObject*> widgetsInDrawOrder(Canvas& canvas) {
    std::vector<GameObject*> out;
    collect(canvas.gameObject(), out);
    return out;
}

}  // namespace engine
