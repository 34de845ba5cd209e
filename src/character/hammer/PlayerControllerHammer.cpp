// The hammer: the tap swing with its 0.1 s hit zone, charging by holding, the help call when
// it cannot swing, and the remote call that carries the charge to every copy.
#include "character/hook/HookParts.h"
#include "character/hook/HookSteps.h"
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/net/CharacterCalls.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/SpringJoint2D.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

constexpr int kNormalPower = 10;
constexpr int kChargedPower = 15;
constexpr float kChargeSeconds = 1;
constexpr double kSwingSeconds = 0.1;
constexpr double kHelpSeconds = 1;
constexpr Vec3 kZoneAtRest{0.22f, 1, 2};
constexpr Vec3 kZoneSwinging{4.4f, 2.4f, 2};
constexpr float kSpriteNormal = 1.4f;
constexpr float kSpriteCharged = 1.8f;

// Writes only a scale that differs and accepts a null object, so callers can pass an empty
// reference's get() directly.
void setScale(GameObject* o, Vec3 s) {
    if (o && !(o->transform().localScale() == s)) o->transform().setLocalScale(s);
}

// The limit is strict: at a fill of exactly 0.5 the character no longer counts as frozen here and
// can swing and charge again.
bool deeplyFrozen(PlayerController& pc) {
    return pc.My_Character == Player_Status::Ice && pc.iceGaugeFill() > 0.5f;
}

}  // namespace

void PlayerController::registerHookAndHammerCalls() {
    if (auto* view = gameObject().getComponent<NetworkView>())
        view->handle(CharacterCalls::HoldMyHammer, [this] { HoldMyHammer(); });
}

void PlayerController::hammerHoldTimer() {
    if (Hammer_Start_Hold) {
        Hammer_Hold_Time += world().time().deltaTime();
        if (Hammer_Hold_Time >= kChargeSeconds) {
            // Clearing the flag stops the count, and the next call takes the other branch and
            // zeroes the time. The power stays at 15 until HammerOff puts it back to 10.
            Hammer_Start_Hold = false;
            Hammerpower = kChargedPower;
            setScale(HammerAnimation.get(), {kSpriteCharged, kSpriteCharged, kSpriteCharged});
        }
    } else if (Hammer_Hold_Time != 0) {
        Hammer_Hold_Time = 0;
    }
}

void PlayerController::HammerHold() {
    if (!Is_Actived || !Moveable || Hammer_Start_Hold) return;
    if (My_Character == Player_Status::Dizz || My_Character == Player_Status::Elec) return;
    if (deeplyFrozen(*this)) return;
    if (UIManager && UIManager->Multiplayer) return;
    // Set here before the remote call goes out, so a repeated HammerHold returns early while the
    // charge runs.
    Hammer_Start_Hold = true;
    // Only the start of the charge is sent, not the power: a copy that receives it sets its own
    // flag, which hammerHoldTimer then counts up.
    platform_->call<CharacterCalls::HoldMyHammer>(net::RpcTarget::All);
}

void PlayerController::HoldMyHammer() {
    Hammer_Start_Hold = true;
}

void PlayerController::Hammer() {
    if (!Moveable || !Is_Actived || be_elected) return;

    // A dizzy or deeply frozen character shows the help call in place of a swing. helppressed
    // blocks a second one until HelpPressedOff runs a second later.
    if (My_Character == Player_Status::Dizz || deeplyFrozen(*this)) {
        if (helppressed) return;
        platform_->playOneShot(help);
        CharacterLook::show(helpsignal.get());
        helppressed = true;
        startSequence().wait(kHelpSeconds).then([this] { HelpPressedOff(); });
        return;
    }

    HammerStopDongzuo();
    // A swing lets go of whatever the hook holds.
    if (platform_->connected() && platform_->isMine() &&
        Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese) {
        HookSteps::dropHeldCount(*this);
        if (SpringJoint2D* s = HookParts::spring(*this)) s->setConnectedBody(nullptr);
    }
    // Runs in every case, also where no character was held. Hiding the line and disabling the
    // spring is left to MygouNone on the next hookStep.
    setHookStatus(Gouzi_Status::None);

    // This collider has a second reader: hookChecksAndLineCollider releases a held character whose
    // hammer collider is enabled, so swinging also shakes off a hook.
    platform_->setColliderEnabled(HammerObj.get(), true);
    setScale(HammerObj.get(), kZoneSwinging);
    if (GameObject* sprite = HammerAnimation.get()) {
        if (auto* anim = sprite->getComponent<Animation>()) {
            // Stopped and rewound first so that a swing begun during the previous one plays from
            // the start.
            anim->stop();
            anim->rewind("chuizi");
        }
        platform_->playAnimation(sprite, "chuizi");
    }
    startSequence().wait(kSwingSeconds).then([this] { HammerOff(); });
    platform_->playOneShot(hammerwave);
    // A swing ends an unfinished charge: after 0.6 s of holding, the power is still 10 and
    // hammerHoldTimer drops the 0.6 s.
    if (Hammer_Start_Hold) Hammer_Start_Hold = false;
}

void PlayerController::HammerOff() {
    setScale(HammerObj.get(), kZoneAtRest);
    Hammer_Pressed = false;
    platform_->setColliderEnabled(HammerObj.get(), false);
    // The power falls back only when the zone closes, so a charged swing keeps 15 for its whole
    // 0.1 s.
    Hammerpower = kNormalPower;
    setScale(HammerAnimation.get(), {kSpriteNormal, kSpriteNormal, kSpriteNormal});
}

void PlayerController::HelpPressedOff() {
    helppressed = false;
    Hammer_Pressed = false;
    CharacterLook::hide(helpsignal.get());
}

void PlayerController::HammerStopDongzuo() {
    if (!Dongzuo_Pressed) return;
    Dongzuo_Pressed = false;
    if (platform_->isMine())
        platform_->callLatest<CharacterCalls::UnHideCharacter>(net::RpcTarget::AllBuffered);
}

}  // namespace hh
