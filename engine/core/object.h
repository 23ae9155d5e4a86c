// Every scene object and component is an Object with an id that is never reused. A Handle is a
// weak reference through that id: it reads as empty once its target is destroyed, so references
// kept across scene reloads (class-wide instances, designer references) can never dangle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means "no object"
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId objectId() const { return id_; }
    // The live object with this id, or nullptr when it has been destroyed. Inline because handles
    // ask it many times a frame. An empty id never matches: no slot has generation 0.
    static Object* find(ObjectId id) {
        if (id.index >= slotCount_) return nullptr;
        const Slot& slot = slots_[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t liveCount();

private:
    friend struct ObjectRegistry;
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // The registry's slots as find reads them; the registry (object.cpp) owns the storage and
    // points these at it whenever it grows. Constant-initialized, so find is safe before any
    // object exists.
    static inline const Slot* slots_ = nullptr;
    static inline size_t slotCount_ = 0;

    ObjectId id_;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : id_(target ? static_cast<const Object*>(target)->objectId() : ObjectId{}) {}
    template <class U>
    requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : Handle(other.get()) {}

    T* get() const { return static_cast<T*>(Object::find(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return id_ == other.id_; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { id_ = {}; }
    ObjectId id() const { return id_; }

private:
    ObjectId id_;
};

}  // namespace engine
