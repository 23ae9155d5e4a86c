#include "engine/physics/detail/contact_listeners.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "engine/core/component.h"
#include "engine/physics/collision.h"

namespace engine::detail {

namespace {

// Read on the Itanium C++ ABI (GCC and Clang on Linux, Android and Apple systems): an object's
// first word points at its class's table of virtual functions, and a pointer to a virtual member
// function records that function's byte offset in the table. Elsewhere every bit stays set.
#if defined(__GXX_ABI_VERSION) && !defined(_MSC_VER)
constexpr bool kItaniumAbi = true;
#else
constexpr bool kItaniumAbi = false;
#endif

constexpr size_t kCallbacks = 6;
constexpr size_t kMaxSlot = 64;  // far beyond Component's table: a larger offset means a misreading

using Table = const void* const*;

Table tableOf(const Component& c) {
    Table table;
    std::memcpy(&table, static_cast<const void*>(&c), sizeof table);
    return table;
}

// The table slot a pointer to a virtual member function names; false when it names none.
template <class Member>
bool slotOf(Member member, size_t& slot) {
    struct {
        std::ptrdiff_t ptr, adj;
    } raw;
    static_assert(sizeof(member) == sizeof(raw));
    std::memcpy(&raw, &member, sizeof raw);
#if defined(__arm__) || defined(__aarch64__)
    // ARM keeps the "virtual" flag in the low bit of the adjustment, the offset as it is.
    if (!(raw.adj & 1)) return false;
    const std::ptrdiff_t offset = raw.ptr;
#else
    // Elsewhere the offset plus one: odd means virtual.
    if (!(raw.ptr & 1)) return false;
    const std::ptrdiff_t offset = raw.ptr - 1;
#endif
    if (offset < 0 || offset % static_cast<std::ptrdiff_t>(sizeof(void*)) != 0) return false;
    slot = static_cast<size_t>(offset) / sizeof(void*);
    return slot < kMaxSlot;
}

// Used once to check the slots: one class overriding every contact callback, one overriding none.
// The bodies do something so that the compiler cannot fold them into the empty defaults.
struct EveryCallback : Component {
    int calls = 0;
    void onCollisionEnter(const Collision&) override { ++calls; }
    void onCollisionStay(const Collision&) override { calls += 2; }
    void onCollisionExit(const Collision&) override { calls += 3; }
    void onTriggerEnter(Collider&) override { calls += 4; }
    void onTriggerStay(Collider&) override { calls += 5; }
    void onTriggerExit(Collider&) override { calls += 6; }
};
struct NoCallback : Component {};

struct Defaults {
    bool readable = false;
    std::array<size_t, kCallbacks> slots{};
    std::array<const void*, kCallbacks> functions{};  // Component's own empty callbacks
};

Defaults findDefaults() {
    Defaults d;
    if constexpr (!kItaniumAbi) return d;
    const bool decoded = slotOf(&Component::onCollisionEnter, d.slots[0]) && slotOf(&Component::onCollisionStay, d.slots[1]) &&
                         slotOf(&Component::onCollisionExit, d.slots[2]) && slotOf(&Component::onTriggerEnter, d.slots[3]) &&
                         slotOf(&Component::onTriggerStay, d.slots[4]) && slotOf(&Component::onTriggerExit, d.slots[5]);
    if (!decoded) return d;
    const Component base;
    const EveryCallback every;
    const NoCallback none;
    const Table baseTable = tableOf(base), everyTable = tableOf(every), noneTable = tableOf(none);
    for (size_t i = 0; i < kCallbacks; ++i) {
        const size_t s = d.slots[i];
        // The slot must change with an override and only then.
        if (everyTable[s] == baseTable[s] || noneTable[s] != baseTable[s]) return d;
        for (size_t j = 0; j < i; ++j)
            if (d.slots[j] == s) return d;
        d.functions[i] = baseTable[s];
    }
    d.readable = true;
    return d;
}

}  // namespace

uint8_t contactCallbacksOf(const Component& component) {
    static const Defaults defaults = findDefaults();
    if (!defaults.readable) return kAllContactCallbacks;
    const Table table = tableOf(component);
    uint8_t bits = 0;
    for (size_t i = 0; i < kCallbacks; ++i)
        if (table[defaults.slots[i]] != defaults.functions[i]) bits |= static_cast<uint8_t>(1u << i);
    return bits;
}

}  // namespace engine::detail
