// A dialog that holds the screen while it is shown. A backdrop of backdropColor covers the
// whole screen behind it, so what lies below shows dimmed; a press that misses the dialog (and
// whatever is drawn above it) lands on the backdrop and goes no further, and only the key
// bindings on the dialog, inside it or drawn above it answer keys. With several dialogs shown,
// the one drawn last holds the screen.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace engine {

class Modal : public Component {
public:
    Color backdropColor{0.02f, 0.03f, 0.07f, 0.72f};

    static void reflect(TypeBuilder<Modal>& type);
};

// The widgets that take input now, bottom first: with a dialog shown, the dialog that holds the
// screen and everything drawn after it; otherwise every widget.
struct InputLayer {
    std::vector<GameObject*> widgets;
    GameObject* modal = nullptr;  // the dialog holding the screen, or nullptr
};
InputLayer inputLayer(World& world);

// Whether a dialog holds the screen. Cheap when none is shown (most frames of a race): the
// world's list of dialogs answers without walking the widgets.
bool dialogShown(World& world);

}  // namespace engine
