// Burning, explosion burns, electric shock, freezing and the short-lived guard flags. The
// senders run on the client that calls them; the handlers run on every copy.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/status/CharacterStatusSupport.h"
#include "platform/anim/Animation.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "room/board/UIManager.h"

namespace hh {

// The one place where the character's status changes (the stream reader mirrors the owner's).
void PlayerController::setStatus(Player_Status status) {
    My_Character = status;
}

using namespace CharacterLook;
using namespace CharacterStatus;
namespace Colors = CharacterColors;

namespace {

// A fire lasting longer than this is the fire race's endless fire: a shock does not end it.
constexpr float kRaceFireSeconds = 1000;

// OffFireforallRPC sets speedx back to 6, so fire changes the speed only in the fire race, where
// it drops to 4. Without a board the answer is 6.
float burningSpeed(const PlayerController& pc) {
    return pc.UIManager && pc.UIManager->SenlinZongHuo ? 4.0f : 6.0f;
}

void lightFire(PlayerController& pc) {
    GameObject* fire = pc.Fire.get();
    show(fire);
    pc.platform().playAudioOn(parentOf(fire));
}

}  // namespace

// ---------------------------------------------------------------- burning

void PlayerController::Be_On_Fire() {
    // Frozen and dead characters don't catch fire. The test is made by the sender alone;
    // FireforallRPC lights the fire whatever the status is when the call arrives.
    if (My_Character == Player_Status::Alive || My_Character == Player_Status::Elec)
        platform_->call<CharacterCalls::FireforallRPC>(net::RpcTarget::All);
}

void PlayerController::Be_Off_Fire() {
    platform_->call<CharacterCalls::OffFireforallRPC>(net::RpcTarget::All);
}

void PlayerController::Be_On_Boom() {
    platform_->call<CharacterCalls::BoomforallRPC>(net::RpcTarget::All);
}

void PlayerController::FireforallRPC() {
    On_Fire = true;
    // Igniting a burning character starts its time again: with 1 s left and myFire_Time at 4, it
    // burns 4 s more.
    fire_time = static_cast<float>(myFire_Time);
    speedx = burningSpeed(*this);
    hookRelease();
    lightFire(*this);
}

// A character that already burns keeps its remaining time, so 3 s left stay 3 s and are not cut to
// 0.7. Only the speed and the hook are handled again.
void PlayerController::BoomforallRPC() {
    // An explosion sets a short fire: it kills unless put out within 0.7 s.
    if (!On_Fire) {
        On_Fire = true;
        fire_time = 0.7f;
        lightFire(*this);
    }
    speedx = burningSpeed(*this);
    hookRelease();
}

void PlayerController::OffFireforallRPC() {
    speedx = 6;
    // With On_Fire down, burningCountdown returns at once, and this is what saves the character: a
    // fire_time of 0 with the flag still up would mean death.
    On_Fire = false;
    fire_time = 0;
    hide(Fire.get());
    // The fire's loop stops with the fire, wherever the template keeps the two sounds.
    platform_->stopAudioOn(parentOf(Fire.get()));
    platform_->stopAudioOn(parentOf(smoke.get()));
    puffSmoke(*this);
    if (!hasColor(my_sprite.get(), Colors::kNormal)) tint(*this, Colors::kNormal);
    hookRelease();
}

void PlayerController::burningCountdown() {
    if (!On_Fire) return;
    // The call that uses up the time still returns, so death comes on the following one. With 0.01
    // s left and a frame of 0.02 s, fire_time becomes -0.01 now and the next call gets past this
    // test.
    if (fire_time > 0) {
        fire_time -= world().time().deltaTime();
        return;
    }
    // Lowering the flag makes the steps below run once for each fire.
    On_Fire = false;
    GameObject* fire = Fire.get();
    hide(fire);
    platform_->stopAudioOn(parentOf(fire));
    puffSmoke(*this);
    setStatus(Player_Status::Dead);
    // Gives the burnt body a full second before revival, against the 0.1 s that revival leaves
    // behind. deathCountdownAndRevival counts it down only once there is a respawn point.
    deathtime = 1;
    death = true;
    hookRelease();
    if (!blockedLook(*this)) tint(*this, Colors::kBurnt);
    stopFeetAndHammerClips(*this);
    // The body stays where it burnt. RecoverFromDeath makes it dynamic again, unless the player is
    // blocked.
    platform_->setBodyType(BodyType::Static);
}

// Affects the next ignition only. A fire already burning took its time from myFire_Time when it
// was lit.
void PlayerController::Change_My_Fire_Time() {
    platform_->call<CharacterCalls::My_Fire_Time>(net::RpcTarget::All);
}

void PlayerController::Change_My_Fire_Time_Back() {
    platform_->call<CharacterCalls::My_Fire_Time_Back>(net::RpcTarget::All);
}

void PlayerController::Change_My_Fire_Color() {
    platform_->call<CharacterCalls::My_Fire_Color>(net::RpcTarget::All);
}

void PlayerController::Change_My_Fire_Color_Back() {
    platform_->call<CharacterCalls::My_Fire_Color_Back>(net::RpcTarget::All);
}

// ---------------------------------------------------------------- shock

void PlayerController::Be_Elec(float time) {
    // be_elected outlasts the Elec status by a short pause, so both are tested.
    if (My_Character == Player_Status::Elec || be_elected) return;
    platform_->call<CharacterCalls::ElectricityforallRPC>(net::RpcTarget::All, time);
}

void PlayerController::ElectricityforallRPC(float time) {
    // Raised before the shock is passed on. If two characters hold each other, the second finds
    // this flag up on the first and doesn't send the shock back.
    be_elected = true;
    elect_time = time;
    // The shock runs along the hook into the character it holds.
    if (PlayerController* held = hookedCharacter(*this); held && !held->be_elected) {
        held->elect_time = elect_time;
        held->Be_Elec(held->elect_time);
    }
    setStatus(Player_Status::Elec);
    platform_->setBodyType(BodyType::Static);
    tint(*this, Colors::kBurnt);
    GameObject* aura = Electricity.get();
    show(aura);
    platform_->playAnimation(aura, "electricity");
    platform_->playOneShotOn(aura, {});
    if (GameObject* line = MyGouzi.get())
        if (auto* clip = line->getComponent<Animation>(); clip && !clip->enabled())
            clip->setEnabled(true);
    platform_->playAnimation(MyGouzi.get(), "tail_stopElec");
    if (platform_->animationPlaying(FrontFootAnimation.get()))
        platform_->stopAnimation(FrontFootAnimation.get());
    if (platform_->animationPlaying(BackFootAnimation.get()))
        platform_->stopAnimation(BackFootAnimation.get());
    // This sequence ends the shock; elect_time doesn't. An inactive object starts no sequence.
    if (gameObject().activeInHierarchy()) startSequence().wait(time).then([this] { ElectriOff(); });
}

// Only keeps elect_time up to date and never calls ElectriOff. During the shock the value stops
// just below zero, and once be_elected falls it is set to exactly 0.
void PlayerController::shockCountdown() {
    if (be_elected) {
        if (elect_time >= 0) elect_time -= world().time().deltaTime();
    } else if (elect_time != 0) {
        elect_time = 0;
    }
}

void PlayerController::ElectriOff() {
    // A character that died during the shock must not get a dynamic body from the timer.
    // RecoverFromDeath sets the status to Alive before it calls this, so it passes the test and
    // clears an aura still showing.
    if (My_Character == Player_Status::Dead) return;
    platform_->setBodyType(BodyType::Dynamic);
    if (My_Character != Player_Status::Alive && (!On_Fire || fire_time > kRaceFireSeconds))
        setStatus(Player_Status::Alive);
    hookRelease();
    tint(*this, Colors::kNormal);
    GameObject* aura = Electricity.get();
    hide(aura);
    platform_->stopAnimation(aura);
    platform_->stopAudioOn(aura);
    platform_->playAnimation(MyGouzi.get(), "tail_elect");
    // No_Elec: a new shock can come only a moment after this one ended.
    startSequence().wait(0.4).then([this] { be_elected = false; });
}

// ---------------------------------------------------------------- freezing

void PlayerController::IceOnforallRPC() {
    setIceFill(*this, 1);
    show(ice.get());
    platform_->setColliderEnabled(icecolli.get(), true);
    if (!hasColor(my_sprite.get(), Colors::kDrowned) ||
        !hasColor(my_hammercolor.get(), Colors::kDrowned))
        tint(*this, Colors::kDrowned);
    if (GameObject* gauge = DrunkCharacter.get()) {
        show(gauge);
        platform_->setImageFill(gauge, 1);
    }
    // Freezing a frozen character again only refills the gauges and renews the look above. What
    // follows belongs to the change into ice.
    if (My_Character == Player_Status::Ice) return;
    setStatus(Player_Status::Ice);
    if (platform_->bodyType() != BodyType::Dynamic) platform_->setBodyType(BodyType::Dynamic);
    // Ice replaces death, drowning and shock. The flag has to fall along with the Dead status,
    // because deathCountdownAndRevival counts towards revival while death is up and raises it
    // again while the status is Dead.
    death = false;
    recover = false;
    be_elected = false;
    recovertime = 0;
    elect_time = 0;
    beIced = true;
    platform_->stopAnimation(FrontFootAnimation.get());
    platform_->stopAnimation(BackFootAnimation.get());
    if (!platform_->animationPlaying(HammerAnimation.get(), "chuizi"))
        platform_->stopAnimation(HammerAnimation.get());
    hookRelease();
}

void PlayerController::IceOffforallRPC() {
    if (!hasColor(my_sprite.get(), Colors::kNormal) ||
        !hasColor(my_hammercolor.get(), Colors::kNormal))
        tint(*this, Colors::kNormal);
    hide(DrunkCharacter.get());
    setIceFill(*this, 0);
    hide(ice.get());
    platform_->setColliderEnabled(icecolli.get(), false);
    // The look is restored in any case, but only a frozen character becomes Alive, so a thaw that
    // arrives late can't revive a dead one.
    if (My_Character == Player_Status::Ice) {
        setStatus(Player_Status::Alive);
        beIced = false;
    }
}

void PlayerController::iceoff_for_Melt() {
    platform_->call<CharacterCalls::IceOffforallRPC>(net::RpcTarget::AllBuffered);
}

// ---------------------------------------------------------------- guard flags

void PlayerController::BeHammerOff() {
    // Only schedules the lowering of the flag and doesn't raise it. The three methods below work
    // the same way.
    startSequence().wait(0.3).then([this] { beHammered = false; });
}

void PlayerController::BeBoomedOff() {
    startSequence().wait(1).then([this] { beBoomed = false; });
}

void PlayerController::chongshengchongzhi() {
    startSequence().wait(1).then([this] { chongsheng = false; });
}

void PlayerController::sunyichangeback() {
    startSequence().wait(0.4).then([this] { Sunyi = false; });
}

// Unlike hookRelease, this leaves the connectedmeamount of a held character as it is.
void PlayerController::Notconnectwall() {
    setHookStatus(Gouzi_Status::None);
}

}  // namespace hh
