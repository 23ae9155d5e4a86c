// A pool of ready-made objects keyed by template name. Objects are made switched off when the
// pool is created; take() hands one out switched on and detached, giveBack() switches it off and
// files it under its template again. A delayed return applies to that flight only: an object that
// was returned and taken out again in the meantime is not affected by the earlier timer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/scene/prefab.h"

namespace engine {

struct PoolEntry {
    std::string name;  // the key game code asks for; the template's root name by default
    std::shared_ptr<Prefab> prefab;
    int count = 0;
    static constexpr int kMaxCount = 1000;  // objects made ready at start, per template
    static void reflect(FieldList<PoolEntry>& f) {
        f.field("name", &PoolEntry::name)
            .field("prefab", &PoolEntry::prefab)
            .field("count", &PoolEntry::count, {0, kMaxCount});
    }
};

class ObjectPool : public Component {
public:
    std::vector<PoolEntry> entries;

    static ObjectPool* instance() { return instance_.get(); }

    void awake() override;
    void onDestroy() override;
    void update() override;

    // A free object of that template, switched on and at the top level; nullptr when none is free.
    GameObject* take(const std::string& name);
    // Switches the object off and files it under its template. Objects not from this pool are
    // switched off.
    void giveBack(GameObject& object);
    void giveBackAfter(GameObject& object, float seconds);
    size_t freeCount(const std::string& name) const;
    // Every object back in, switched off, where it was made, to be handed out in the order the pool
    // made them, as from a pool just made: what is out (a bullet still flying) and every delayed
    // return end.
    void gatherAll();

    static void reflect(TypeBuilder<ObjectPool>& type) { type.field("entries", &ObjectPool::entries); }

private:
    struct Member {
        std::string name;
        uint64_t flight = 0;  // bumped at every take
        bool out = false;
    };
    struct PendingReturn {
        Handle<GameObject> object;
        uint64_t flight;
        double due;
    };

    static inline Handle<ObjectPool> instance_;
    std::map<std::string, std::vector<Handle<GameObject>>> free_;
    std::map<uint64_t, Member> members_;  // by object id
    struct Made {
        Handle<GameObject> object;
        Vector3 position;  // local, as made
        Quaternion rotation;
    };
    std::vector<Made> made_;  // in the order made
    std::vector<PendingReturn> pending_;
};

}  // namespace engine
