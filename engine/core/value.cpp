/*
 * Turns a Value into short text by picking the Visitor overload for the type held: strings gain
 * quotes, an object pointer is only tested for null, and the empty state reads as "nothing".
 */
#include "engine/core/value.h"

#include "engine/core/object.h"

namespace engine {

std::string Value::describe() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return std::to_string(v); }
        std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
        std::string operator()(Object* v) const { return v ? "an object" : "no object"; }
    };
    return std::visit(Visitor{}, data);
}

}  // namespace engine
