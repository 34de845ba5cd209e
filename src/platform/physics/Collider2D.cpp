#include "Collider2D.h"

#include <algorithm>
#include <limits>

#include "PhysicsWorld.h"
#include "Rigidbody2D.h"
#include "detail/FieldAccess.h"
#include "detail/PhysicsEngine.h"
#include "detail/ShapeBuilder.h"

namespace hh {

Collider2D::~Collider2D() {
    // Normally gone in onDestroy; here nothing may be called back any more.
    if (engine_) engine_->colliderDestroyed(*this, /*canCallBack=*/false);
}

void Collider2D::awake() {
    PhysicsWorld::of(world()).engine().addCollider(*this);
}

void Collider2D::onEnable() {
    live_ = true;
    if (engine_) engine_->colliderDirty(*this);
}

void Collider2D::onDisable() {
    live_ = false;
    if (engine_) engine_->colliderDeactivated(*this);
}

void Collider2D::onDestroy() {
    unregister();
}

void Collider2D::unregister() {
    live_ = false;
    if (engine_) engine_->colliderDestroyed(*this, /*canCallBack=*/true);
}

void Collider2D::shapeChanged() {
    if (engine_ && live_) engine_->colliderDirty(*this);
}

void Collider2D::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    for (b2Fixture* f : fixtures_) f->SetSensor(trigger);
}

void Collider2D::setOffset(Vec2 offset) {
    if (offset.x == offset_.x && offset.y == offset_.y) return;
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setSharedMaterial(const PhysicsMaterial2D& material) {
    if (material == material_) return;
    material_ = material;
    for (b2Fixture* f : fixtures_) {
        f->SetFriction(material.friction);
        f->SetRestitution(material.bounciness);
        // Contacts mix the materials when they begin; renew the ones going on.
        for (b2ContactEdge* ce = f->GetBody()->GetContactList(); ce; ce = ce->next) {
            if (ce->contact->GetFixtureA() != f && ce->contact->GetFixtureB() != f) continue;
            ce->contact->ResetFriction();
            ce->contact->ResetRestitution();
        }
    }
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (body_) return body_;
    return gameObject().getComponentInParent<Rigidbody2D>();
}

Bounds2D Collider2D::bounds() const {
    ColliderShape shape = localShape();
    Affine2 m = transform().localToWorld();
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-lo.x, -lo.y};
    auto grow = [&](Vec2 p, float r) {
        lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
        hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
    };
    if (shape.kind == ColliderShape::Kind::Circle) {
        if (!shape.points.empty())
            grow(m.apply(shape.points[0]), shape.radius * detail::axisScale(m));
    } else {
        for (Vec2 p : shape.points) grow(m.apply(p), 0);
    }
    if (lo.x > hi.x) return {transform().position().xy(), {}};
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Collider2D::visitFields(FieldVisitor& v) {
    detail::fieldVia(v, "isTrigger", isTrigger_, *this, &Collider2D::setTrigger);
    detail::fieldVia(v, "offset", offset_, *this, &Collider2D::setOffset);
    PhysicsMaterial2D material = material_;
    v.field("friction", material.friction);
    v.field("bounciness", material.bounciness);
    setSharedMaterial(material);
}

}  // namespace hh
