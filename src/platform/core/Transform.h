#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Math.h"

namespace hh {

class GameObject;

// Position, z rotation and signed scale of an object relative to its parent, and its ordered
// children. A negative x scale mirrors everything below it; rotation composes as a plain sum of
// the ancestors' angles, as the game's facing logic expects.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void setParent(Transform* newParent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform* find(std::string_view nameOrPath) const;         // "A" or "A/B/C" below this one
    Transform* findInDescendants(std::string_view name) const;  // depth first
    Transform* root();
    bool isChildOf(const Transform& ancestor) const;
    std::string path() const;  // names from the root, separated by '/'

    // Local pose.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    float localEulerZ() const { return normalizeEulerZ(localRotation_); }
    float localRotationRaw() const { return localRotation_; }
    void setLocalEulerZ(float degrees);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    // World pose.
    Vec3 position() const;
    void setPosition(Vec3 p);
    void setPosition(Vec2 p) { setPosition(Vec3(p, position().z)); }
    float eulerZ() const { return normalizeEulerZ(worldRotationRaw()); }
    float worldRotationRaw() const;
    void setEulerZ(float degrees);
    Vec3 lossyScale() const;

    Vec2 right() const;  // world +x axis, rotation only
    Vec2 up() const;     // world +y axis, rotation only
    Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return localToWorld().inverse().apply(world); }
    Vec2 transformVector(Vec2 local) const { return localToWorld().applyVector(local); }

    // The full matrix from this object's space to the world (scale and mirroring included).
    Affine2 localToWorld() const;
    Affine2 localMatrix() const;

    // The World's transform epoch when this transform's own pose or parent last changed (0:
    // never): whether anything below or at it moved since a moment is a walk up its parents.
    uint64_t changeStamp() const { return changeStamp_; }

    // How many physics parts (bodies, colliders) sit on this object or below it: a change of a
    // transform with none moves nothing the physics has to look at. Physics adds and removes its
    // own; the count follows them when they are moved to another parent.
    int physicsBelow() const { return physicsBelow_; }
    void addPhysicsBelow(int count);

  private:
    friend class GameObject;
    friend class World;
    void markChanged();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    uint64_t changeStamp_ = 0;  // beside parent_: a walk up the parents reads both
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    int physicsBelow_ = 0;
};

}  // namespace hh
