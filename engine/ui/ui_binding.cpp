/*
 * Carries out calls that were wired up as data. A widget hands its list and new value to
 * invokeAll, which runs each binding in turn; invoke finds the target, then the component by type
 * name, then the operation, and calls it with the chosen argument. A missing link is logged and
 * ends that binding alone.
 */
#include "engine/ui/ui_binding.h"

#include "engine/core/log.h"

namespace engine {

void UiBinding::reflect(FieldList<UiBinding>& fields) {
    fields.field("target", &UiBinding::target)
        .field("component", &UiBinding::component)
        .field("operation", &UiBinding::operation)
        .field("argumentKind", &UiBinding::argumentKind)
        .field("intArgument", &UiBinding::intArgument)
        .field("floatArgument", &UiBinding::floatArgument)
        .field("boolArgument", &UiBinding::boolArgument)
        .field("stringArgument", &UiBinding::stringArgument)
        .field("objectArgument", &UiBinding::objectArgument);
}

Value UiBinding::argument() const {
    switch (argumentKind) {
        case BindingArgumentKind::None: return {};
        case BindingArgumentKind::Int: return intArgument;
        case BindingArgumentKind::Float: return floatArgument;
        case BindingArgumentKind::Bool: return boolArgument;
        case BindingArgumentKind::String: return stringArgument;
        // Passed as a pointer to the Object base; it is null when the handle no longer leads to an
        // object.
        case BindingArgumentKind::Object: return static_cast<Object*>(objectArgument.get());
    }
    return {};
}

bool UiBinding::invoke(const std::optional<Value>& changed) const {
    GameObject* object = target.get();
    if (!object) {
        Log::warning("UI binding " + component + "." + operation + ": its target object is gone");
        return false;
    }
    Component* found = nullptr;
    // The first component whose type name matches exactly is used; a second one of that type on
    // the same object is not called.
    for (Component* c : object->getComponents<Component>())
        if (c->typeName() == component) {
            found = c;
            break;
        }
    if (!found) {
        Log::warning("UI binding " + component + "." + operation + ": " + object->name() + " has no " + component);
        return false;
    }
    if (!found->typeInfo().findOperation(operation)) {
        Log::warning("UI binding " + component + "." + operation + ": " + component + " has no operation " + operation);
        return false;
    }
    std::vector<Value> arguments;
    // The fixed argument wins: a slider moved to 0.4 passes 0.4 through a binding of kind None,
    // but 3 through one fixed to the int 3. With neither, the operation is called with an empty
    // list.
    if (argumentKind != BindingArgumentKind::None)
        arguments.push_back(argument());
    else if (changed)
        arguments.push_back(*changed);
    found->callOperation(operation, arguments);
    return true;
}

void invokeAll(const std::vector<UiBinding>& bindings, const std::optional<Value>& changed) {
    if (bindings.empty()) return;  // a bar the HUD moves every step calls nothing
    // Copy: a called operation may change the widget that owns the list.
    std::vector<UiBinding> snapshot = bindings;
    // The result is ignored, so a binding that returned false does not hold up the next.
    for (const UiBinding& b : snapshot) b.invoke(changed);
}

}  // namespace engine
