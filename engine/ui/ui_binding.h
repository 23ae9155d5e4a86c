// A designer's wiring from a widget to game code: "call operation X of component type Y on
// object Z with this argument". Buttons, sliders, toggles, pointer handlers and key bindings
// keep lists of these.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/value.h"

namespace engine {

enum class BindingArgumentKind { None, Int, Float, Bool, String, Object };

template <>
struct EnumNames<BindingArgumentKind> {
    static constexpr bool available = true;
    static const std::vector<std::string>& names() {
        static const std::vector<std::string> n{"none", "int", "float", "bool", "string", "object"};
        return n;
    }
};

struct UiBinding {
    Handle<GameObject> target;
    std::string component;  // registered type name
    std::string operation;
    BindingArgumentKind argumentKind = BindingArgumentKind::None;
    int intArgument = 0;
    float floatArgument = 0;
    bool boolArgument = false;
    std::string stringArgument;
    Handle<GameObject> objectArgument;

    static void reflect(FieldList<UiBinding>& fields);

    // The designer's fixed argument, or none.
    Value argument() const;
    // Calls the operation. A binding with no fixed argument passes `changed` (a slider's new
    // value, a toggle's new state) when there is one. Returns false, after one log line, when the
    // target, the component or the operation is missing.
    bool invoke(const std::optional<Value>& changed = std::nullopt) const;
};

// Throws FieldRefusal (at "<field>/<index>/component" or ".../operation") for the first binding of
// `bindings` whose target has no such component or whose component has no such operation. A
// binding with no target is left to its click, which logs it.
void checkBindings(const std::vector<UiBinding>& bindings, const std::string& field);

// Calls every binding in order; one broken binding does not stop the rest.
void invokeAll(const std::vector<UiBinding>& bindings, const std::optional<Value>& changed = std::nullopt);

}  // namespace engine
