#include "engine/ui/key_binding.h"

namespace engine {

void KeyBinding::press() {
    if (Button* target = button.get()) target->click();
    invokeAll(bindings);
}

void KeyBinding::reflect(TypeBuilder<KeyBinding>& type) {
    type.field("key", &KeyBinding::key).field("button", &KeyBinding::button).field("bindings", &KeyBinding::bindings);
}

}  // namespace engine
