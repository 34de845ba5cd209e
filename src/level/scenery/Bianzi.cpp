/*
 * Finds the character's body and the braid's first bone at start, then pins the bone to the body
 * every frame.
 */
#include "Bianzi.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh {

void Bianzi::visitFields(FieldVisitor& v) {
    v.field("mychara", mychara);
    v.field("firstbone", firstbone);
    v.field("Juli", Juli);
}

void Bianzi::start() {
    Juli = kOffset;
    Transform* up = &transform();
    // A parent chain shorter than three leaves this null, and the body is not found.
    for (int i = 0; i < 3 && up; ++i) up = up->parent();
    Transform* body = up ? up->child(0) : nullptr;
    if (body) mychara = body->gameObject().getComponent<Rigidbody2D>();
    if (Transform* bone = transform().child(0))
        firstbone = bone->gameObject().getComponent<Rigidbody2D>();
    if (!mychara || !firstbone) world().log().warning("辫子找不到角色或第一节");
}

void Bianzi::frameStep() {
    Rigidbody2D* body = mychara.get();
    Rigidbody2D* bone = firstbone.get();
    if (!body || !bone) return;
    Vec3 want = body->transform().localScale() * 2;
    Vec3 d = transform().localScale() - want;
    // Compared as a squared length: 1e-10 means a difference of 0.00001, so rounding noise causes
    // no rewrite.
    if (d.x * d.x + d.y * d.y + d.z * d.z >= 1e-10f) transform().setLocalScale(want);
    Vec2 at = body->position() + Juli;
    bone->setPosition(at);
    // The transform is moved along with the physics body, keeping its depth.
    bone->transform().setPosition(Vec3{at.x, at.y, bone->transform().position().z});
}

}  // namespace hh
