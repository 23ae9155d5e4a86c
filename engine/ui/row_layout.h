// Lines a widget's shown children up side by side, centred in it. Each child keeps its own width
// (sizeDelta.x) and its vertical placement; its horizontal anchors and position are replaced by
// the row's. Switched-off children take no room, so four shown buttons of eight sit in the
// middle, as eight do. Gaps are `spacing` reference pixels.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace engine {

class RowLayout : public Component {
public:
    float spacing = 0;

    static void reflect(TypeBuilder<RowLayout>& type);
};

// Where the row that holds `child` puts its centre, in reference pixels right of the row's
// centre; nullopt when its parent lays out no row or the child is not shown.
std::optional<float> rowOffsetOf(const GameObject& child);

}  // namespace engine
