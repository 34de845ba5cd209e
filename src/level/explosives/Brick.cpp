#include "Brick.h"

#include <string>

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
    if (NetworkView* view = gameObject().getComponent<NetworkView>()) {
        view->handle(kHideme, [this] { Hideme(); });
        view->handle(kShowmepls, [this] { Showmepls(); });
    }
}

void Brick::start() {
    // Every brick of a wall comes from one template: its view id tells them apart by name.
    if (NetworkView* view = gameObject().getComponent<NetworkView>(); view && view->viewId())
        gameObject().setName(gameObject().name() + " " + std::to_string(view->viewId()));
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
