#include "engine/ui/modal.h"

#include <algorithm>

#include "engine/ui/widget_order.h"

namespace engine {

void Modal::reflect(TypeBuilder<Modal>& type) { type.field("backdropColor", &Modal::backdropColor); }

InputLayer inputLayer(World& world) {
    // The widgets that are dialogs: an object drawn is active, so its dialog (its first Modal)
    // holds the screen when that Modal is switched on, that is active and enabled.
    std::vector<const GameObject*> dialogs;
    for (const Modal* modal : world.componentsOfType<Modal>())
        if (modal->isActiveAndEnabled() && modal->gameObject().getComponent<Modal>() == modal)
            dialogs.push_back(&modal->gameObject());
    InputLayer layer;
    for (Canvas* canvas : canvasesInDrawOrder(world))
        for (GameObject* widget : widgetsInDrawOrder(*canvas)) {
            if (!dialogs.empty() && std::find(dialogs.begin(), dialogs.end(), widget) != dialogs.end()) {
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
