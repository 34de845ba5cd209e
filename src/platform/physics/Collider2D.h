#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "PhysicsTypes.h"
#include "platform/core/Component.h"

class b2Body;
class b2Fixture;

namespace hh {

namespace detail {
class PhysicsEngine;
class ContactTracker;
}  // namespace detail

// The outline of a collider in its own object's space (offset included), before the object's
// scale, rotation and mirroring are applied.
struct ColliderShape {
    enum class Kind { Polygon, Circle, Chain };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;  // polygon corners, circle centre, or chain points
    float radius = 0;          // circles only
};

// Base of every collider. A collider takes its own object's layer; it attaches to the nearest
// Rigidbody2D on its object or above it, and without one it is a static collider. Shape, offset
// and scale changes rebuild it without ending the overlaps that go on.
class Collider2D : public Component {
  public:
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    const PhysicsMaterial2D& sharedMaterial() const { return material_; }
    void setSharedMaterial(const PhysicsMaterial2D& material);

    // The body this collider moves with (null for a static collider).
    Rigidbody2D* attachedRigidbody() const;
    // World-space bounds of the current shape (computed from the transform, also when disabled).
    Bounds2D bounds() const;

    virtual ColliderShape localShape() const = 0;

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    Collider2D() = default;
    // Subclasses call this when their shape fields change.
    void shapeChanged();

  private:
    friend class detail::PhysicsEngine;
    friend class detail::ContactTracker;
    void unregister();

    bool isTrigger_ = false;
    Vec2 offset_;
    PhysicsMaterial2D material_;

    // Simulation state, owned by the engine.
    detail::PhysicsEngine* engine_ = nullptr;
    size_t engineSlot_ = 0;        // place in the engine's collider list
    Rigidbody2D* body_ = nullptr;  // resolved attachment
    b2Body* ownBody_ = nullptr;    // a static body of its own when no Rigidbody2D is above
    std::vector<b2Fixture*> fixtures_;
    Affine2 builtMatrix_;             // shape space -> body space, as last built
    std::vector<Vec2> builtOutline_;  // body space, as last built
    // The outlines of the last two shape matrices met: a character turning back and forth
    // alternates between two, and each turn then costs a comparison.
    struct CachedOutline {
        Affine2 matrix;
        std::vector<Vec2> outline;
        // The polygon the physics made of the outline (corners, then edge normals, then the
        // centroid) once it was set into the fixture: turning back copies it, no hull again.
        std::vector<Vec2> polygon;
        bool valid = false;
    };
    std::array<CachedOutline, 2> outlineCache_;
    uint8_t nextCachedOutline_ = 0;
    Vec2 ownBodyPosition_;
    float ownBodyAngle_ = 0;
    int builtLayer_ = 0;
    bool live_ = false;   // enabled on an active object
    bool dirty_ = false;  // queued for a rebuild
    bool built_ = false;
    uint32_t contactGeneration_ = 0;       // bumped when its contacts are dropped
    std::vector<const Transform*> chain_;  // objects between it and its body, to notice moves
};

}  // namespace hh
