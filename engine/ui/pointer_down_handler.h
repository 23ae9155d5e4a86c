// Calls its bindings when a press lands anywhere on its widget's rect (and nothing above it
// takes the press first): "tap anywhere to continue" panels, the race screen's start area.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_binding.h"

namespace engine {

class PointerDownHandler : public Component {
public:
    std::vector<UiBinding> onPointerDown;

    void press() { invokeAll(onPointerDown); }
    void checkNames() const override { checkBindings(onPointerDown, "onPointerDown"); }
    static void reflect(TypeBuilder<PointerDownHandler>& type) {
        type.field("onPointerDown", &PointerDownHandler::onPointerDown);
    }
};

}  // namespace engine
