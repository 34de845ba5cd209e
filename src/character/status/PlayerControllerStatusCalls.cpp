// The remote calls of the statuses and the zones, bound when the character is created so that
// buffered calls replayed at once find their handlers.
#include "character/model/PlayerController.h"
#include "character/net/CharacterCalls.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {
namespace {

// Changes only the sprite's colour, so the tint stays on the fire object while it is hidden and
// shows at the next ignition. A missing fire or sprite is passed over.
void colourFire(PlayerController& pc, Color c) {
    if (GameObject* fire = pc.Fire.get())
        if (auto* sprite = fire->getComponent<SpriteRenderer>()) sprite->setColor(c);
}

}  // namespace

// Joins the two halves of each status call: a sender such as Be_On_Fire names an entry of
// CharacterCalls, and the view runs the handler bound to it here. The handlers capture this, so
// the character must still exist whenever the view runs one.
void PlayerController::registerStatusCalls() {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    view->handle(CharacterCalls::FireforallRPC, [this] { FireforallRPC(); });
    view->handle(CharacterCalls::OffFireforallRPC, [this] { OffFireforallRPC(); });
    view->handle(CharacterCalls::BoomforallRPC, [this] { BoomforallRPC(); });
    // The argument is the length of the shock in seconds, as Be_Elec sends it; the types on both
    // sides must agree.
    view->handle(CharacterCalls::ElectricityforallRPC,
                 [this](float t) { ElectricityforallRPC(t); });
    view->handle(CharacterCalls::IceOnforallRPC, [this] { IceOnforallRPC(); });
    view->handle(CharacterCalls::IceOffforallRPC, [this] { IceOffforallRPC(); });
    view->handle(CharacterCalls::RecoverFromDeath, [this] { RecoverFromDeath(); });
    view->handle(CharacterCalls::ShowFlash, [this] { ShowFlash(); });
    view->handle(CharacterCalls::HideFlash, [this] { HideFlash(); });
    // Far above the 1000 s of kRaceFireSeconds, so a fire lit after this call counts as endless
    // when a shock ends. The call below returns to 4, the starting value in CharacterStatusState.
    view->handle(CharacterCalls::My_Fire_Time, [this] { myFire_Time = 99999; });
    view->handle(CharacterCalls::My_Fire_Time_Back, [this] { myFire_Time = 4; });
    view->handle(CharacterCalls::My_Fire_Color, [this] { colourFire(*this, {0, 1, 0, 1}); });
    view->handle(CharacterCalls::My_Fire_Color_Back, [this] { colourFire(*this, {1, 1, 1, 1}); });
    view->handle(CharacterCalls::dakaifenshennotdeath, [this] { dakaifenshennotdeath(); });
    view->handle(CharacterCalls::Cuoforward, [this](bool right) { Cuoforward(right); });
    view->handle(CharacterCalls::CuoUP, [this] { CuoUP(); });
    view->handle(CharacterCalls::Pai, [this] { Pai(); });
    view->handle(CharacterCalls::Chui, [this] { Chui(); });
    view->handle(CharacterCalls::Arrow, [this](bool right) { Arrow(right); });
    view->handle(CharacterCalls::RemoveJianandBao, [this](int32_t id) { RemoveJianandBao(id); });
    view->handle(CharacterCalls::LostToy, [this] { LostToy(); });
    view->handle(CharacterCalls::OpenShipin, [this] { OpenShipin(); });
    // deathSteps draws the indices once and sends them, so all copies show the same thorns. The
    // list has four entries and unfilled ones stay 0: if only slot 5 was free, it is 5, 0, 0, 0,
    // which shows child 5 and then child 0.
    view->handle(CharacterCalls::QuCi, [this](const std::vector<int32_t>& thorns) {
        // Each index shows one thorn child, in order; a repeated index shows it again.
        if (GameObject* sticks = Stick_Parent.get())
            for (int32_t index : thorns)
                if (Transform* thorn = sticks->transform().child(index))
                    thorn->gameObject().setActive(true);
    });
}

}  // namespace hh
