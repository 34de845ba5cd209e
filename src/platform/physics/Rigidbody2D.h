#pragma once

#include <vector>

#include "PhysicsTypes.h"
#include "platform/core/Component.h"

class b2Body;

namespace hh {

class Collider2D;
class Joint2D;
namespace detail {
class PhysicsEngine;
class ContactTracker;
}  // namespace detail

// A simulated body. Colliders on this object and on child objects without a body of their own
// attach to it. Mass is explicit (default 1); the centre of mass and the inertia follow the
// attached shapes. Writing the transform teleports the body; a kinematic body follows its
// parents. Disabling the component takes the body and its colliders out of the simulation.
class Rigidbody2D final : public Component {
    HH_COMPONENT(Rigidbody2D)

  public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    BodyType bodyType() const { return bodyType_; }
    void setBodyType(BodyType type);
    bool isKinematic() const { return bodyType_ == BodyType::Kinematic; }

    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);

    float mass() const { return mass_; }
    void setMass(float mass);

    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    int32_t constraints() const { return constraints_; }
    void setConstraints(int32_t flags);
    bool freezeRotation() const { return (constraints_ & kFreezeRotation) != 0; }
    void setFreezeRotation(bool freeze);

    // Continuous collision detection against other dynamic bodies too (Box2D "bullet").
    bool continuous() const { return continuous_; }
    void setContinuous(bool on);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degreesPerSecond);

    // World pose of the body; setting it moves the transform as well.
    Vec2 position() const;
    void setPosition(Vec2 p);
    float rotation() const;  // degrees
    void setRotation(float degrees);

    void addForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // The force is given in the body's own frame (its rotation applied).
    void addRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class detail::PhysicsEngine;
    friend class detail::ContactTracker;
    void applyType();
    void releaseBody();

    BodyType bodyType_ = BodyType::Dynamic;
    float gravityScale_ = 1;
    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    int32_t constraints_ = kConstraintNone;
    bool continuous_ = false;
    Vec2 velocity_;              // kept while there is no Box2D body
    float angularVelocity_ = 0;  // degrees per second, likewise

    // Simulation state, owned by the engine.
    detail::PhysicsEngine* engine_ = nullptr;
    b2Body* body_ = nullptr;
    Vec2 syncedPosition_;       // the transform's world pose as last written or seen
    float syncedRotation_ = 0;  // raw degrees (a plain sum of the ancestors' angles)
    Vec2 bodyPosition_;         // the Box2D pose matching the synced transform pose
    float bodyAngle_ = 0;
    bool massDirty_ = false;
    bool hasBodyAbove_ = false;            // some ancestor carries a body: its moves move this one
    std::vector<const Transform*> chain_;  // ancestors when last resolved, to notice re-parenting
    std::vector<Collider2D*> colliders_;   // attached, in attach order
};

}  // namespace hh
