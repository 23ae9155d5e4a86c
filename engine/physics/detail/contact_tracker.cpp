/*
 * Turns the contact manifolds left by a physics step into enter, stay and exit callbacks. collect
 * boils them down to runs of points and then to collider pairs sorted by serial; deliver merges
 * those with the previous step's pairs to decide each event, then tells the components on both
 * sides. Contact points are copied out of the manifolds only when a callback needs them, so
 * deliver has to follow collect before the manifolds change, unless keepPoints has saved the
 * points first. Callbacks may remove colliders or components, so handles and serials are looked up
 * again before each call.
 */
#include "engine/physics/detail/contact_tracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// One side of a manifold: the object's one collider, or the compound body whose child each
// contact point names. Worked out once per manifold rather than once per point.
struct ManifoldSide {
    // At most one of these two is set. Both stay null for an object without a tag or a body
    // without solids, and collect then skips the whole manifold.
    ColliderRecord* only = nullptr;
    const BodyRecord* compound = nullptr;

    explicit ManifoldSide(const btCollisionObject* object) {
        auto* tag = static_cast<const ProxyTag*>(object->getUserPointer());
        if (!tag) return;
        if (tag->collider) {
            only = tag->collider;
            return;
        }
        const BodyRecord* body = tag->body;
        if (!body || body->solids.empty()) return;
        if (body->compound)
            compound = body;
        else
            only = body->solids[0];
    }
    bool empty() const { return !only && !compound; }
    // Turns a contact point's child index into a collider. Without a compound the index is
    // ignored; with one, an index outside the solids falls back to the first solid.
    ColliderRecord* at(int childIndex) const {
        if (!compound) return only;
        if (childIndex >= 0 && childIndex < static_cast<int>(compound->solids.size()))
            return compound->solids[childIndex];
        return compound->solids[0];
    }
};

// A collider without a body counts as standing still.
Vector3 velocityOf(const ColliderRecord* r) { return r->body ? r->body->velocityBeforeStep : Vector3{}; }

// Still the same registration of a live collider, enabled and in the world.
Collider* stillThere(const Handle<Collider>& handle, uint64_t serial) {
    Collider* c = handle.get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return ColliderAccess::serialOf(*c) == serial ? c : nullptr;
}

// The callbacks overridden by the enabled components on the collider's object and on its body's
// object: the receivers deliverSide would call.
uint32_t gatherListeners(const Collider& self) {
    // Masks out whatever other callbacks typeInfo may report.
    constexpr uint32_t kContactCallbacks =
        kCollisionEnter | kCollisionStay | kCollisionExit | kTriggerEnter | kTriggerStay | kTriggerExit;
    uint32_t bits = 0;
    auto gather = [&bits](const GameObject& object) {
        for (const auto& component : object.components())
            if (component->isActiveAndEnabled()) bits |= component->typeInfo().callbacks & kContactCallbacks;
    };
    const GameObject& own = self.gameObject();
    gather(own);
    // A body on the collider's own object has been covered by the first gather.
    if (const Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &own)
        gather(body->gameObject());
    return bits;
}

}  // namespace

