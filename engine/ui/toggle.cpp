/*
 * Keeps an on/off state and calls the bindings when it changes. A press goes through setIsOn, so
 * user input and code notify alike.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::setIsOn(bool on) {
    // Also ends the loop when a called operation sets the same state again.
    if (on == isOn_) return;
    isOn_ = on;
    invokeAll(onValueChanged, Value(isOn_));
}

bool Toggle::press() {
    // A refused press changes nothing and notifies no one.
    if (!interactable || !isActiveAndEnabled()) return false;
    setIsOn(!isOn_);
    return true;
}

void Toggle::reflect(TypeBuilder<Toggle>& type) {
    type.field("isOn", &Toggle::isOn_)
        .field("interactable", &Toggle::interactable)
        .field("boxColor", &Toggle::boxColor)
        .field("checkColor", &Toggle::checkColor)
        .field("style", &Toggle::style)
        .field("offColor", &Toggle::offColor)
        .field("onCaption", &Toggle::onCaption)
        .field("offCaption", &Toggle::offCaption)
        .field("onValueChanged", &Toggle::onValueChanged)
        .operation("SetIsOn", &Toggle::SetIsOn);
}

}  // namespace engine
