// The HUD's hint while the player's racer crawls in the wrong form: the frame of the form button
// the section wants blinks in warningColor (on real time, so it keeps blinking through a tutorial
// stop) until the racer has that form or the section is behind it. The buttons are the hub's.
#pragma once

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/image.h"

namespace game {

class FormWarning : public engine::Component {
public:
    engine::Color warningColor{1, 0.55f, 0, 1};
    float blinksPerSecond = 2.5f;

    void update() override;
    void onDisable() override { clear(); }

    // The button image blinking now, or nullptr.
    engine::Image* warned() const { return warned_.get(); }

    static void reflect(engine::TypeBuilder<FormWarning>& type);

private:
    engine::Image* neededButton() const;
    void clear();

    engine::Handle<engine::Image> warned_;
    engine::Color designerOutline_;
};

}  // namespace game
