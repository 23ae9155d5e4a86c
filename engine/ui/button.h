// A pressable widget. A press on an interactable button calls its onClick bindings in order;
// a press on one that is not interactable is swallowed. The look is the object's Image tinted by
// normalColor or disabledColor (a plain rect in that colour when there is no Image). A row of
// choices that marks the current one by making it not interactable gives it disabledOutline: the
// Image's frame is drawn in that colour meanwhile, so the choice reads as selected, not greyed out.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/ui_binding.h"

namespace engine {

class Button : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Color disabledOutline{0, 0, 0, 0};
    std::vector<UiBinding> onClick;

    // What a press does: runs the bindings when interactable; returns whether it did.
    bool click();
    Color tint() const { return interactable ? normalColor : disabledColor; }

    void SetInteractable(bool value) { interactable = value; }
    void checkNames() const override { checkBindings(onClick, "onClick"); }
    static void reflect(TypeBuilder<Button>& type);
};

}  // namespace engine