void ContactTracker::collect(btDispatcher& dispatcher) {
    // The last step's pairs become the ones to compare against. Running collect twice with no
    // deliver between would lose the events of the first set.
    std::swap(previous_, current_);
    current_.clear();
    runs_.clear();
    points_.clear();

    // Only which colliders touch is worked out here; the points stay in the manifolds until an
    // event needs them.
    const int manifolds = dispatcher.getNumManifolds();
    uint32_t order = 0;
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        if (count == 0) continue;
        const ManifoldSide side0(manifold->getBody0()), side1(manifold->getBody1());
        if (side0.empty() || side1.empty()) continue;
        if (!side0.compound && !side1.compound) {
            // One collider a side: every point belongs to the same pair.
            ColliderRecord* a = side0.only;
            ColliderRecord* b = side1.only;
            if (a == b) continue;
            // The lower serial goes first, so a pair has the same key whichever body Bullet lists
            // first. Serials 9 and 4 become (4, 9) with swapped set, which later turns the normal
            // round.
            const bool swapped = a->serial > b->serial;
            if (swapped) std::swap(a, b);
            runs_.push_back(Run{a->serial, b->serial, order, manifold, 0, count, swapped, a, b});
            order += static_cast<uint32_t>(count);
            continue;
        }
        // Points on a compound can alternate between children, so only neighbouring points of one
        // pair share a run. Points of pairs (5,9), (5,9), (5,7), (5,9) give three runs with counts
        // 2, 1, 1 and orders 0, 2, 3.
        bool runOpen = false;  // the last run may take the next point
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            ColliderRecord* a = side0.at(p.m_index0);
            ColliderRecord* b = side1.at(p.m_index1);
            if (!a || !b || a == b) {
                runOpen = false;
                continue;
            }
            const bool swapped = a->serial > b->serial;
            if (swapped) std::swap(a, b);
            if (runOpen && runs_.back().a == a && runs_.back().b == b) {
                ++runs_.back().count;
            } else {
                runs_.push_back(Run{a->serial, b->serial, order, manifold, i, 1, swapped, a, b});
                runOpen = true;
            }
            ++order;
        }
    }
    // Brings the runs of a pair together, even from several manifolds. No two runs share an order
    // value, so the result is fully determined although std::sort is not stable.
    std::sort(runs_.begin(), runs_.end(), [](const Run& x, const Run& y) {
        if (x.serialA != y.serialA) return x.serialA < y.serialA;
        if (x.serialB != y.serialB) return x.serialB < y.serialB;
        return x.order < y.order;
    });
    for (uint32_t i = 0; i < runs_.size(); ++i) {
        const Run& r = runs_[i];
        // Sorted runs mean a pair can only match the last one added. Each pair holds its first
        // run's index and a count, and is a trigger if either collider is.
        if (current_.empty() || current_.back().serialA != r.serialA || current_.back().serialB != r.serialB) {
            current_.push_back(Pair{r.serialA, r.serialB, Handle<Collider>(r.a->collider),
                                    Handle<Collider>(r.b->collider), r.a->tag.trigger || r.b->tag.trigger, i, 0,
                                    kNotRead, 0, velocityOf(r.a), velocityOf(r.b)});
        }
        ++current_.back().runCount;
    }
    // Room for every point up front: spans handed to callbacks stay valid as more pairs are read.
    points_.reserve(order);
    manifoldsReadable_ = true;
}

