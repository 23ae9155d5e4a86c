// An on/off box. A press on an interactable toggle flips it; every change calls
// onValueChanged with the new state as a bool.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_binding.h"

namespace engine {

class Toggle : public Component {
public:
    bool interactable = true;
    Color boxColor = Color::white();
    Color checkColor{0.1f, 0.6f, 0.2f, 1};
    std::vector<UiBinding> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);  // notifies on a change
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    // What a press does: flips when interactable; returns whether it did.
    bool press();

    void SetIsOn(bool on) { setIsOn(on); }
    void checkNames() const override { checkBindings(onValueChanged, "onValueChanged"); }
    static void reflect(TypeBuilder<Toggle>& type);

private:
    bool isOn_ = false;
};

}  // namespace engine
