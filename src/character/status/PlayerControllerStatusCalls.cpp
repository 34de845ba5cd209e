// The remote calls of the statuses and the zones, bound when the character is created so that
// buffered calls replayed at once find their handlers.
#include "character/model/PlayerController.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {
namespace {

void colourFire(PlayerController& pc, Color c) {
    if (GameObject* fire = pc.Fire.get())
        if (auto* sprite = fire->getComponent<SpriteRenderer>()) sprite->setColor(c);
}

}  // namespace

void PlayerController::registerStatusCalls() {
    auto* view = gameObject().getComponent<NetworkView>();
    if (!view) return;
    view->onRpc<>("FireforallRPC", [this] { FireforallRPC(); });
    view->onRpc<>("OffFireforallRPC", [this] { OffFireforallRPC(); });
    view->onRpc<>("BoomforallRPC", [this] { BoomforallRPC(); });
    view->onRpc<float>("ElectricityforallRPC", [this](float t) { ElectricityforallRPC(t); });
    view->onRpc<>("IceOnforallRPC", [this] { IceOnforallRPC(); });
    view->onRpc<>("IceOffforallRPC", [this] { IceOffforallRPC(); });
    view->onRpc<>("RecoverFromDeath", [this] { RecoverFromDeath(); });
    view->onRpc<>("ShowFlash", [this] { ShowFlash(); });
    view->onRpc<>("HideFlash", [this] { HideFlash(); });
    view->onRpc<>("My_Fire_Time", [this] { myFire_Time = 99999; });
    view->onRpc<>("My_Fire_Time_Back", [this] { myFire_Time = 4; });
    view->onRpc<>("My_Fire_Color", [this] { colourFire(*this, {0, 1, 0, 1}); });
    view->onRpc<>("My_Fire_Color_Back", [this] { colourFire(*this, {1, 1, 1, 1}); });
    view->onRpc<>("dakaifenshennotdeath", [this] { dakaifenshennotdeath(); });
    view->onRpc<bool>("Cuoforward", [this](bool right) { Cuoforward(right); });
    view->onRpc<>("CuoUP", [this] { CuoUP(); });
    view->onRpc<>("Pai", [this] { Pai(); });
    view->onRpc<>("Chui", [this] { Chui(); });
    view->onRpc<bool>("Arrow", [this](bool right) { Arrow(right); });
    view->onRpc<int32_t>("RemoveJianandBao", [this](int32_t id) { RemoveJianandBao(id); });
    view->onRpc<>("LostToy", [this] { LostToy(); });
    view->onRpc<>("OpenShipin", [this] { OpenShipin(); });
}

}  // namespace hh
