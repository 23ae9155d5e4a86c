/*
 * Looks up registered types and their members, and converts loosely typed Values into the
 * arguments an operation takes. Two maps lead to one TypeInfo: the map by name owns it, the map by
 * C++ type only points at it. Conversions throw std::invalid_argument on a mismatch, and the
 * object ones all start from objectArgument before narrowing the result.
 */
#include "engine/core/reflection.h"

#include <cxxabi.h>

#include "engine/core/game_object.h"

namespace engine {

const FieldInfo* TypeInfo::findField(std::string_view fieldName) const {
    // Scans in list order, so the first of two fields with the same name wins.
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view operationName) const {
    for (const auto& op : operations)
        if (op.name == operationName) return &op;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    // The map's transparent std::less<> lets a string_view search without building a string.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> list;
    // The map is sorted, so the list comes out in name order.
    for (auto& [name, info] : byName_) list.push_back(info.get());
    return list;
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // __cxa_demangle allocates with malloc, so the buffer is freed here once copied; on failure it
    // is null, which free ignores.
    std::free(demangled);
    // Drop namespaces: registered names are plain class names.
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

bool ArgumentOf<bool>::from(const Value& v) {
    if (auto* b = std::get_if<bool>(&v.data)) return *b;
    // Whole numbers count too: 0 is false, anything else true.
    if (auto* i = std::get_if<int>(&v.data)) return *i != 0;
    throw std::invalid_argument("expected true or false, got " + v.describe());
}

// Floats are refused rather than truncated, so 2.5 never becomes 2.
int ArgumentOf<int>::from(const Value& v) {
    if (auto* i = std::get_if<int>(&v.data)) return *i;
    throw std::invalid_argument("expected a whole number, got " + v.describe());
}

float ArgumentOf<float>::from(const Value& v) {
    if (auto* f = std::get_if<float>(&v.data)) return *f;
    // A whole number is accepted as a float, so 3 gives 3.0f; beyond 16777216 it may round.
    if (auto* i = std::get_if<int>(&v.data)) return static_cast<float>(*i);
    throw std::invalid_argument("expected a number, got " + v.describe());
}

std::string ArgumentOf<std::string>::from(const Value& v) {
    if (auto* s = std::get_if<std::string>(&v.data)) return *s;
    throw std::invalid_argument("expected text, got " + v.describe());
}

Object* objectArgument(const Value& v) {
    if (v.isNone()) return nullptr;
    if (auto* o = std::get_if<Object*>(&v.data)) return *o;
    throw std::invalid_argument("expected an object, got " + v.describe());
}

GameObject* gameObjectArgument(const Value& v) {
    Object* o = objectArgument(v);
    if (!o) return nullptr;
    if (auto* g = dynamic_cast<GameObject*>(o)) return g;
    // A component stands for the object it sits on.
    if (auto* c = dynamic_cast<Component*>(o)) return &c->gameObject();
    throw std::invalid_argument("expected a scene object");
}

Component* componentArgument(const Value& v, const std::function<Component*(GameObject&)>& pick) {
    Object* o = objectArgument(v);
    if (!o) return nullptr;
    // Returned without checking its type; ArgumentOf<P*> does that afterwards.
    if (auto* c = dynamic_cast<Component*>(o)) return c;
    if (auto* g = dynamic_cast<GameObject*>(o)) {
        // Finding nothing throws, so a null result can only mean the argument itself was empty.
        if (Component* c = pick(*g)) return c;
        throw std::invalid_argument("the object " + g->name() + " has no such component");
    }
    throw std::invalid_argument("expected a component");
}

}  // namespace engine
