/*
 * Keeps the parent and child links of objects and turns local poses into world ones and back.
 * World values are not cached: a read walks up the parents, using matrices for x and y, plain sums
 * for z and angle, and per-axis products for scale. The world setters convert to local values and
 * pass them to the local setters, which report a change to the World through markChanged.
 */
#include "Transform.h"

#include <algorithm>

#include "GameObject.h"
#include "World.h"

namespace hh {

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

int Transform::siblingIndex() const {
    if (!parent_) return owner_.world().rootIndexOf(owner_);
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the index counts places among the other siblings: moving A of
    // A, B, C to 2 gives B, C, A, and so does 99.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name is taken for good: if it lacks the rest of the path the
        // result is null, even when a later namesake has it.
        for (Transform* c : at->children_) {
            if (c->owner_.name() == part) {
                next = c;
                break;
            }
        }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::findInDescendants(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->owner_.name() == name) return c;
        if (Transform* deep = c->findInDescendants(name)) return deep;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child here; setParent relies on that to refuse an object as its
// own parent.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

std::string Transform::path() const {
    std::string p = owner_.name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->owner_.name() + "/" + p;
    return p;
}

void Transform::setParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
    // Read before the links change, since all three values depend on the old parents.
    Vec3 worldPos = position();
    float worldRot = worldRotationRaw();
    Vec3 worldScale = lossyScale();

    owner_.world().detachForReparent(owner_);
    if (parent_) {
        auto& s = parent_->children_;
        s.erase(std::find(s.begin(), s.end(), this));
        // Taken off the old ancestors while parent_ still leads to them; the new ones get the same
        // count below.
        if (physicsBelow_) parent_->addPhysicsBelow(-physicsBelow_);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (physicsBelow_) parent_->addPhysicsBelow(physicsBelow_);
    }
    owner_.world().attachAfterReparent(owner_);

    if (keepWorldPose) {
        setPosition(worldPos);
        setEulerZ(worldRot);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so the world value is kept: 2 under 4 gives
        // 0.5, 2 under 0 stays 2.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
    }
    // Needed even after the setters above, which skip equal values, and because localScale_ is
    // written directly.
    markChanged();
    owner_.refreshActiveInHierarchy();
}

void Transform::setLocalPosition(Vec3 p) {
    // An equal value leaves the change stamp and the physics alone.
    if (p.x == localPosition_.x && p.y == localPosition_.y && p.z == localPosition_.z) return;
    localPosition_ = p;
    markChanged();
}

void Transform::setLocalEulerZ(float degrees) {
    if (degrees == localRotation_) return;
    localRotation_ = degrees;
    markChanged();
}

void Transform::setLocalScale(Vec3 s) {
    if (s.x == localScale_.x && s.y == localScale_.y && s.z == localScale_.z) return;
    localScale_ = s;
    markChanged();
}

Affine2 Transform::localMatrix() const {
    return Affine2::fromTRS(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Transform::localToWorld() const {
    Affine2 m = localMatrix();
    // Each parent is multiplied on the left, so a point passes through the nearest parent's space
    // first and the root's last.
    for (const Transform* t = parent_; t; t = t->parent_) m = t->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    float z = localPosition_.z;
    for (const Transform* t = parent_; t; t = t->parent_) z += t->localPosition_.z;
    if (!parent_) return localPosition_;
    // Only the parents' matrices apply, not this object's own: local x 3 under an unrotated root
    // at x 10 with x scale -1 lands at 7.
    Vec2 p = parent_->localToWorld().apply(localPosition_.xy());
    return {p.x, p.y, z};
}

void Transform::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    Vec2 local = parent_->localToWorld().inverse().apply(p.xy());
    setLocalPosition({local.x, local.y, p.z - parent_->position().z});
}

float Transform::worldRotationRaw() const {
    float r = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) r += t->localRotation_;
    return r;
}

void Transform::setEulerZ(float degrees) {
    float parentRot = parent_ ? parent_->worldRotationRaw() : 0;
    // The difference is stored unwrapped: a target of 10 under a parent at 350 stores -340, and
    // localEulerZ normalizes it on reading.
    setLocalEulerZ(degrees - parentRot);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

// Built from the summed angle alone, so a mirroring scale does not flip it.
Vec2 Transform::right() const {
    float r = worldRotationRaw() * kDegToRad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    float r = worldRotationRaw() * kDegToRad;
    return {-std::sin(r), std::cos(r)};
}

void Transform::addPhysicsBelow(int count) {
    for (Transform* t = this; t; t = t->parent_) t->physicsBelow_ += count;
}

void Transform::markChanged() {
    // Descendants get no stamp of their own, although their world pose may have moved too.
    changeStamp_ = owner_.world().noteTransformChanged();
    if (physicsBelow_ > 0) owner_.world().notePhysicsMoved();
}

}  // namespace hh
