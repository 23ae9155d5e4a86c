#include "engine/core/object.h"

#include <vector>

namespace engine {

struct ObjectRegistry {
    std::vector<Object::Slot> slots{Object::Slot{}};  // slot 0 is never used, so a zero id is always empty
    std::vector<uint32_t> freeSlots;
    size_t live = 0;

    void publish() {
        Object::slots_ = slots.data();
        Object::slotCount_ = slots.size();
    }
};

namespace {
// Never destroyed, so the slots find reads stay valid while static objects are torn down.
ObjectRegistry& registry() {
    static ObjectRegistry* instance = new ObjectRegistry;
    return *instance;
}
}  // namespace

Object::Object() {
    ObjectRegistry& r = registry();
    uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
        r.publish();
    }
    r.slots[index].object = this;
    id_ = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    ObjectRegistry& r = registry();
    Slot& slot = r.slots[id_.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    r.freeSlots.push_back(id_.index);
    --r.live;
}

size_t Object::liveCount() { return registry().live; }

}  // namespace engine
