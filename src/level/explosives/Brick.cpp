#include "Brick.h"

#include <cstdio>

#include "level/objects/RoomState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimedSequences.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {

void Brick::visitFields(FieldVisitor&) {}

void Brick::awake() {
    // A wall's bricks all come from one template; where each was built tells them apart on
    // every copy.
    Vec3 at = transform().position();
    char place[48];
    std::snprintf(place, sizeof place, " %.2f,%.2f", at.x, at.y);
    gameObject().setName(gameObject().name() + place);
    if (NetworkView* view = gameObject().getComponent<NetworkView>()) {
        view->handle(kHideme, [this] { Hideme(); });
        view->handle(kShowmepls, [this] { Showmepls(); });
    }
}

void Brick::send(const RemoteCall<>& call) {
    if (NetworkView* view = gameObject().getComponent<NetworkView>())
        view->send(call, net::RpcTarget::AllBuffered);
    else if (&call == &kHideme)
        Hideme();
    else
        Showmepls();
}

void Brick::onTriggerEnter(Collider2D& other) {
    if (!other.gameObject().compareTag("Boom") || !roomstate::isMasterClient(world())) return;
    Hide();
}

void Brick::Hide() {
    // Two blasts in one step, or a blast while it is already gone, take it away once.
    if (gone_) return;
    gone_ = true;
    send(kHideme);
}

void Brick::setPresent(bool on) {
    gone_ = !on;
    if (auto* sprite = gameObject().getComponent<SpriteRenderer>()) sprite->setEnabled(on);
    for (auto* box : gameObject().getComponents<BoxCollider2D>()) box->setEnabled(on);
}

void Brick::Hideme() {
    setPresent(false);
    stopAllSequences();
    startSequence().wait(kGoneSeconds).then([this] { showagain(); });
}

void Brick::showagain() {
    if (roomstate::isMasterClient(world())) Showme();
}

void Brick::Showme() {
    send(kShowmepls);
}

void Brick::Showmepls() {
    stopAllSequences();
    setPresent(true);
}

}  // namespace hh
