// The character's body, colliders, joints and touches.
#include "character/platform/CharacterPlatform.h"

#include "character/model/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {
namespace {

// Looked up anew on every call and never cached, so a body that is added or removed later is
// noticed. Null when the object has none, which every caller has to handle.
Rigidbody2D* bodyOf(const PlayerController& c) {
    return c.gameObject().getComponent<Rigidbody2D>();
}

}  // namespace

bool CharacterPlatform::hasBody() const {
    return bodyOf(character_) != nullptr;
}

Vec2 CharacterPlatform::velocity() const {
    Rigidbody2D* rb = bodyOf(character_);
    return rb ? rb->velocity() : Vec2{};
}

void CharacterPlatform::setVelocity(Vec2 v) {
    if (Rigidbody2D* rb = bodyOf(character_)) rb->setVelocity(v);
}

// Without a body this answers Dynamic, so a caller that must tell the two cases apart has to ask
// hasBody first.
BodyType CharacterPlatform::bodyType() const {
    Rigidbody2D* rb = bodyOf(character_);
    return rb ? rb->bodyType() : BodyType::Dynamic;
}

void CharacterPlatform::setBodyType(BodyType kind) {
    Rigidbody2D* rb = bodyOf(character_);
    // Compares first, so game logic may request the same type every step without touching the body
    // again.
    if (rb && rb->bodyType() != kind) rb->setBodyType(kind);
}

// A missing body reads as 0, the same as a body whose gravity is switched off.
float CharacterPlatform::gravityScale() const {
    Rigidbody2D* rb = bodyOf(character_);
    return rb ? rb->gravityScale() : 0;
}

void CharacterPlatform::setGravityScale(float scale) {
    Rigidbody2D* rb = bodyOf(character_);
    if (rb && rb->gravityScale() != scale) rb->setGravityScale(scale);
}

// Falls back to the transform, so callers get a usable position even for a character without a
// body.
Vec2 CharacterPlatform::bodyPosition() const {
    Rigidbody2D* rb = bodyOf(character_);
    return rb ? rb->position() : character_.transform().position().xy();
}

// With a body only the body is set here, and the transform is written just in the fallback.
// CharacterStatus::teleport writes both for that reason.
void CharacterPlatform::moveBodyTo(Vec2 position) {
    if (Rigidbody2D* rb = bodyOf(character_))
        rb->setPosition(position);
    else
        character_.transform().setPosition(position);
}

// Can be called repeatedly: each change is made only if it is still needed. The box is switched on
// before the polygon goes off, so a character that has both is never left without an enabled
// collider in between.
void CharacterPlatform::useBoxCollider(const PhysicsMaterial2D& friction) {
    GameObject& o = character_.gameObject();
    if (auto* box = o.getComponent<BoxCollider2D>()) {
        if (!box->enabled()) box->setEnabled(true);
        if (!(box->sharedMaterial() == friction)) box->setSharedMaterial(friction);
    }
    if (auto* polygon = o.getComponent<PolygonCollider2D>(); polygon && polygon->enabled())
        polygon->setEnabled(false);
}

// Nothing is returned when the cast hits nothing. A hit on a collider without a rigid body still
// returns a GroundHit, with a null body, so callers must test the optional and the body
// separately.
std::optional<GroundHit> CharacterPlatform::boxCast(Vec2 origin, Vec2 size, Vec2 direction,
                                                    float distance, int layerMask) const {
    auto hit =
        PhysicsWorld::of(character_.world())
            .boxCast(origin, size, 0, direction, distance, static_cast<LayerMask>(layerMask));
    if (!hit) return std::nullopt;
    GroundHit out;
    if (hit->rigidbody) out.body = &hit->rigidbody->gameObject();
    return out;
}

// Keeps one entry per joint, with null for a joint that has no connected body. The result can
// therefore be non-empty and still name no partner.
std::vector<GameObject*> CharacterPlatform::relativeJointPartners() const {
    std::vector<GameObject*> out;
    for (auto* joint : character_.gameObject().getComponents<RelativeJoint2D>()) {
        Rigidbody2D* other = joint->connectedBody();
        out.push_back(other ? &other->gameObject() : nullptr);
    }
    return out;
}

bool CharacterPlatform::hasRelativeJoints() const {
    return character_.gameObject().getComponent<RelativeJoint2D>() != nullptr;
}

// False covers three cases: no object, no collider on it, or a collider that is switched off.
bool CharacterPlatform::colliderEnabled(GameObject* object) const {
    if (!object) return false;
    auto* c = object->getComponent<Collider2D>();
    return c && c->enabled();
}

void CharacterPlatform::setColliderEnabled(GameObject* object, bool enabled) {
    if (!object) return;
    if (auto* c = object->getComponent<Collider2D>(); c && c->enabled() != enabled)
        c->setEnabled(enabled);
}

// Does nothing without a line object or an edge collider on it.
void CharacterPlatform::prepareHookLineCollider(GameObject* hookLine) {
    if (!hookLine) return;
    auto* edge = hookLine->getComponent<EdgeCollider2D>();
    if (!edge) return;
    edge->setTrigger(false);
    // The grandparent is that of the character, not of the hook line. With the grandparent at (3,
    // 2) the offset becomes (-3, -2); with no parent or no grandparent it is zero.
    Transform* parent = character_.transform().parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    edge->setOffset(grand ? -grand->position().xy() : Vec2{});
}

int CharacterPlatform::touchCount() const {
    auto* input = character_.world().findService<Input>();
    return input ? input->touchCount() : 0;
}

// A second finger ends the movement at once, since the count must be exactly one. A finger that
// rests, or has only just touched down, also gives nothing, because its phase is not Moved.
std::optional<Vec2> CharacterPlatform::singleFingerMove() const {
    auto* input = character_.world().findService<Input>();
    if (!input || input->touchCount() != 1) return std::nullopt;
    const Touch& t = input->touch(0);
    if (t.phase != TouchPhase::Moved) return std::nullopt;
    return t.deltaPosition;
}

}  // namespace hh
