// Lets a button show or hide a panel: the race screen's start control hides the instruction
// panel, a pop-up's close control hides the pop-up.
#pragma once

#include "engine/core/reflection.h"

namespace app {

class PanelSwitch : public engine::Component {
public:
    void Show();
    void Hide();

    static void reflect(engine::TypeBuilder<PanelSwitch>& type);
};

// Registers the scene wiring helpers (PanelSwitch).
void registerSceneWiringComponents(engine::TypeRegistry& types);

}  // namespace app
