/*
 * Lets a character's tail pass on and receive electric shocks. start finds the character among its
 * siblings, and the colliders. While the character's status is Elec, frameStep shows the tail's
 * first child in the shape of the tail's edge; touching something tagged Elec makes onTriggerEnter
 * start a shock through Be_Elec.
 */
#include "character/accessories/tail_Test.h"

#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"

namespace hh {

namespace {
constexpr float kLevelShockSeconds = 3;
}

void tail_Test::start() {
    Transform* parent = transform().parent();
    if (parent)
        for (Transform* child : parent->children())
            if (auto* pc = child->gameObject().getComponent<PlayerController>()) {
                my_player = pc;
                break;
            }
    if (PlayerController* pc = my_player.get())
        if (GameObject* aura = pc->Electricity.get())
            my_player_elec_collider = aura->getComponent<Collider2D>();
    if (transform().childCount() > 0)
        tail_elect = transform().child(0)->gameObject().getComponent<EdgeCollider2D>();
    gouziColli = gameObject().getComponent<EdgeCollider2D>();
    rig = gameObject().getComponent<Rigidbody2D>();
    if (Rigidbody2D* body = rig.get()) {
        // Dynamic, but without gravity and with its position frozen; constraints it already had
        // are kept.
        body->setBodyType(BodyType::Dynamic);
        body->setGravityScale(0);
        body->setConstraints(body->constraints() | kFreezePosition);
    }
}

void tail_Test::frameStep() {
    PlayerController* pc = my_player.get();
    EdgeCollider2D* carrier = tail_elect.get();
    if (!pc || !carrier) return;
    GameObject* carrierObject = &carrier->gameObject();
    if (pc->My_Character != Player_Status::Elec) {
        CharacterLook::hide(carrierObject);
        return;
    }
    auto* line = gameObject().getComponent<LineRenderer>();
    EdgeCollider2D* edge = gouziColli.get();
    // The shape is copied only while the carrier is hidden, so it stays as it was at the moment of
    // showing.
    if (!line || !line->enabled() || !edge || CharacterLook::shown(carrierObject)) return;
    carrier->setPoints(edge->points());
    carrier->setOffset(edge->offset());
    CharacterLook::show(carrierObject);
}

void tail_Test::onDisable() {
    // frameStep can't hide the carrier of a disabled tail, so it is done here.
    if (EdgeCollider2D* carrier = tail_elect.get()) CharacterLook::hide(&carrier->gameObject());
}

void tail_Test::onTriggerEnter(Collider2D& other) {
    PlayerController* pc = my_player.get();
    if (!pc || !other.gameObject().compareTag("Elec")) return;
    // The shock is the owner's to start: it tells every copy.
    if (!pc->platform().isMine()) return;
    // The character's own aura must not shock it.
    if (&other == my_player_elec_collider.get()) {
        world().log().info("自身碰撞，忽略");
        return;
    }
    // A shock already running isn't started again.
    if (pc->My_Character == Player_Status::Elec || pc->be_elected) return;
    // The character's own time is the default. Another character's aura passes on that character's
    // time, and is ignored if it is negative; the Effects layer gives 3 seconds.
    float time = pc->elect_time;
    if (other.gameObject().layer() == layers::ElecAura) {
        auto* shocked = other.gameObject().getComponentInParent<PlayerController>();
        if (!shocked || shocked->elect_time < 0) return;
        time = shocked->elect_time;
    } else if (other.gameObject().layer() == layers::Effects) {
        time = kLevelShockSeconds;
    }
    pc->Be_Elec(time);
}

}  // namespace hh
