// How each kind of designer field is read from and written to scene and template files (JSON).
// References to other objects are written as {"ref": "<id>"} and resolved once every object of
// the file exists; a reference that resolves to nothing is an error, null is an empty reference.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/asset_directory.h"
#include "engine/core/designer_json.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Component;

template <class P>
P* findComponentOn(GameObject& object);  // defined in game_object.h

struct ReadContext {
    std::string file;  // the file being read, for messages
    std::string path;  // where in the file the value being read sits
    // Finds the object a reference names, or nullptr. Shared, because every reference field read
    // keeps it until the references are resolved.
    std::shared_ptr<const std::function<Object*(const Json& reference)>> lookup;
    // Work to do once every object of the file exists (reference resolution).
    std::vector<std::function<void()>> deferred;

    [[noreturn]] void fail(const std::string& message) const {
        throw DataError(file.empty() ? path : file + ":" + path, message);
    }
};

struct WriteContext {
    // How to write a reference to `target` (never null here).
    std::function<Json(const Object& target)> reference;
};

// Scoped extension of a ReadContext path.
class PathScope {
public:
    PathScope(ReadContext& context, const std::string& part) : context_(context), saved_(context.path) {
        context_.path += "/" + part;
    }
    ~PathScope() { context_.path = saved_; }

private:
    ReadContext& context_;
    std::string saved_;
};

// The values a designer may give a number field, both ends included. Every number field has
// one: a field that names none takes the default, which keeps a slip such as a pool of 10^8
// objects from being built before anything is shown.
struct NumberRange {
    double min = -1e6;
    double max = 1e6;
};
// Refuses a number `v` outside `range` ("expected a whole number from 0 to 1000, found 5000");
// anything else is left for the field's codec to judge.
void checkNumberRange(const Json& v, NumberRange range, bool whole, ReadContext& c);

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void read(const Json& v, bool& out, ReadContext& c) {
        if (!v.is_boolean()) c.fail("expected true or false, found " + describeJsonType(v));
        out = v.get<bool>();
    }
    static Json write(bool v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const Json& v, T& out, ReadContext& c) {
        if (!v.is_number_integer()) c.fail("expected a whole number, found " + describeJsonType(v));
        // Checked wide before narrowing, so a number too large is refused rather than wrapped.
        bool fits;
        if (v.is_number_unsigned()) {
            fits = v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        } else {
            const auto wide = v.get<std::int64_t>();
            fits = wide >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                   (wide < 0 ||
                    static_cast<std::uint64_t>(wide) <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()));
        }
        if (!fits)
            c.fail("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                   std::to_string(std::numeric_limits<T>::max()) + ", found " + v.dump());
        out = v.get<T>();
    }
    static Json write(T v, WriteContext&) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(const Json& v, T& out, ReadContext& c) {
        if (!v.is_number()) c.fail("expected a number, found " + describeJsonType(v));
        // 1e39 is no float: refused rather than read as infinity.
        const double wide = v.get<double>();
        if (!(std::fabs(wide) <= static_cast<double>(std::numeric_limits<T>::max())))
            c.fail("the number " + v.dump() + " is too large");
        out = static_cast<T>(wide);
    }
    static Json write(T v, WriteContext&) { return v; }
};

// Enumerations are written as their number; a type may also give names through EnumNames<E>.
template <class E>
struct EnumNames {
    static constexpr bool available = false;
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Json& v, E& out, ReadContext& c) {
        if (v.is_number_integer()) {
            out = static_cast<E>(v.get<int>());
            return;
        }
        if constexpr (EnumNames<E>::available) {
            if (v.is_string()) {
                const auto& names = EnumNames<E>::names();
                for (size_t i = 0; i < names.size(); ++i)
                    if (names[i] == v.get<std::string>()) {
                        out = static_cast<E>(i);
                        return;
                    }
                c.fail("unknown value \"" + v.get<std::string>() + "\"");
            }
        }
        c.fail("expected an enumeration value, found " + describeJsonType(v));
    }
    static Json write(E v, WriteContext&) {
        if constexpr (EnumNames<E>::available) {
            const auto& names = EnumNames<E>::names();
            auto i = static_cast<size_t>(v);
            if (i < names.size()) return names[i];
        }
        return static_cast<int>(v);
    }
};

template <>
struct FieldCodec<std::string> {
    static void read(const Json& v, std::string& out, ReadContext& c) {
        if (!v.is_string()) c.fail("expected text, found " + describeJsonType(v));
        out = v.get<std::string>();
    }
    static Json write(const std::string& v, WriteContext&) { return v; }
};

