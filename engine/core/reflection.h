// Reflection: each component type registers, next to its class, its designer fields and its
// callable operations. The one table serves the scene loader, template instantiation, UI
// bindings, animation events and calls scheduled by name.
//
//   void Speedometer::reflect(TypeBuilder<Speedometer>& type) {
//       type.field("speed", &Speedometer::speed, {0, 300})  // the values a designer may write
//           .field("needle", &Speedometer::needle)
//           .operation("Reset", &Speedometer::Reset);
//   }
//
// Each component library registers its types in one function that the host calls before it
// loads a scene (registration is explicit, so the linker never drops a type nobody names):
//
//   void registerDashboardComponents(TypeRegistry& types) {
//       types.add<Speedometer>("Speedometer");
//   }
//
// Every number field has a range (NumberRange, field_codec.h): the one its row names, or the
// default one. A number outside it refuses the file, as the level files' key table does.
//
// Frame callbacks (update, fixedUpdate, lateUpdate) must be declared public in a component so
// that registration can see which ones a type overrides.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/value.h"

namespace engine {

enum class FieldKind { Bool, Int, Float, String, Vector3, Color, Other };

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    // `owner` points at the object of the type that declared the field list.
    std::function<void(void* owner, const Json& value, ReadContext& context)> read;
    std::function<Json(const void* owner, WriteContext& context)> write;
    std::function<void*(void* owner)> address;  // for live editing of plain values
};

enum class ParamKind { Bool, Int, Float, String, Object };

struct OperationInfo {
    std::string name;
    std::vector<ParamKind> parameters;
    std::function<void(Component& target, const std::vector<Value>& arguments)> call;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    std::function<void*(Component*)> self;               // the component as its own type
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    uint32_t callbacks = 0;  // CallbackBits the type overrides

    const FieldInfo* findField(std::string_view fieldName) const;
    const OperationInfo* findOperation(std::string_view operationName) const;
};

// Fields of a plain struct used inside components (a list entry, a catalogue row).
template <class Owner>
class FieldList {
public:
    // A number field, or a list of numbers, takes `range` (the default one when not given).
    template <class F>
    FieldList& field(std::string name, F Owner::*member, NumberRange range = {}) {
        FieldInfo info;
        info.name = std::move(name);
        info.kind = fieldKindOf<F>();
        info.read = [member, range](void* owner, const Json& value, ReadContext& context) {
            FieldCodec<F>::read(value, static_cast<Owner*>(owner)->*member, context);
            checkNumbers<F>(value, range, context);
        };
        info.write = [member](const void* owner, WriteContext& context) {
            return FieldCodec<F>::write(static_cast<const Owner*>(owner)->*member, context);
        };
        info.address = [member](void* owner) -> void* { return &(static_cast<Owner*>(owner)->*member); };
        fields_.push_back(std::move(info));
        return *this;
    }
    std::vector<FieldInfo>& fields() { return fields_; }

    template <class F>
    static constexpr FieldKind fieldKindOf() {
        if constexpr (std::is_same_v<F, bool>) return FieldKind::Bool;
        // Int means "edit through an int*": plain ints and int-sized enumerations.
        else if constexpr (std::is_same_v<F, int> || (std::is_enum_v<F> && sizeof(F) == sizeof(int)))
            return FieldKind::Int;
        else if constexpr (std::is_floating_point_v<F>)
            return FieldKind::Float;
        else if constexpr (std::is_same_v<F, std::string>)
            return FieldKind::String;
        else if constexpr (std::is_same_v<F, Vector3>)
            return FieldKind::Vector3;
        else if constexpr (std::is_same_v<F, Color>)
            return FieldKind::Color;
        else
            return FieldKind::Other;
    }

protected:
    template <class F>
    static void checkNumbers(const Json& value, NumberRange range, ReadContext& context) {
        if constexpr (std::is_arithmetic_v<F> && !std::is_same_v<F, bool>) {
            checkNumberRange(value, range, std::is_integral_v<F>, context);
        } else if constexpr (IsNumberList<F>::value) {
            if (!value.is_array()) return;
            for (size_t i = 0; i < value.size(); ++i) {
                PathScope at(context, std::to_string(i));
                checkNumberRange(value[i], range, std::is_integral_v<typename F::value_type>, context);
            }
        }
    }
    template <class F>
    struct IsNumberList : std::false_type {};
    template <class E>
    struct IsNumberList<std::vector<E>> : std::bool_constant<std::is_arithmetic_v<E> && !std::is_same_v<E, bool>> {};

    std::vector<FieldInfo> fields_;
};

template <class T>
const std::vector<FieldInfo>& structFieldsOf() {
    static const std::vector<FieldInfo> fields = [] {
        FieldList<T> list;
        T::reflect(list);
        return std::move(list.fields());
    }();
    return fields;
}

template <class T>
    struct FieldCodec < T,
    std::enable_if_t < std::is_class_v<T>&& requires(FieldList<T>& f) {
    T::reflect(f);
} >> {static void read(const Json& v, T& out, ReadContext& c){readStructFields(v, &out, structFieldsOf<T>(), c);
}  // namespace engine
static Json write(const T& v, WriteContext& c) { return writeStructFields(&v, structFieldsOf<T>(), c); }
}
;

// Converts a Value to an operation's parameter type; throws std::invalid_argument on a mismatch.
template <class P>
struct ArgumentOf;

