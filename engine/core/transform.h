// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.
// The world pose is worked out from the parent chain when first asked for after a change to this
// transform or an ancestor, and kept until the next one. A change walks down only as far as it
// must: into children whose pose is kept or below which a watcher listens. A child whose pose is
// not kept has none kept below it either (working a pose out works out its parent's first).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;
class Transform;

enum class Space { Self, World };

// Told when a transform's world pose may have changed (it or an ancestor was moved, turned,
// scaled or re-parented) and when its object's layer changed: a reader that keeps copies of
// poses (physics) learns what to look at again instead of checking every object it holds.
class TransformWatcher {
public:
    virtual void transformChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vector3 worldPosition);
    void setRotation(Quaternion worldRotation);
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    void setPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    void translate(Vector3 delta, Space space = Space::Self);
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

    // Hierarchy. Re-parenting keeps the world pose when worldPositionStays is true.
    Transform* parent() const { return parent_; }
    void setParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
    // A descendant by a "/"-separated path of names, or nullptr.
    Transform* find(std::string_view path) const;
    size_t siblingIndex() const;
    void setSiblingIndex(size_t index);
    Transform& root();
    bool isChildOf(const Transform& ancestor) const;

    // Moves on whenever this transform or one of its ancestors changes; readers (physics) compare
    // it with the stamp they last saw. Unwatched transforms take an ancestor's newer stamp.
    uint64_t changeStamp() const { return watchersHere_ ? changeStamp_ : newestStampAbove(); }

    // A watcher stays until removed; it must be removed before it goes away.
    void addWatcher(TransformWatcher& watcher);
    void removeWatcher(TransformWatcher& watcher);

private:
    friend class GameObject;
    friend class World;
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    // Only for a transform with a parent: a root's world pose is its local one.
    const WorldPose& worldPose() const;
    void markChanged();
    void tellWatchers();
    void countWatchersUp(int64_t change);
    uint64_t newestStampAbove() const;  // of this transform and its ancestors
    void detachFromParent();

    GameObject& owner_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t changeStamp_ = 0;
    std::vector<TransformWatcher*> watchers_;
    uint32_t watchersHere_ = 0;  // on this transform and its descendants
    mutable WorldPose worldPose_;
    mutable bool worldPoseKnown_ = false;
};

}  // namespace engine
