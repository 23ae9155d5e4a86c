#include "engine/ui/modal.h"

#include <algorithm>

#include "engine/ui/widget_order.h"

namespace engine {

void Modal::reflect(TypeBuilder<Modal>& type) { type.field("backdropColor", &Modal::backdropColor); }

InputLayer inputLayer(World& world) {
    InputLayer layer;
    for (Canvas* canvas : canvasesInDrawOrder(world))
        for (GameObject* widget : widgetsInDrawOrder(*canvas)) {
            Modal* modal = widget->getComponent<Modal>();
            if (modal && modal->enabled()) {
                layer.widgets.clear();
                layer.modal = widget;
            }
            layer.widgets.push_back(widget);
        }
    return layer;
}

bool dialogShown(World& world) {
    const auto& dialogs = world.componentsOfType<Modal>();
    if (std::none_of(dialogs.begin(), dialogs.end(), [](const Modal* d) { return d->isActiveAndEnabled(); }))
        return false;
    return inputLayer(world).modal != nullptr;
}

}  // namespace engine
