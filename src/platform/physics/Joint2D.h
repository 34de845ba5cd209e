#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class b2Body;
class b2Joint;
class b2World;

namespace hh {

class Rigidbody2D;
namespace detail {
class PhysicsEngine;
}

// Base of the joints. A joint joins the Rigidbody2D on its own object to a connected body. The
// component keeps its settings while no Box2D joint exists: when disabled, and while it has no
// connected body (it then does not act). Bodies joined by a joint do not collide unless
// enableCollision is set.
class Joint2D : public Component {
  public:
    ~Joint2D() override;

    Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
    void setConnectedBody(Rigidbody2D* body);
    bool hasConnectedBody() const { return connectedBody_.get() != nullptr; }
    bool enableCollision() const { return enableCollision_; }
    void setEnableCollision(bool on);
    // Whether the joint acts right now (enabled, both bodies present).
    bool isJointActive() const { return joint_ != nullptr; }

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    Joint2D() = default;
    // Rebuilds the Box2D joint at the next physics sync.
    void recreate();
    b2Joint* joint() const { return joint_; }

    // Implemented with Box2D by each joint kind; `a` is this object's body.
    virtual b2Joint* createJoint(b2World& world, b2Body& a, b2Body& b) = 0;
    // Called at every sync while the joint exists: cheap updates that need no rebuild.
    virtual void refreshJoint() {}
    // True when the anchors, seen from the bodies, moved since the joint was built (a scale flip).
    virtual bool anchorsMoved() const { return false; }

  private:
    friend class detail::PhysicsEngine;
    void releaseJoint();

    Ref<Rigidbody2D> connectedBody_;
    bool enableCollision_ = false;

    detail::PhysicsEngine* engine_ = nullptr;
    b2Joint* joint_ = nullptr;
    bool live_ = false;
    bool dirty_ = false;
};

// A joint with an anchor on each body: `anchor` in this object's space, `connectedAnchor` in the
// connected body's object space (both scaled with their objects).
class AnchoredJoint2D : public Joint2D {
  public:
    Vec2 anchor() const { return anchor_; }
    void setAnchor(Vec2 anchor);
    Vec2 connectedAnchor() const { return connectedAnchor_; }
    void setConnectedAnchor(Vec2 anchor);
    // When set, the connected anchor is placed on the anchor each time the joint is built.
    bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
    void setAutoConfigureConnectedAnchor(bool on);

    void visitFields(FieldVisitor& v) override;

  protected:
    AnchoredJoint2D() = default;
    // Body-local anchor points for a joint about to be built (auto-configuring if asked).
    void prepareAnchors(b2Body& a, b2Body& b, Vec2& localA, Vec2& localB);
    bool anchorsMoved() const override;

  private:
    Vec2 anchor_;
    Vec2 connectedAnchor_;
    bool autoConfigureConnectedAnchor_ = false;
    Vec2 builtLocalA_, builtLocalB_;
};

}  // namespace hh
