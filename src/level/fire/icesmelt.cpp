/*
 * Scans for fires around the ice block each physics step and lowers the character's ice gauge by
 * an amount taken from each fire's distance. start settles whose gauge it is, fixedStep finds the
 * fires, and melt applies one fire's share, ending the freeze when the gauge is nearly empty.
 */
#include "icesmelt.h"

#include <cmath>

#include "character/model/PlayerController.h"
#include "character/status/CharacterStatusSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"

namespace hh {

void icesmelt::visitFields(FieldVisitor& v) {
    v.field("MyCharacter", MyCharacter);
    v.field("mymask", mymask);
    v.field("fireNearby", fireNearby);
}

void icesmelt::start() {
    // A character already assigned wins; otherwise siblings are tried before parents.
    if (MyCharacter) return;
    if (Transform* parent = transform().parent())
        for (Transform* sibling : parent->children())
            if (auto* pc = sibling->gameObject().getComponent<PlayerController>()) {
                MyCharacter = pc;
                return;
            }
    MyCharacter = gameObject().getComponentInParent<PlayerController>();
}

void icesmelt::fixedStep() {
    if (!MyCharacter) return;
    Vec2 at = transform().position().xy();
    fireNearby = 0;
    auto hits = PhysicsWorld::of(world()).circleCastAll(at, kReach, {1, 0}, 0,
                                                        static_cast<LayerMask>(mymask));
    for (const RaycastHit2D& hit : hits) {
        if (!hit.collider || !hit.collider->gameObject().compareTag("Fire")) continue;
        ++fireNearby;
        float d = (at - hit.collider->transform().position().xy()).magnitude();
        // A fire 1 unit away gives power 2. A wide collider can be hit with its centre at 3.5, and
        // fabs then keeps the power positive at 0.5.
        melt(std::fabs(kReach - d));
        if (!MyCharacter) return;
    }
}

void icesmelt::melt(float power) {
    PlayerController* pc = MyCharacter.get();
    if (!pc) return;
    float fill = pc->iceGaugeFill();
    // Power 2 takes 0.002 per step; at 0.05 or less the rest goes at once and the freeze ends.
    if (fill > 0.05f) {
        CharacterStatus::setIceFill(*pc, fill - 0.001f * power);
    } else {
        CharacterStatus::setIceFill(*pc, 0);
        pc->iceoff_for_Melt();
    }
}

}  // namespace hh
