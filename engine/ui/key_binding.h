// A key that stands in for a press: it clicks `button` (as a press would: nothing when the
// button is not interactable) and calls `bindings`. With a `row` instead of a button, it clicks
// the row's shown button at `rowPosition` (0 = the first shown child with a button), so keys
// 1, 2, 3... follow whichever buttons a screen shows, left to right. Key codes are the window's: letters and
// digits are their lower-case ASCII codes, kKeyEscape is the back action.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_binding.h"

namespace engine {

inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeySpace = ' ';
constexpr int digitKey(int digit) { return '0' + digit; }

class KeyBinding : public Component {
public:
    int key = 0;
    Handle<Button> button;
    Handle<GameObject> row;
    int rowPosition = 0;
    std::vector<UiBinding> bindings;

    void press();
    void checkNames() const override { checkBindings(bindings, "bindings"); }
    static void reflect(TypeBuilder<KeyBinding>& type);
};

}  // namespace engine
