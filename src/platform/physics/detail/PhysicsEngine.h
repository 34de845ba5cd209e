#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Box2D.h"
#include "ContactTracker.h"
#include "platform/physics/Collider2D.h"

namespace hh {
class Collider2D;
class GameObject;
class Joint2D;
class Rigidbody2D;
class Transform;
class World;
}  // namespace hh

namespace hh::detail {

// A body frame: the world position and the plain-sum rotation of an object, plus its full
// world matrix (scale and mirroring included).
struct ObjectFrame {
    Affine2 world;
    float rotation = 0;  // degrees
    Vec2 position() const { return {world.tx, world.ty}; }
    // Maps the object's space into its body frame (what is left is scale and mirroring).
    Affine2 shapeToBody() const;
};

// Owns the Box2D world of one World and keeps it in step with the scene: transforms into bodies
// before each step and query, bodies back into transforms after each step, fixtures rebuilt when
// shapes, scales or attachments change, joints built and tuned, events after each step.
class PhysicsEngine final : public b2DestructionListener,
                            public b2ContactFilter,
                            public b2ContactListener {
  public:
    explicit PhysicsEngine(World& world);
    ~PhysicsEngine() override;
    PhysicsEngine(const PhysicsEngine&) = delete;
    PhysicsEngine& operator=(const PhysicsEngine&) = delete;

    World& world() const { return world_; }
    b2World& box2d() { return b2_; }
    const b2World& box2d() const { return b2_; }
    ContactTracker& contacts() { return contacts_; }

    // Settings.
    bool layersCollide(int a, int b) const { return (masks_[a & 31] >> (b & 31)) & 1u; }
    uint32_t collisionMask(int layer) const { return masks_[layer & 31]; }
    void setLayerCollision(int a, int b, bool collide);
    int velocityIterations = 8;
    int positionIterations = 3;
    bool queriesHitTriggers = true;
    bool queriesStartInColliders = true;

    // Called by the components.
    void addBody(Rigidbody2D& body);
    // `parentsAlive` false from a destructor, when the object's parents may be freed already.
    void releaseBody(Rigidbody2D& body, bool parentsAlive = true);
    void teleport(Rigidbody2D& body);  // its transform was just written by its own setter
    void massChanged(Rigidbody2D& body);
    void addCollider(Collider2D& collider);
    void colliderDirty(Collider2D& collider);
    void colliderDeactivated(Collider2D& collider);
    void colliderDestroyed(Collider2D& collider, bool canCallBack);
    void addJoint(Joint2D& joint);
    void removeJoint(Joint2D& joint);
    void releaseJoint(Joint2D& joint);

    // Brings the simulation up to date with the scene.
    void sync();
    // One fixed step: sync, simulate, write bodies back, deliver events.
    void step(float dt);

    const std::vector<Rigidbody2D*>& bodies() const { return bodies_; }
    // Colliders the syncs have looked at (checked against their transforms or rebuilt) so far.
    uint64_t collidersExamined() const { return collidersExamined_; }
    static Collider2D* colliderOf(const b2Fixture* fixture) {
        return reinterpret_cast<Collider2D*>(
            const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
    }
    static ObjectFrame frameOf(const Transform& t);

    // b2DestructionListener: joints and fixtures that Box2D drops with a body.
    void SayGoodbye(b2Joint* joint) override;
    void SayGoodbye(b2Fixture* fixture) override;
    // b2ContactFilter: the layer matrix (Box2D's own filter bits are too few for 32 layers).
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    // b2ContactListener: touching contacts, for the events.
    void BeginContact(b2Contact* contact) override { contacts_.contactBegan(*contact); }
    void EndContact(b2Contact* contact) override { contacts_.contactEnded(*contact); }

  private:
    static Rigidbody2D* findBody(const GameObject& o);
    void resolveAttachments();
    bool resolveCollider(Collider2D& c);  // true when its body changed
    void resolveBodyChain(Rigidbody2D& body);
    void fullPass(uint64_t since);
    void syncBody(Rigidbody2D& body);
    void syncCollider(Collider2D& c);
    bool colliderMatrix(Collider2D& c, Affine2& toBody, ObjectFrame* ownFrame);
    void rebuild(Collider2D& c);
    // The collider's outline in its body frame for shape matrix `m`, remembered for the next turn.
    Collider2D::CachedOutline& outlineFor(Collider2D& c, const Affine2& m);
    // Sets a changed outline into the collider's one fixture; false when it must be rebuilt.
    bool reshapeInPlace(Collider2D& c, Collider2D::CachedOutline& cached);
    void destroyFixtures(Collider2D& c);
    void refilterChangedLayers();
    void findNewContacts();
    void applyMass(Rigidbody2D& body);
    void syncJoints(bool full);
    void holdFrozenAxes(bool afterStep);
    void writeBack();
    void markMassDirty(Rigidbody2D& body);
    void compactColliders();

    World& world_;
    b2World b2_;
    ContactTracker contacts_;
    std::array<uint32_t, 32> masks_;

    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;  // creation order; removed ones leave null gaps
    // Their transforms, side by side, so that finding what moved reads little memory.
    std::vector<const Transform*> colliderTransforms_;
    size_t removedColliders_ = 0;
    std::vector<Joint2D*> joints_;
    std::vector<Collider2D*> dirtyColliders_;
    std::vector<Rigidbody2D*> dirtyMasses_;

    uint64_t syncedTransformEpoch_ = ~0ull;
    uint64_t syncedPhysicsEpoch_ = ~0ull;
    uint64_t syncedLayerEpoch_ = ~0ull;
    uint64_t collidersExamined_ = 0;
    bool attachmentsDirty_ = true;
    int followerCount_ = 0;
};

}  // namespace hh::detail