// Copies a pair's points into points_ on first use; later calls return at once, so both sides
// share the copy. If points_ holds 5 entries and the pair's runs have 2 and 1 points, firstPoint
// is 5 and pointCount 3.
void ContactTracker::readPoints(Pair& pair) {
    if (pair.firstPoint != kNotRead) return;
    pair.firstPoint = static_cast<uint32_t>(points_.size());
    // Once the manifolds may be gone (never while events are raised) the pair has no points.
    for (uint32_t i = pair.firstRun; manifoldsReadable_ && i < pair.firstRun + pair.runCount; ++i) {
        const Run& r = runs_[i];
        for (int k = r.firstIndex; k < r.firstIndex + r.count; ++k) {
            const btManifoldPoint& p = r.manifold->getContactPoint(k);
            // Bullet's normal points from its second body towards its first. Negating it for
            // swapped runs makes it point towards the pair's collider a in every case.
            const Vector3 normal = fromBullet(p.m_normalWorldOnB);
            // The position is midway between the two surfaces' points; the distance is negative
            // where they overlap.
            points_.push_back(ContactPoint{fromBullet((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f),
                                           r.swapped ? -normal : normal, p.getDistance()});
        }
    }
    pair.pointCount = static_cast<uint32_t>(points_.size()) - pair.firstPoint;
}

// Saves the solid pairs' points before the manifolds go, so that a later deliver can work from the
// copies. Trigger pairs are left out because their callbacks receive no points.
void ContactTracker::keepPoints() {
    if (!manifoldsReadable_) return;
    for (Pair& pair : current_)
        if (!pair.trigger) readPoints(pair);
    manifoldsReadable_ = false;
}

// Walks both sorted lists together: a pair only in current_ enters, one only in previous_ exits,
// one in both stays. With previous (1,2), (3,4) and current (1,2), (2,5), the events are stay
// (1,2), enter (2,5), exit (3,4). The whole list is built before the first callback runs.
void ContactTracker::deliver(const World& world) {
    world_ = &world;
    events_.clear();
    size_t i = 0, j = 0;
    auto before = [](const Pair& x, const Pair& y) {
        return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
    };
    while (i < current_.size() || j < previous_.size()) {
        if (j == previous_.size() || (i < current_.size() && before(current_[i], previous_[j]))) {
            events_.push_back({EventKind::Enter, false, static_cast<uint32_t>(i++)});
        } else if (i == current_.size() || before(previous_[j], current_[i])) {
            events_.push_back({EventKind::Exit, true, static_cast<uint32_t>(j++)});
        } else {
            // A pair that turned from solid to trigger (or back) in between ends and starts again.
            if (current_[i].trigger != previous_[j].trigger) {
                events_.push_back({EventKind::Exit, true, static_cast<uint32_t>(j)});
                events_.push_back({EventKind::Enter, false, static_cast<uint32_t>(i)});
            } else {
                events_.push_back({EventKind::Stay, false, static_cast<uint32_t>(i)});
            }
            ++i;
            ++j;
        }
    }
    // Manifolds are only good until the next step, even if a callback throws.
    struct Done {
        bool& readable;
        ~Done() { readable = false; }
    } done{manifoldsReadable_};
    for (const Event& e : events_) deliverPair(e.kind, e.fromPrevious ? previous_[e.pair] : current_[e.pair]);
}

// Forgets the previous pairs too, so no exits are raised for them, and a contact that is still
// there at the next collect enters afresh.
void ContactTracker::clear() {
    current_.clear();
    previous_.clear();
    events_.clear();
    runs_.clear();
    points_.clear();
    manifoldsReadable_ = false;
}

uint32_t ContactTracker::callbackFor(EventKind kind, bool trigger) {
    switch (kind) {
        case EventKind::Enter: return trigger ? kTriggerEnter : kCollisionEnter;
        case EventKind::Stay: return trigger ? kTriggerStay : kCollisionStay;
        case EventKind::Exit: return trigger ? kTriggerExit : kCollisionExit;
    }
    return 0;
}

// The gathered bits are cached in the collider's record and worked out again once the world's live
// components version differs.
uint32_t ContactTracker::listenersOf(Collider& collider) {
    ColliderRecord& r = *ColliderAccess::recordOf(collider);
    const uint64_t version = world_->liveComponentsVersion();
    if (r.listenersChecked != version) {
        r.listeners = gatherListeners(collider);
        r.listenersChecked = version;
    }
    return r.listeners;
}

void ContactTracker::deliverPair(EventKind kind, Pair& pair) {
    Collider* a = stillThere(pair.a, pair.serialA);
    Collider* b = stillThere(pair.b, pair.serialB);
    if (!a || !b) return;
    // Checked as each event comes up, so a listener added by an earlier callback is told too.
    const uint32_t callback = callbackFor(kind, pair.trigger);
    if (!(listenersOf(*a) & callback) && !(listenersOf(*b) & callback)) return;
    // Side b is told only if side a's delivery ended with both colliders still in place.
    if (deliverSide(kind, pair, true)) deliverSide(kind, pair, false);
}

// Holds handles rather than pointers, since a callback may destroy a component further down the
// list. Whether a receiver is enabled is checked just before its call.
void ContactTracker::gatherReceivers(GameObject& object, uint32_t callback) {
    for (const auto& component : object.components())
        if (component->typeInfo().callbacks & callback) receivers_.push_back(Handle<Component>(component.get()));
}

// Tells one collider's receivers about the other. Returns false once either collider is gone, and
// true when there was simply nobody to tell.
bool ContactTracker::deliverSide(EventKind kind, Pair& pair, bool sideA) {
    Collider* self = stillThere(sideA ? pair.a : pair.b, sideA ? pair.serialA : pair.serialB);
    Collider* other = stillThere(sideA ? pair.b : pair.a, sideA ? pair.serialB : pair.serialA);
    if (!self || !other) return false;

    // Only components that override the callback: calling the others would do nothing.
    receivers_.clear();
    const uint32_t callback = callbackFor(kind, pair.trigger);
    GameObject& own = self->gameObject();
    gatherReceivers(own, callback);
    // Without the object comparison, components beside a body on the collider's own object would
    // be called twice.
    if (Rigidbody* body = self->attachedRigidbody(); body && &body->gameObject() != &own)
        gatherReceivers(body->gameObject(), callback);
    if (receivers_.empty()) return true;  // the other side may listen

    Collision collision;
    if (!pair.trigger) {
        collision.collider = other;
        collision.gameObject = &other->gameObject();
        collision.rigidbody = other->attachedRigidbody();
        // The other collider's velocity minus this one's: along one axis, with a at 2 and b at 5,
        // side a sees 3 and side b sees -3.
        collision.relativeVelocity = sideA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
        // An exit carries no contacts: its pair comes from the previous step, and collect has
        // since emptied the points its indices referred to.
        if (kind != EventKind::Exit) {
            readPoints(pair);
            const ContactPoint* first = points_.data() + pair.firstPoint;
            if (sideA) {
                collision.contacts = {first, pair.pointCount};
            } else {
                // Side b gets its own copy with normals reversed, so each receiver sees them
                // pointing towards its own collider while the shared points stay unchanged.
                flipped_.assign(first, first + pair.pointCount);
                for (ContactPoint& p : flipped_) p.normal = -p.normal;
                collision.contacts = {flipped_.data(), flipped_.size()};
            }
        }
    }

    // The loop looks both colliders up again through these, as self and other may be stale after
    // any callback.
    const Handle<Collider> selfHandle = sideA ? pair.a : pair.b, otherHandle = sideA ? pair.b : pair.a;
    const uint64_t selfSerial = sideA ? pair.serialA : pair.serialB, otherSerial = sideA ? pair.serialB : pair.serialA;
    for (const Handle<Component>& handle : receivers_) {
        Component* receiver = handle.get();
        if (!receiver || !receiver->isActiveAndEnabled()) continue;
        // An earlier callback may have taken either collider out of the world.
        if (!stillThere(selfHandle, selfSerial)) return false;
        Collider* otherNow = stillThere(otherHandle, otherSerial);
        if (!otherNow) return false;
        if (pair.trigger) {
            switch (kind) {
                case EventKind::Enter: receiver->onTriggerEnter(*otherNow); break;
                case EventKind::Stay: receiver->onTriggerStay(*otherNow); break;
                case EventKind::Exit: receiver->onTriggerExit(*otherNow); break;
            }
        } else {
            // Fetched again for each receiver because an earlier callback may have changed the
            // other collider's body.
            collision.rigidbody = otherNow->attachedRigidbody();
            switch (kind) {
                case EventKind::Enter: receiver->onCollisionEnter(collision); break;
                case EventKind::Stay: receiver->onCollisionStay(collision); break;
                case EventKind::Exit: receiver->onCollisionExit(collision); break;
            }
        }
    }
    return true;
}

}  // namespace engine::detail