template <>
struct FieldCodec<Vector2> {
    static void read(const Json& v, Vector2& out, ReadContext& c);
    static Json write(Vector2 v, WriteContext&) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vector3> {
    static void read(const Json& v, Vector3& out, ReadContext& c);
    static Json write(Vector3 v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};
// Rotations are written as Euler angles in degrees [x, y, z]; [x, y, z, w] reads as a quaternion.
template <>
struct FieldCodec<Quaternion> {
    static void read(const Json& v, Quaternion& out, ReadContext& c);
    static Json write(Quaternion v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};
// Colours are HTML colour strings ("#FF8800", "#F80C", "orange") or [r, g, b(, a)] in 0..1.
// Defined with the scene loader, which owns colour-name parsing.
template <>
struct FieldCodec<Color> {
    static void read(const Json& v, Color& out, ReadContext& c);
    static Json write(Color v, WriteContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& v, std::vector<T>& out, ReadContext& c) {
        if (!v.is_array()) c.fail("expected a list, found " + describeJsonType(v));
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            PathScope scope(c, std::to_string(i));
            FieldCodec<T>::read(v[i], out[i], c);
        }
    }
    static Json write(const std::vector<T>& v, WriteContext& c) {
        Json array = Json::array();
        for (const auto& e : v) array.push_back(FieldCodec<T>::write(e, c));
        return array;
    }
};

// Structs used as field values declare `static void reflect(FieldList<T>&)`; their codec is in
// reflection.h.
struct FieldInfo;
void readStructFields(const Json& v, void* owner, const std::vector<FieldInfo>& fields, ReadContext& c);
Json writeStructFields(const void* owner, const std::vector<FieldInfo>& fields, WriteContext& c);

// Weak references to scene objects or components.
Object* resolveReference(const Json& v, ReadContext& c, const char* expected);
GameObject* asGameObject(Object* target);
GameObject* objectOwning(Object* target);  // the object itself, or the object of a component
std::string typeLabel(const std::type_info& type);

template <class T>
class Handle;

template <class T>
struct FieldCodec<Handle<T>> {
    static void read(const Json& v, Handle<T>& out, ReadContext& c) {
        out.reset();
        if (v.is_null()) return;
        if (!v.is_object() || !v.contains("ref"))
            c.fail("expected a reference {\"ref\": id} or null, found " + describeJsonType(v));
        // The document outlives the resolution of its references, so the reference is kept by address.
        const Json* reference = &v;
        c.deferred.push_back([&out, reference, lookup = c.lookup, file = c.file, path = c.path] {
            ReadContext here{file, path, lookup, {}};
            Object* target = resolveReference(*reference, here, "an object");
            T* typed = nullptr;
            if constexpr (std::is_same_v<T, GameObject>) {
                typed = objectOwning(target);
            } else {
                typed = dynamic_cast<T*>(target);
                if (!typed) {
                    if (GameObject* object = asGameObject(target)) typed = findComponentOn<T>(*object);
                }
            }
            if (!typed)
                here.fail("the reference " + (*reference)["ref"].dump() + " does not name a " + typeLabel(typeid(T)));
            out = Handle<T>(typed);
        });
    }
    static Json write(const Handle<T>& v, WriteContext& c) {
        T* target = v.get();
        if (!target) return nullptr;
        return c.reference(*static_cast<const Object*>(target));
    }
};

// Shared assets (audio clips, materials, textures): written as {"asset": "relative/path"};
// T provides `static std::shared_ptr<T> loadAsset(const std::string& path)` (throws on error)
// and `const std::string& assetPath() const`.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
    static void read(const Json& v, std::shared_ptr<T>& out, ReadContext& c) {
        out.reset();
        if (v.is_null()) return;
        if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string())
            c.fail("expected an asset {\"asset\": path} or null, found " + describeJsonType(v));
        const std::string& path = v["asset"].get_ref<const std::string&>();
        if (leavesAssetFolder(path)) {
            PathScope at(c, "asset");
            c.fail(leavingAssetFolder(path));
        }
        try {
            out = T::loadAsset(path);
        } catch (const DataError& e) {
            // A fault inside the asset's file is named there, with its line or path; a file that
            // cannot be had at all is named where it is asked for.
            if (e.where() != path) throw;
            c.fail(path + ": " + e.what());
        } catch (const std::exception& e) {
            c.fail(e.what());
        }
    }
    static Json write(const std::shared_ptr<T>& v, WriteContext&) {
        if (!v) return nullptr;
        return Json{{"asset", v->assetPath()}};
    }
};

}  // namespace engine
