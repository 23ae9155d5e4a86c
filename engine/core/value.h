// An argument passed to an operation called by name (a button's binding, an animation event, a
// scheduled call).
#pragma once

#include <string>
#include <variant>

namespace engine {

class Object;

struct Value {
    std::variant<std::monostate, bool, int, float, std::string, Object*> data;

    Value() = default;
    Value(bool v) : data(v) {}
    Value(int v) : data(v) {}
    Value(float v) : data(v) {}
    Value(double v) : data(static_cast<float>(v)) {}
    Value(const char* v) : data(std::string(v)) {}
    Value(std::string v) : data(std::move(v)) {}
    Value(Object* v) : data(v) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(data); }
    std::string describe() const;
};

}  // namespace engine
