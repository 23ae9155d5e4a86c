/*
 * Turns local position, rotation and scale into world poses and back, and keeps the parent and
 * child links. The pose setters write local fields and end in markChanged, which stamps the
 * transform, drops its kept pose, tells its watchers and goes on into the children that need it.
 * Reads on a transform with a parent go through worldPose, which settles the parents' poses first;
 * a root answers from its local fields. The watcher counts along the parent chain steer the walk
 * down, so setParent moves them together with the links.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {
namespace {
// Shared by all transforms, so of two stamps the larger is the later change. Starting at 1 leaves
// 0 for a transform that has not changed yet.
uint64_t nextStamp = 1;
// Undoes a scale axis by axis; an axis scaled to zero gives 0 instead of infinity. (6, 5, 4) by
// (2, 0, 4) is (3, 0, 1).
Vector3 divide(Vector3 v, Vector3 s) {
    auto safe = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}
}  // namespace

void Transform::markChanged() {
    changeStamp_ = nextStamp++;
    worldPoseKnown_ = false;
    // Told after the stamp and the dropped pose, so a watcher that asks for this pose gets the new
    // one.
    tellWatchers();
    for (Transform* c : children_)
        if (c->worldPoseKnown_ || c->watchersHere_) c->markChanged();
}

// A watched transform's own stamp is always the newest: every change above reaches it.
uint64_t Transform::newestStampAbove() const {
    uint64_t stamp = changeStamp_;
    for (const Transform* t = parent_; t; t = t->parent_) stamp = std::max(stamp, t->changeStamp_);
    return stamp;
}

void Transform::addWatcher(TransformWatcher& watcher) {
    watchers_.push_back(&watcher);
    countWatchersUp(1);
}

void Transform::tellWatchers() {
    for (TransformWatcher* w : watchers_) w->transformChanged(*this);
}

void Transform::removeWatcher(TransformWatcher& watcher) {
    const size_t before = watchers_.size();
    watchers_.erase(std::remove(watchers_.begin(), watchers_.end(), &watcher), watchers_.end());
    countWatchersUp(static_cast<int64_t>(watchers_.size()) - static_cast<int64_t>(before));
}

// The sum is done in 64 bits and stops at 0: a count of 1 changed by -2 gives 0 rather than
// wrapping round to a huge unsigned number.
void Transform::countWatchersUp(int64_t change) {
    for (Transform* t = this; t; t = t->parent_)
        t->watchersHere_ = static_cast<uint32_t>(std::max<int64_t>(0, t->watchersHere_ + change));
}

const Transform::WorldPose& Transform::worldPose() const {
    if (!worldPoseKnown_) {
        const Transform& p = *parent_;
        // A root does not fill worldPose_, so a parent that is a root is read from its local
        // fields.
        const WorldPose above =
            p.parent_ ? p.worldPose() : WorldPose{p.localPosition_, p.localRotation_, p.localScale_};
        // Scale, then turn, then move: under an unturned parent at (10, 0, 0) with scale 2, a
        // local (1, 0, 0) lands at (12, 0, 0).
        worldPose_.position = above.position + above.rotation * Vector3::scale(above.scale, localPosition_);
        worldPose_.rotation = above.rotation * localRotation_;
        worldPose_.scale = Vector3::scale(above.scale, localScale_);
        worldPoseKnown_ = true;
    }
    return worldPose_;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    markChanged();
}
void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    markChanged();
}
void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    markChanged();
}

Vector3 Transform::position() const { return parent_ ? worldPose().position : localPosition_; }

Quaternion Transform::rotation() const { return parent_ ? worldPose().rotation : localRotation_; }

Vector3 Transform::lossyScale() const { return parent_ ? worldPose().scale : localScale_; }

Vector3 Transform::transformPoint(Vector3 local) const {
    if (!parent_) return localPosition_ + localRotation_ * Vector3::scale(localScale_, local);
    const WorldPose& pose = worldPose();
    return pose.position + pose.rotation * Vector3::scale(pose.scale, local);
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    if (!parent_) return divide(localRotation_.inverse() * (world - localPosition_), localScale_);
    const WorldPose& pose = worldPose();
    return divide(pose.rotation.inverse() * (world - pose.position), pose.scale);
}

void Transform::setPosition(Vector3 worldPosition) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
    markChanged();
}

void Transform::setRotation(Quaternion worldRotation) {
    localRotation_ = (parent_ ? parent_->rotation().inverse() * worldRotation : worldRotation).normalized();
    markChanged();
}

void Transform::setPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
    // One change for both: the parent's pose, which both depend on, stays as it is.
    if (parent_) {
        localPosition_ = parent_->inverseTransformPoint(worldPosition);
        localRotation_ = (parent_->rotation().inverse() * worldRotation).normalized();
    } else {
        localPosition_ = worldPosition;
        localRotation_ = worldRotation.normalized();
    }
    markChanged();
}

void Transform::translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quaternion::euler(eulerDegrees);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::angleAxis(degrees, axis);
    Vector3 offset = position() - point;
    setPosition(point + q * offset);
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 direction = worldTarget - position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
    if (direction.lengthSquared() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(direction, worldUp));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) return;  // would make a cycle
    // Read before the links change, since these getters go through parent_.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = owner_.activeInHierarchy();
    // Follows parent_ upwards, so the old chain must give back this subtree's count before the
    // link is cut, and the new chain gets it after.
    if (parent_) parent_->countWatchersUp(-static_cast<int64_t>(watchersHere_));
    owner_.leaveParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (parent_) parent_->countWatchersUp(watchersHere_);
    owner_.joinParent();
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = (parent_ ? parent_->rotation().inverse() * worldRotation : worldRotation).normalized();
        localScale_ = parent_ ? divide(worldScale, parent_->lossyScale()) : worldScale;
    }
    markChanged();
    owner_.hierarchyChanged(wasActive);
}

// Each name is looked for among direct children and the first match is taken without going back:
// with two children called a, a/b looks only in the first. An empty path gives this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* found = nullptr;
        for (Transform* c : current->children_)
            if (c->owner_.name() == name) {
                found = c;
                break;
            }
        if (!found) return nullptr;
        current = found;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

size_t Transform::siblingIndex() const {
    if (!parent_) return owner_.rootIndex();
    auto& siblings = parent_->children_;
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::setSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts in the list without this transform: moving the first of three to 5 clamps
    // to 2, the end.
    siblings.insert(siblings.begin() + static_cast<long>(std::min(index, siblings.size())), this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The walk starts here, so a transform counts as a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