template <class T>
class TypeBuilder : public FieldList<T> {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class R, class... Args>
    TypeBuilder& operation(std::string name, R (T::*method)(Args...)) {
        OperationInfo op;
        op.name = std::move(name);
        (op.parameters.push_back(ArgumentOf<std::decay_t<Args>>::kind), ...);
        op.call = [method, opName = op.name](Component& target, const std::vector<Value>& arguments) {
            if (arguments.size() < sizeof...(Args))
                throw std::invalid_argument(opName + " takes " + std::to_string(sizeof...(Args)) + " argument(s)");
            T& self = *static_cast<T*>(target.typeInfo().self(&target));
            callWith(self, method, arguments, std::index_sequence_for<Args...>{});
        };
        info_.operations.push_back(std::move(op));
        return *this;
    }
    template <class F>
    TypeBuilder& field(std::string name, F T::*member, NumberRange range = {}) {
        FieldList<T>::field(std::move(name), member, range);
        return *this;
    }
    // Takes on the fields and operations of a registered base type.
    template <class Base>
    TypeBuilder& inherit();

private:
    template <class R, class... Args, size_t... I>
    static void callWith(T& self, R (T::*method)(Args...), const std::vector<Value>& arguments,
                         std::index_sequence<I...>) {
        (self.*method)(ArgumentOf<std::decay_t<Args>>::from(arguments[I])...);
    }
    TypeInfo& info_;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    std::vector<const TypeInfo*> all() const;

    // Registers T under `name` with the fields T::reflect declares (if it has one).
    template <class T>
    const TypeInfo& add(std::string name);
    // The registration of T, made on first use with its C++ name when T was never registered.
    template <class T>
    const TypeInfo& of();

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
};

std::string readableTypeName(const std::type_info& type);

template <class T>
uint32_t overriddenCallbacks() {
    uint32_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) bits |= kUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) bits |= kFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) bits |= kLateUpdate;
    using CollisionCallback = void (Component::*)(const Collision&);
    using TriggerCallback = void (Component::*)(Collider&);
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), CollisionCallback>) bits |= kCollisionEnter;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionStay), CollisionCallback>) bits |= kCollisionStay;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionExit), CollisionCallback>) bits |= kCollisionExit;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), TriggerCallback>) bits |= kTriggerEnter;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerStay), TriggerCallback>) bits |= kTriggerStay;
    if constexpr (!std::is_same_v<decltype(&T::onTriggerExit), TriggerCallback>) bits |= kTriggerExit;
    return bits;
}

template <class T>
const TypeInfo& TypeRegistry::add(std::string name) {
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = [] { return std::unique_ptr<Component>(new T()); };
    info->self = [](Component* c) -> void* { return static_cast<T*>(c); };
    info->callbacks = overriddenCallbacks<T>();
    TypeInfo* raw = info.get();
    byName_[name] = std::move(info);
    byType_[typeid(T)] = raw;
    if constexpr (requires(TypeBuilder<T> & b) { T::reflect(b); }) {
        TypeBuilder<T> builder(*raw);
        T::reflect(builder);
        for (auto& f : builder.fields()) raw->fields.push_back(std::move(f));
    }
    return *raw;
}

template <class T>
const TypeInfo& TypeRegistry::of() {
    if (auto it = byType_.find(typeid(T)); it != byType_.end()) return *it->second;
    return add<T>(readableTypeName(typeid(T)));
}

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::inherit() {
    const TypeInfo& base = TypeRegistry::instance().of<Base>();
    for (const FieldInfo& f : base.fields) {
        FieldInfo copy = f;
        // Base fields expect a Base*; our owner pointer is a T*.
        copy.read = [r = f.read](void* owner, const Json& v, ReadContext& c) {
            r(static_cast<Base*>(static_cast<T*>(owner)), v, c);
        };
        copy.write = [w = f.write](const void* owner, WriteContext& c) {
            return w(static_cast<const Base*>(static_cast<const T*>(owner)), c);
        };
        copy.address = [a = f.address](void* owner) { return a(static_cast<Base*>(static_cast<T*>(owner))); };
        this->fields_.push_back(std::move(copy));
    }
    for (const OperationInfo& op : base.operations) info_.operations.push_back(op);
    return *this;
}

// Arguments of operations.
template <>
struct ArgumentOf<bool> {
    static constexpr ParamKind kind = ParamKind::Bool;
    static bool from(const Value& v);
};
template <>
struct ArgumentOf<int> {
    static constexpr ParamKind kind = ParamKind::Int;
    static int from(const Value& v);
};
template <>
struct ArgumentOf<float> {
    static constexpr ParamKind kind = ParamKind::Float;
    static float from(const Value& v);
};
template <>
struct ArgumentOf<std::string> {
    static constexpr ParamKind kind = ParamKind::String;
    static std::string from(const Value& v);
};
Object* objectArgument(const Value& v);
GameObject* gameObjectArgument(const Value& v);
Component* componentArgument(const Value& v, const std::function<Component*(GameObject&)>& pick);

template <class P>
struct ArgumentOf<P*> {
    static constexpr ParamKind kind = ParamKind::Object;
    static P* from(const Value& v) {
        if constexpr (std::is_same_v<P, GameObject>) {
            return gameObjectArgument(v);
        } else {
            Component* c = componentArgument(v, [](GameObject& o) -> Component* { return findComponentOn<P>(o); });
            if (c && !dynamic_cast<P*>(c))
                throw std::invalid_argument("argument is not a " + readableTypeName(typeid(P)));
            return static_cast<P*>(c);
        }
    }
};

}  // namespace engine

// Reference fields look components up on objects; bring the object type in for every user.
#include "engine/core/game_object.h"
