#include "engine/physics/detail/contact_tracker.h"

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/detail/bullet_math.h"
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

}  // namespace

void ContactTracker::collect(btDispatcher& dispatcher) {
    std::swap(previous_, current_);
    current_.clear();
    samples_.clear();
    points_.clear();

    const int manifolds = dispatcher.getNumManifolds();
    uint32_t order = 0;
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        for (int i = 0; i < count; ++i) {
            const btManifoldPoint& p = manifold->getContactPoint(i);
            ColliderRecord* a = colliderAt(manifold->getBody0(), p.m_index0);
            ColliderRecord* b = colliderAt(manifold->getBody1(), p.m_index1);
            if (!a || !b || a == b) continue;
            Sample s{a->serial, b->serial, order++, a, b,
                     ContactPoint{fromBullet((p.m_positionWorldOnA + p.m_positionWorldOnB) * 0.5f),
                                  fromBullet(p.m_normalWorldOnB), p.getDistance()}};
            if (s.serialA > s.serialB) {
                std::swap(s.serialA, s.serialB);
                std::swap(s.a, s.b);
                s.point.normal = -s.point.normal;
            }
            samples_.push_back(s);
        }
    }
    std::sort(samples_.begin(), samples_.end(), [](const Sample& x, const Sample& y) {
        if (x.serialA != y.serialA) return x.serialA < y.serialA;
        if (x.serialB != y.serialB) return x.serialB < y.serialB;
        return x.order < y.order;
    });
    for (const Sample& s : samples_) {
        if (current_.empty() || current_.back().serialA != s.serialA || current_.back().serialB != s.serialB) {
            current_.push_back(Pair{s.serialA, s.serialB, Handle<Collider>(s.a->collider),
                                    Handle<Collider>(s.b->collider), s.a->tag.trigger || s.b->tag.trigger,
                                    static_cast<uint32_t>(points_.size()), 0, velocityOf(s.a), velocityOf(s.b)});
        }
        points_.push_back(s.point);
        ++current_.back().pointCount;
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

void ContactTracker::deliverPair(EventKind kind, const Pair& pair) {
    if (!stillThere(pair.a, pair.serialA) || !stillThere(pair.b, pair.serialB)) return;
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
