// An on/off control. A press on an interactable toggle flips it; every change calls
// onValueChanged with the new state as a bool. It draws as a box with a check in it, or (style
// "switch") as a sliding switch: a track in checkColor with the knob at the right when on, in
// offColor with the knob at the left when off, with onCaption or offCaption on the free side.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_binding.h"

namespace engine {

enum class ToggleStyle { Box, Switch };

template <>
struct EnumNames<ToggleStyle> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"box", "switch"};
        return n;
    }
};

class Toggle : public Component {
public:
    bool interactable = true;
    Color boxColor = Color::white();
    Color checkColor{0.1f, 0.6f, 0.2f, 1};
    ToggleStyle style = ToggleStyle::Box;
    Color offColor{0.45f, 0.47f, 0.5f, 1};
    std::string onCaption, offCaption;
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
