/*
 * Carries out a press by running the bindings, and exposes the button's settings and
 * SetInteractable by name through reflection.
 */
#include "engine/ui/button.h"

namespace engine {

bool Button::click() {
    // A switched-off component refuses the press just like one marked not interactable.
    if (!interactable || !isActiveAndEnabled()) return false;
    invokeAll(onClick);
    return true;
}

void Button::reflect(TypeBuilder<Button>& type) {
    type.field("interactable", &Button::interactable)
        .field("normalColor", &Button::normalColor)
        .field("disabledColor", &Button::disabledColor)
        .field("disabledOutline", &Button::disabledOutline)
        .field("onClick", &Button::onClick)
        .operation("SetInteractable", &Button::SetInteractable);
}

}  // namespace engine
