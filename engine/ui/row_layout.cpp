#include "engine/ui/row_layout.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

void RowLayout::reflect(TypeBuilder<RowLayout>& type) { type.field("spacing", &RowLayout::spacing); }

std::optional<float> rowOffsetOf(const GameObject& child) {
    const Transform* parent = child.transform().parent();
    if (!parent || !child.activeSelf()) return std::nullopt;
    const RowLayout* row = parent->gameObject().getComponent<RowLayout>();
    if (!row || !row->enabled()) return std::nullopt;
    std::vector<std::pair<const GameObject*, float>> shown;
    float total = 0;
    for (const Transform* t : parent->children()) {
        const GameObject& sibling = t->gameObject();
        const UiRect* rect = sibling.getComponent<UiRect>();
        if (!rect || !sibling.activeSelf()) continue;
        if (!shown.empty()) total += row->spacing;
        shown.emplace_back(&sibling, rect->sizeDelta.x);
        total += rect->sizeDelta.x;
    }
    float left = -total / 2;
    for (const auto& [sibling, width] : shown) {
        if (sibling == &child) return left + width / 2;
        left += width + row->spacing;
    }
    return std::nullopt;
}

}  // namespace engine
