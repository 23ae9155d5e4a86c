/*
 * Makes a fixed stock of objects at awake and lends them out by name. free_ holds what can be
 * taken, members_ records whether each object is out and on which flight, and made_ remembers the
 * starting poses for gatherAll. Delayed returns wait in pending_ until update passes them to
 * giveBack.
 */
#include "engine/scene/object_pool.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {
namespace {
// Index in the high half, generation in the low: index 3, generation 2 gives 0x0000000300000002. A
// reused index with a new generation is therefore a different key.
uint64_t key(const Object& o) {
    ObjectId id = o.objectId();
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}
}  // namespace

void ObjectPool::awake() {
    instance_ = this;
    for (const PoolEntry& entry : entries) {
        if (!entry.prefab) continue;
        std::string name = entry.name.empty() ? entry.prefab->name() : entry.name;
        for (int i = 0; i < entry.count; ++i) {
            GameObject& made = entry.prefab->instantiate(world(), &gameObject());
            made.setActive(false);
            members_[key(made)] = Member{name, 0, false};
            free_[name].push_back(&made);
            made_.push_back({&made, made.transform().localPosition(), made.transform().localRotation()});
        }
    }
}

void ObjectPool::onDestroy() {
    // A pool that woke later may have taken over instance_, so only the current holder clears it.
    if (instance_.get() == this) instance_.reset();
}

// Takes from the back of the list, so the object filed last goes out first.
GameObject* ObjectPool::take(const std::string& name) {
    auto it = free_.find(name);
    if (it == free_.end()) return nullptr;
    auto& list = it->second;
    while (!list.empty()) {
        GameObject* object = list.back().get();
        list.pop_back();
        if (!object) continue;  // destroyed by someone else
        Member& member = members_[key(*object)];
        member.out = true;
        ++member.flight;
        object->transform().setParent(nullptr);
        object->setActive(true);
        return object;
    }
    return nullptr;
}

void ObjectPool::giveBack(GameObject& object) {
    auto it = members_.find(key(object));
    if (it == members_.end()) {
        object.setActive(false);
        return;
    }
    Member& member = it->second;
    // A second return would otherwise file the object twice, and two callers could then be given
    // the same one.
    if (!member.out) return;  // already back
    member.out = false;
    object.setActive(false);
    object.transform().setParent(&transform());
    free_[member.name].push_back(&object);
}

void ObjectPool::gatherAll() {
    pending_.clear();
    // Emptied first because the loop below files every surviving object again, including those
    // that never left.
    for (auto& [name, list] : free_) list.clear();
    for (const Made& made : made_) {
        GameObject* object = made.object.get();
        if (!object) continue;
        Member& member = members_[key(*object)];
        member.out = false;
        object->setActive(false);
        object->transform().setParent(nullptr, false);  // rejoins as the last child: the made order
        object->transform().setParent(&transform(), false);
        // Set after the parenting, since the stored pose is relative to the pool.
        object->transform().setLocalPosition(made.position);
        object->transform().setLocalRotation(made.rotation);
        free_[member.name].push_back(object);
    }
}

void ObjectPool::giveBackAfter(GameObject& object, float seconds) {
    auto it = members_.find(key(object));
    // Objects from elsewhere get 0, which update never compares because they have no member entry.
    uint64_t flight = it == members_.end() ? 0 : it->second.flight;
    pending_.push_back({&object, flight, world().time().gameTime() + seconds});
}

void ObjectPool::update() {
    // The small margin lets a return count as due when rounding puts its time a hair above the
    // clock.
    double now = world().time().gameTime() + 1e-9;
    // Due entries are copied out first, so giveBack never runs while pending_ is being walked.
    std::vector<PendingReturn> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const PendingReturn& p : due) {
        GameObject* object = p.object.get();
        if (!object) continue;
        auto it = members_.find(key(*object));
        // Say flight 1 is due at 12, but the object came back at 11 and was taken again as flight
        // 2. At 12 the numbers differ and the object stays out.
        if (it != members_.end() && (it->second.flight != p.flight || !it->second.out)) continue;  // another flight
        giveBack(*object);
    }
}

size_t ObjectPool::freeCount(const std::string& name) const {
    auto it = free_.find(name);
    if (it == free_.end()) return 0;
    // Handles to destroyed objects stay in the list until take drops them, so only live ones are
    // counted.
    return static_cast<size_t>(std::count_if(it->second.begin(), it->second.end(), [](auto& h) { return bool(h); }));
}

}  // namespace engine
