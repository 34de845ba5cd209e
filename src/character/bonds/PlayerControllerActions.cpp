// Action poses, the shared gestures and hiding the body behind a figure.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {

using namespace CharacterLook;

namespace {

constexpr int kLastMenuChoice = 13;  // 0-9 action poses, 10-13 gestures; 14 only by a merge

GameObject* figure(const PlayerController& pc, int index) {
    GameObject* holder = pc.Dongzuo_Obj.get();
    if (!holder || index < 0 || index >= holder->transform().childCount()) return nullptr;
    return &holder->transform().child(index)->gameObject();
}

void hideFigures(const PlayerController& pc) {
    if (GameObject* holder = pc.Dongzuo_Obj.get())
        for (Transform* child : holder->transform().children()) hide(&child->gameObject());
}

}  // namespace

void PlayerController::Dongzuo(int dongzuoid) {
    if (My_Character != Player_Status::Alive) return;
    if (dongzuoid < 0 || dongzuoid > kLastMenuChoice) return;
    bool owned = platform_->isMine();
    if (!owned) return;
    // Actions 0 and 2 stand in for the body; the others show beside it.
    if (dongzuoid == 0 || dongzuoid == 2) {
        if (shown(Shadow.get()))
            platform_->callLatest<CharacterCalls::HideCharacter>(net::RpcTarget::AllBuffered);
    } else if (!shown(Shadow.get())) {
        platform_->callLatest<CharacterCalls::UnHideCharacter>(net::RpcTarget::AllBuffered);
    }
    // The short actions 5-9 are not replayed to players who come later.
    if (dongzuoid >= 5 && dongzuoid <= 9)
        platform_->call<CharacterCalls::DongzuoAct>(net::RpcTarget::All, dongzuoid);
    else
        platform_->callLatest<CharacterCalls::DongzuoAct>(net::RpcTarget::AllBuffered, dongzuoid);
}

void PlayerController::DongzuoAct(int id) {
    GameObject* chosen = figure(*this, id);
    if (!chosen) return;  // an index from a peer that names no figure
    hideFigures(*this);
    show(chosen);
    Dongzuo_Pressed = true;
}

void PlayerController::showBody(bool visible) {
    SpriteRenderer* body = my_sprite.get();
    if (IsBenti)
        setRendererEnabled(body, visible);
    else
        setColor(body, visible ? CharacterColors::kNormal : CharacterColors::kHiddenByGesture);
}

void PlayerController::HideCharacter() {
    showBody(false);
    hide(Pose_Result.get());
    setFeetVisible(*this, false);
    hide(HammerAnimation.get());
    hide(Shadow.get());
}

void PlayerController::UnHideCharacter() {
    showBody(true);
    show(Pose_Result.get());
    Dongzuo_Pressed = false;
    auto feet = platform_->isMine() ? platform_->localProperty("HideJiaoYa")
                                    : platform_->ownerProperty("HideJiaoYa");
    std::string hideFeet = feet && feet->isString() ? feet->asString() : "no";
    if (!feet || hideFeet == "no")
        setFeetVisible(*this, true);
    else if (hideFeet == "yes")
        setFeetVisible(*this, false);
    show(HammerAnimation.get());
    show(Shadow.get());
    hideFigures(*this);
}

// ---------------------------------------------------------------- shared gestures

void PlayerController::gestureStart(float lockSeconds) {
    platform_->setVelocity({0, 0});
    Moveable = false;
    none();
    Moveableagain(lockSeconds);
}

void PlayerController::Paishoustart() {
    gestureStart(0.75f);
    platform_->call<CharacterCalls::Paishou>(net::RpcTarget::All);
}
void PlayerController::WoshouStart() {
    gestureStart(1.5f);
    platform_->call<CharacterCalls::Woshou>(net::RpcTarget::All);
}
void PlayerController::YongbaoStart() {
    gestureStart(1.5f);
    platform_->call<CharacterCalls::Yongbao>(net::RpcTarget::All);
}
void PlayerController::KissStart() {
    gestureStart(1.5f);
    platform_->call<CharacterCalls::Kiss>(net::RpcTarget::All);
}

// Both characters' clients may start the same gesture, so this can run twice; the clip
// simply starts again. The owner locks its body too when only the other client saw the two
// meet, so both characters stand still for the gesture.
void PlayerController::playGesture(int child, const char* clip, float lockSeconds) {
    if (platform_->isMine() && Moveable) gestureStart(lockSeconds);
    showBody(false);
    setFeetVisible(*this, false);
    hide(HammerAnimation.get());
    hide(Shadow.get());
    if (GameObject* f = figure(*this, child)) {
        show(f);
        platform_->stopAnimation(f);
        platform_->playAnimation(f, clip);
    }
}

void PlayerController::Paishou() {
    playGesture(10, "Paishou", 0.75f);
}
void PlayerController::Woshou() {
    playGesture(11, "HandShake", 1.5f);
}
void PlayerController::Yongbao() {
    playGesture(12, "Yongbao", 1.5f);
}
void PlayerController::Kiss() {
    playGesture(13, "Kiss", 1.5f);
}

void PlayerController::Moveableagain(float time) {
    invoke("Moveableagain", time, [this] {
        Moveable = true;
        platform_->callLatest<CharacterCalls::UnHideCharacter>(net::RpcTarget::AllBuffered);
    });
}

}  // namespace hh
