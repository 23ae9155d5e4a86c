#include "engine/physics/detail/contact_tracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_math.h"
#include "engine/physics/detail/contact_listeners.h"
#include "engine/physics/detail/records.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

namespace {

// The collider a contact point belongs to: the object's own collider, or the compound child.
ColliderRecord* colliderAt(const btCollisionObject* object, int childIndex) {
    auto* tag = static_cast<ProxyTag*>(object->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    BodyRecord* body = tag->body;
    if (!body || body->solids.empty()) return nullptr;
    if (body->compound && childIndex >= 0 && childIndex < static_cast<int>(body->solids.size()))
        return body->solids[childIndex];
    return body->solids[0];
}

Vector3 velocityOf(const ColliderRecord* r) { return r->body ? r->body->velocityBeforeStep : Vector3{}; }

// Still the same registration of a live collider, enabled and in the world.
Collider* stillThere(const Handle<Collider>& handle, uint64_t serial) {
    Collider* c = handle.get();
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    return ColliderAccess::serialOf(*c) == serial ? c : nullptr;
}

// An enabled component overriding `callback` on the collider's object or on its body's object:
// the receivers deliverSide would call.
bool sideListens(const Collider& self, uint8_t callback) {
    auto listens = [callback](const GameObject& object) {
        for (const auto& component : object.components())
            if (component->isActiveAndEnabled() && (contactCallbacksOf(*component) & callback)) return true;
        return false;
    };
    const GameObject& own = self.gameObject();
    if (listens(own)) return true;
    const Rigidbody* body = self.attachedRigidbody();
    return body && &body->gameObject() != &own && listens(body->gameObject());
}

}  // namespace

void ContactTracker::collect(btDispatcher& dispatcher) {
    std::swap(previous_, current_);
    current_.clear();
    runs_.clear();
    manifoldPoints_.clear();
    points_.clear();

    // Points are gathered in manifold order; only the runs of points are sorted, not the points.
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            ColliderRecord* a = colliderAt(manifold->getBody0(), p.m_index0);
            ColliderRecord* b = colliderAt(manifold->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            ContactPoint point{fromBullet((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f),
                               fromBullet(p.m_normalWorldOnB), p.getDistance()};
            if (a->serial > b->serial) {
                std::swap(a, b);
                point.normal = -point.normal;
            }
            if (runs_.empty() || runs_.back().serialA != a->serial || runs_.back().serialB != b->serial)
                runs_.push_back(Run{a->serial, b->serial, static_cast<uint32_t>(manifoldPoints_.size()), 0, a, b});
            manifoldPoints_.push_back(point);
            ++runs_.back().pointCount;
        }
    }
    // By pair, and within a pair in the order the points were found.
    std::sort(runs_.begin(), runs_.end(), [](const Run& x, const Run& y) {
        if (x.serialA != y.serialA) return x.serialA < y.serialA;
        if (x.serialB != y.serialB) return x.serialB < y.serialB;
        return x.firstPoint < y.firstPoint;
    });
    for (const Run& r : runs_) {
        if (current_.empty() || current_.back().serialA != r.serialA || current_.back().serialB != r.serialB) {
            current_.push_back(Pair{r.serialA, r.serialB, Handle<Collider>(r.a->collider), Handle<Collider>(r.b->collider),
                                    r.a->tag.trigger || r.b->tag.trigger, static_cast<uint32_t>(points_.size()), 0,
                                    velocityOf(r.a), velocityOf(r.b)});
        }
        const auto first = manifoldPoints_.begin() + r.firstPoint;
        points_.insert(points_.end(), first, first + r.pointCount);
        current_.back().pointCount += r.pointCount;
    }
}

void ContactTracker::deliver() {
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
    for (const Event& e : events_) deliverPair(e.kind, e.fromPrevious ? previous_[e.pair] : current_[e.pair]);
}

void ContactTracker::clear() {
    current_.clear();
    previous_.clear();
    events_.clear();
}

uint8_t ContactTracker::callbackFor(EventKind kind, bool trigger) {
    switch (kind) {
        case EventKind::Enter: return trigger ? kTriggerEnterCallback : kCollisionEnterCallback;
        case EventKind::Stay: return trigger ? kTriggerStayCallback : kCollisionStayCallback;
        case EventKind::Exit: return trigger ? kTriggerExitCallback : kCollisionExitCallback;
    }
    return kAllContactCallbacks;
}

void ContactTracker::deliverPair(EventKind kind, const Pair& pair) {
    Collider* a = stillThere(pair.a, pair.serialA);
    Collider* b = stillThere(pair.b, pair.serialB);
    if (!a || !b) return;
    // Checked as each event comes up, so a listener added by an earlier callback is told too.
    const uint8_t callback = callbackFor(kind, pair.trigger);
    if (!sideListens(*a, callback) && !sideListens(*b, callback)) return;
    if (deliverSide(kind, pair, true)) deliverSide(kind, pair, false);
}

void ContactTracker::gatherReceivers(GameObject& object) {
    for (const auto& component : object.components()) receivers_.push_back(Handle<Component>(component.get()));
}

bool ContactTracker::deliverSide(EventKind kind, const Pair& pair, bool sideA) {
    Collider* self = stillThere(sideA ? pair.a : pair.b, sideA ? pair.serialA : pair.serialB);
    Collider* other = stillThere(sideA ? pair.b : pair.a, sideA ? pair.serialB : pair.serialA);
    if (!self || !other) return false;

    receivers_.clear();
    GameObject& own = self->gameObject();
    gatherReceivers(own);
    if (Rigidbody* body = self->attachedRigidbody(); body && &body->gameObject() != &own)
        gatherReceivers(body->gameObject());

    Collision collision;
    if (!pair.trigger) {
        collision.collider = other;
        collision.gameObject = &other->gameObject();
        collision.rigidbody = other->attachedRigidbody();
        collision.relativeVelocity = sideA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
        if (kind != EventKind::Exit) {
            const ContactPoint* first = points_.data() + pair.firstPoint;
            if (sideA) {
                collision.contacts = {first, pair.pointCount};
            } else {
                flipped_.assign(first, first + pair.pointCount);
                for (ContactPoint& p : flipped_) p.normal = -p.normal;
                collision.contacts = {flipped_.data(), flipped_.size()};
            }
        }
    }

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
