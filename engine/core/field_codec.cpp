/*
 * Reads vectors, rotations and reflected structs from JSON, writes such structs back, and looks up
 * the objects that references name. A value that does not fit ends in ReadContext::fail, which
 * throws a DataError with the current path, so code after a failed check never runs. References
 * come in a second pass: the Handle codec defers a closure, and that closure calls
 * resolveReference and the casts here.
 */
#include "engine/core/field_codec.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace engine {

namespace {
// Whole values print without an exponent, so a limit of 1e6 reads "1000000" and not "1e+06". The
// 9e15 bound keeps the cast within long long.
std::string writtenNumber(double value) {
    if (value == std::floor(value) && std::fabs(value) < 9e15) return std::to_string(static_cast<long long>(value));
    std::ostringstream out;
    out << value;
    return out.str();
}

// `out` must have room for `maximum` floats; entries past the list's length keep what the caller
// put there.
void readNumbers(const Json& v, float* out, size_t minimum, size_t maximum, ReadContext& c, const char* what) {
    if (!v.is_array() || v.size() < minimum || v.size() > maximum)
        c.fail(std::string("expected ") + what + ", found " + describeJsonType(v));
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) c.fail(std::string("expected ") + what + ", found " + describeJsonType(v[i]) + " in it");
        FieldCodec<float>::read(v[i], out[i], c);
    }
}
}  // namespace

// `whole` only picks the wording: 2.5 against 0 to 10 passes here and is left to the field's
// codec.
void checkNumberRange(const Json& v, NumberRange range, bool whole, ReadContext& c) {
    if (!v.is_number()) return;
    const double value = v.get<double>();
    if (value >= range.min && value <= range.max) return;
    c.fail(std::string(whole ? "expected a whole number from " : "expected a number from ") + writtenNumber(range.min) +
           " to " + writtenNumber(range.max) + ", found " + v.dump());
}

void FieldCodec<Vector2>::read(const Json& v, Vector2& out, ReadContext& c) {
    float n[2] = {0, 0};
    readNumbers(v, n, 2, 2, c, "[x, y]");
    out = {n[0], n[1]};
}

void FieldCodec<Vector3>::read(const Json& v, Vector3& out, ReadContext& c) {
    float n[3] = {0, 0, 0};
    readNumbers(v, n, 3, 3, c, "[x, y, z]");
    out = {n[0], n[1], n[2]};
}

void FieldCodec<Quaternion>::read(const Json& v, Quaternion& out, ReadContext& c) {
    float n[4] = {0, 0, 0, 1};
    readNumbers(v, n, 3, 4, c, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    // The length decides: [0, 90, 0] is taken as Euler angles, while four numbers are normalized,
    // so typed values need not have unit length.
    out = v.size() == 3 ? Quaternion::euler(n[0], n[1], n[2]) : Quaternion{n[0], n[1], n[2], n[3]}.normalized();
}

// `v` must be an object holding "ref", since the message indexes it; the Handle codec checks this
// before deferring.
Object* resolveReference(const Json& v, ReadContext& c, const char* expected) {
    Object* target = c.lookup && *c.lookup ? (*c.lookup)(v) : nullptr;
    if (!target)
        c.fail(std::string("the reference ") + v["ref"].dump() + " resolves to nothing (expected " + expected + ")");
    return target;
}

GameObject* asGameObject(Object* target) { return dynamic_cast<GameObject*>(target); }

// Lets a GameObject handle name a component and get the object it sits on.
GameObject* objectOwning(Object* target) {
    if (auto* object = dynamic_cast<GameObject*>(target)) return object;
    if (auto* component = dynamic_cast<Component*>(target)) return &component->gameObject();
    return nullptr;
}

std::string typeLabel(const std::type_info& type) { return readableTypeName(type); }

// `owner` must point to the struct that `fields` describes. Fields the JSON omits keep their
// current values.
void readStructFields(const Json& v, void* owner, const std::vector<FieldInfo>& fields, ReadContext& c) {
    if (!v.is_object()) c.fail("expected an object, found " + describeJsonType(v));
    for (auto& [key, value] : v.items()) {
        const std::string& name = key;  // clang 14 (the browser build's) cannot capture a structured binding
        auto it = std::find_if(fields.begin(), fields.end(), [&name](const FieldInfo& f) { return f.name == name; });
        // Opened before the unknown-field check so that the error's path includes the key.
        PathScope scope(c, key);
        if (it == fields.end()) c.fail("unknown field \"" + key + "\"");
        it->read(owner, value, c);
    }
}

Json writeStructFields(const void* owner, const std::vector<FieldInfo>& fields, WriteContext& c) {
    Json out = Json::object();
    for (const auto& f : fields) out[f.name] = f.write(owner, c);
    return out;
}

}  // namespace engine
