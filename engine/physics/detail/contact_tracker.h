// Turns the touching pairs of each step into enter, stay and exit events by comparing them with
// the pairs of the step before. Pairs are keyed and ordered by the colliders' registration
// serials, so the order of events never depends on memory addresses. Every pair is tracked, but
// an event is only built for a pair where some component overrides its callback, and contact
// points are only read from the manifolds for a pair whose event is built: a resting pile with no
// listeners costs little more than the comparison.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision.h"

class btDispatcher;
class btPersistentManifold;

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace engine::detail {

struct ColliderRecord;

class ContactTracker {
public:
    // Reads the manifolds Bullet kept after a step.
    void collect(btDispatcher& dispatcher);
    // Raises the events of the last collected step to the components of `world`. Callbacks may
    // switch objects off, destroy them or change bodies: every delivery re-checks that both
    // colliders are still in the world.
    void deliver(const World& world);
    // Forgets every pair (no exit events): the world is being torn down.
    void clear();
    // Copies out the contact points still to be read while events are being raised: the world
    // calls it before it takes anything out of Bullet, which frees manifolds.
    void keepPoints();
    size_t pairCount() const { return current_.size(); }

private:
    enum class EventKind : uint8_t { Enter, Stay, Exit };
    // Consecutive points of one manifold between the same two colliders.
    struct Run {
        uint64_t serialA, serialB;
        uint32_t order;  // of its first point among all the step's points
        const btPersistentManifold* manifold;
        int firstIndex, count;  // points in the manifold
        bool swapped;           // the manifold's first body is on b's side
        ColliderRecord* a;
        ColliderRecord* b;
    };
    static constexpr uint32_t kNotRead = ~0u;
    struct Pair {
        uint64_t serialA, serialB;
        Handle<Collider> a, b;
        bool trigger;
        uint32_t firstRun, runCount;                     // in runs_
        uint32_t firstPoint = kNotRead, pointCount = 0;  // in points_ once read
        Vector3 velocityA, velocityB;
    };
    struct Event {
        EventKind kind;
        bool fromPrevious;
        uint32_t pair;
    };

    // The CallbackBits flag of the callback an event calls.
    static uint32_t callbackFor(EventKind kind, bool trigger);
    void deliverPair(EventKind kind, Pair& pair);
    // Reads the pair's contact points from its manifolds, once.
    void readPoints(Pair& pair);
    // The callbacks overridden by the enabled components `collider`'s events go to. Remembered
    // until a component anywhere is switched on or off, comes or goes, or the collider changes
    // body: a resting pile whose callbacks change nothing is not walked again every step.
    uint32_t listenersOf(Collider& collider);
    // Delivers to the components of `self`'s object and of its body's object; false once the pair
    // has fallen apart.
    bool deliverSide(EventKind kind, Pair& pair, bool sideA);
    void gatherReceivers(GameObject& object, uint32_t callback);

    std::vector<Run> runs_;             // sorted by pair, then order
    std::vector<ContactPoint> points_;  // of the pairs read so far, each as seen from a
    bool manifoldsReadable_ = false;    // from collect until the end of deliver
    std::vector<ContactPoint> flipped_;
    std::vector<Pair> current_, previous_;
    std::vector<Event> events_;
    std::vector<Handle<Component>> receivers_;
    const World* world_ = nullptr;  // while delivering
};

}  // namespace engine::detail
