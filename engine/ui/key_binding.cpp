/*
 * Turns a key press into a button click and a call of its own bindings.
 */
#include "engine/ui/key_binding.h"

namespace engine {

namespace {
Button* shownButtonAt(GameObject& row, int position) {
    int index = 0;
    for (Transform* child : row.transform().children()) {
        Button* candidate = child->gameObject().getComponent<Button>();
        // Hidden or disabled buttons use up no position: if the first of three is hidden, position
        // 0 is the second.
        if (!candidate || !candidate->isActiveAndEnabled()) continue;
        if (index++ == position) return candidate;
    }
    return nullptr;
}
}  // namespace

void KeyBinding::press() {
    // The row is searched only when the handle yields no button; the bindings run either way.
    Button* target = button.get();
    if (!target)
        if (GameObject* buttons = row.get()) target = shownButtonAt(*buttons, rowPosition);
    if (target) target->click();
    invokeAll(bindings);
}

void KeyBinding::reflect(TypeBuilder<KeyBinding>& type) {
    type.field("key", &KeyBinding::key)
        .field("button", &KeyBinding::button)
        .field("row", &KeyBinding::row)
        .field("rowPosition", &KeyBinding::rowPosition)
        .field("bindings", &KeyBinding::bindings);
}

}  // namespace engine
