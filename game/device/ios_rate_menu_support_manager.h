// A rate panel that stops the game while it is up: on its first frame and every frame after,
// the time scale goes back to 0, whatever else set it. Its OK button restores the time scale
// and removes the panel.
#pragma once

#include "engine/core/reflection.h"

namespace game {

class IOSRateMenuSupportManager : public engine::Component {
public:
    void start() override;
    void update() override;

    void okButtonCLicked();

    static void reflect(engine::TypeBuilder<IOSRateMenuSupportManager>& type);

private:
    // The panel's removal waits for the end of the frame; until then it must not freeze time
    // again, or the game would stay stopped once the panel is gone.
    bool dismissed_ = false;
};

}  // namespace game
