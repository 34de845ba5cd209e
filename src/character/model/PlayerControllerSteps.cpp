// The character's physics step: parts A (every copy), B (remote copy), C (owned copy) and D,
// each in its fixed order.
#include <cmath>

#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/net/BodyReplicationView.h"
#include "character/platform/CharacterPlatform.h"
#include "character/status/CharacterStatusSupport.h"
#include "platform/core/Layers.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

using namespace CharacterLook;
namespace Colors = CharacterColors;

// Advances a character by one physics step. stepEveryCopy does the upkeep common to all copies,
// stepRemote makes the body and picture follow the replicated state, and stepOwned turns local
// input into movement, camera and buttons. They share My_Character, Is_Actived and the body type,
// so a step that sets one of these has to run before those that read it. Many steps compare before
// they write, which lets them run again and again without restarting sounds, animations or labels.
constexpr int kChatBubbleSteps = 140;

void setLayerIfDifferent(GameObject* o, int layer) {
    if (o && o->layer() != layer) o->setLayer(layer);
}

}  // namespace

// ---------------------------------------------------------------- A: every copy

void PlayerController::stepEveryCopy() {
    hookAnchorUpkeep();  // A1
    thornDropEnd();      // A2

    // A3: the chat bubble.
    if (chat_displaytime < kChatBubbleSteps)
        chat_displaytime += 1;
    else if (TextMesh* bubble = My_ChatonCharacter.get())
        hide(&bubble->gameObject());

    hammerHoldTimer();  // A4

    // A5: facing follows the commanded direction, except while shocked.
    if (My_Character != Player_Status::Elec) {
        // A speed of zero matches neither branch, so a character that stops keeps its last facing.
        if (myspeedx > 0 && FaceDirection)
            FaceDirection = false;
        else if (myspeedx < 0 && !FaceDirection)
            FaceDirection = true;
    }

    burningCountdown();  // A6
    shockCountdown();    // A7
    groundDrift();       // A8
    labelOrientation();  // A9
    emojiDisplay();      // A10

    // A11: the hammer swing.
    if (Hammer_Pressed && !platform_->colliderEnabled(HammerObj.get()) && !helppressed) Hammer();

    // A12: the aim line shows exactly while aiming.
    if (GameObject* lr = LR.get())
        if (auto* line = lr->getComponent<LineRenderer>(); line && line->enabled() != AimAlready)
            line->setEnabled(AimAlready);

    groundCheckStep();                // A13
    bodyPicture();                    // A14
    // The main body does this for both, since the clone's object may be inactive when it has to be
    // shown.
    if (IsBenti) cloneShowAndHide();  // A15
}

// Finishes a thorn drop that remoteHitReaction began. While the animation plays it returns at
// once; afterwards it hides the sticks, resets the animation and clears the flag, so the next hit
// can start another drop.
void PlayerController::thornDropEnd() {
    GameObject* anim = cianimation.get();
    if (!CianimtionBofang || platform_->animationPlaying(anim)) return;
    GameObject* sticks = Stick_Parent.get();
    if (sticks)
        for (Transform* child : sticks->transform().children()) hide(&child->gameObject());
    CianimtionBofang = false;
    platform_->playAnimation(anim, "ci backtonormal");
    ci.clear();
    // Lists the sticks afresh by child index: four children give 0, 1, 2, 3. Without a
    // Stick_Parent the list stays empty.
    if (sticks)
        for (int i = 0; i < sticks->transform().childCount(); ++i) ci.push_back(i);
}

// Turns FaceDirection into the sign of the x scale and writes it only on a change. An owner with
// originalx 0.7 facing the mirrored way gets -0.7; y and z stay as they are.
void PlayerController::applyFacing() {
    Vec3 s = transform().localScale();
    // A remote copy keeps the size it shows; the owner's size is its own originalx.
    float size = platform_->isMine() ? originalx : std::fabs(s.x);
    float x = FaceDirection ? -size : size;
    if (s.x != x) transform().setLocalScale({x, s.y, s.z});
}

// Keeps the name readable when the body is mirrored, by giving the label the same sign as the body
// so that the two mirrorings cancel out.
void PlayerController::labelOrientation() {
    TextMesh* label = NickName.get();
    if (!label) return;
    Transform& lt = label->gameObject().transform();
    float own = transform().localScale().x;
    Vec3 ls = lt.localScale();
    // With a body x of -0.7 and a label x of 1, the label becomes -1. The signs then agree, so
    // nothing more happens until the next turn. A zero on either side changes nothing.
    if ((own > 0 && ls.x < 0) || (own < 0 && ls.x > 0)) {
        lt.setLocalScale({-ls.x, ls.y, ls.z});
        // The shadows move in the same flip, once per turn: an offset of 0.1 becomes -0.1, which
        // the mirrored body turns back to the same side.
        for (GameObject* o : {Shadow.get(), hammershadow.get()}) {
            if (!o) continue;
            Vec3 p = o->transform().localPosition();
            o->transform().setLocalPosition({-p.x, p.y, p.z});
        }
    }
}

// Shows the emoji picked by the owner's EmojiID property. The owner times the display, while a
// remote copy follows Emoji_Pressed.
void PlayerController::emojiDisplay() {
    GameObject* emoji = Emoji_Obj.get();
    if (!emoji) return;
    bool owned = platform_->isMine();
    if (Emoji_Pressed && Is_Actived) {
        auto id = owned ? platform_->localProperty("EmojiID") : platform_->ownerProperty("EmojiID");
        if (!id || !id->isNumber()) return;  // no emoji chosen: nothing to show
        int index = id->asInt();
        auto* shown = emoji->getComponent<SpriteRenderer>();
        // The id is a child index, so with five children 0 to 4 are valid. Another id leaves the
        // present picture in place.
        if (index >= 0 && index < emoji->transform().childCount() && shown) {
            auto* pick =
                emoji->transform().child(index)->gameObject().getComponent<SpriteRenderer>();
            if (pick) showSprite(shown, pick->spriteName());
        }
        if (owned) {
            // The timer starts only when the emoji goes from hidden to shown; otherwise each step
            // within the 2.5 seconds would add another one.
            if (!emoji->activeSelf()) {
                show(emoji);
                startSequence().wait(2.5).then([this] {
                    hide(Emoji_Obj.get());
                    Emoji_Pressed = false;
                });
            }
        } else {
            show(emoji);
        }
    } else if (!Emoji_Pressed && !owned) {
        hide(emoji);
    }
}

// Casts a thin box from the feet in the direction of gravity and stores the result in isGround.
// During a merge, a hit without any joint yet leaves the earlier value standing.
void PlayerController::groundCheckStep() {
    GameObject* check = groundCheck.get();
    if (!check) return;
    // The box scales with the body: a scale of 0.7 gives width 1, and 0.35 gives 0.5. The absolute
    // value is needed because a mirrored body has a negative x.
    float width = std::fabs(transform().localScale().x) / 0.7f;
    Vec2 direction = fanzhongli ? Vec2{0, 1} : Vec2{0, -1};
    auto hit = platform_->boxCast(check->transform().position().xy(), {width, 0.01f}, direction,
                                  0.05f, ground);
    if (!hetizhong) {
        isGround = hit.has_value();
        return;
    }
    if (!hit) {
        isGround = false;
        return;
    }
    // Standing on the merge partner does not count as ground.
    if (!platform_->hasRelativeJoints()) return;
    // Only the body the cast reported is compared, so a hit on anything but a partner falls
    // through to true.
    for (GameObject* partner : platform_->relativeJointPartners()) {
        if (partner && partner == hit->body) {
            isGround = false;
            return;
        }
    }
    isGround = true;
}

// Applies to the living status alone, so the pictures set for other statuses are not overwritten.
// A hammer hit takes precedence over the active and inactive pictures.
void PlayerController::bodyPicture() {
    if (My_Character != Player_Status::Alive) return;
    if (beHammered)
        showSprite(my_sprite.get(), Dizz_sprite);
    else
        showSprite(my_sprite.get(), Is_Actived ? Active_sprite : NotActive_sprite);
}

// ---------------------------------------------------------------- B: remote copy

void PlayerController::stepRemote() {
    // B1: the body follows the stream unless the local level runs in slow motion.
    if (auto* view = gameObject().getComponent<BodyReplicationView>())
        view->TongBu = Zidan_Time ? true : !(UIManager && UIManager->ZiDanTime);
    // Only the position is streamed: the mirror follows the replicated facing here, so the
    // picture and the hammer's hit zone face where the owner sees them.
    applyFacing();
    // Goes before the status display because it settles the body type: a Kinematic body is then
    // spared the recolouring, and a dead one is made Static after this step has set it Dynamic.
    remoteIdleAndBlocked();   // B2
    aimLineAndHookDisplay();  // B3
    remoteHitReaction();      // B4
    remoteStatusDisplay();    // B5
}

// A clone answers with its main body's flag, so both look blocked together. It falls back on its
// own flag when the main body is gone.
bool PlayerController::ownerBlocked() const {
    if (IsBenti) return isblocked;
    PlayerController* main = First_player.get();
    return main ? main->isblocked : isblocked;
}

// Switches a remote copy between idle and normal. The object's layer records which look is in
// place, so the labels and colours change on the transition and not at each step.
void PlayerController::remoteIdleAndBlocked() {
    bool blocked = ownerBlocked();
    GameObject* hammer = HammerObj.get();
    GameObject* fire = Fire.get();
    TextMesh* label = NickName.get();
    if (platform_->bodyType() == BodyType::Kinematic || blocked) {
        platform_->setBodyType(BodyType::Kinematic);
        // Without this exit the idle suffix would be added to the name again at each step.
        if (gameObject().layer() == layers::PlayerIdle) return;
        setLayerIfDifferent(&gameObject(), layers::PlayerIdle);
        setLayerIfDifferent(hammer, layers::PlayerIdle);
        setLayerIfDifferent(fire, layers::PlayerIdle);
        if (label) label->setText(label->text() + "<挂机中>");
        setPartsColor(Colors::kIdle);
        if (!blocked && Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese)
            setHookStatus(Gouzi_Status::None);
        // For a blocked player the whole name is replaced, including the suffix just added.
        if (blocked && label) label->setText(IsBenti ? "某个玩家" : "某个玩家<分身>");
        return;
    }
    platform_->setBodyType(BodyType::Dynamic);
    if (gameObject().layer() == layers::PlayerOther) return;
    setLayerIfDifferent(&gameObject(), layers::PlayerOther);
    setLayerIfDifferent(hammer, layers::HammerOther);
    setLayerIfDifferent(fire, layers::Effects);
    setPartsColor(Colors::kNormal);
    // The main body restores both labels from the owner's nickname, which also drops the idle
    // suffix. The clone's label gets its own ending.
    if (IsBenti && label) {
        std::string nick = platform_->ownerNickName();
        if (label->text() != nick) {
            label->setText(nick);
            if (PlayerController* clone = Second_player.get(); clone && clone->NickName)
                clone->NickName->setText(nick + "<分身>");
        }
    }
}

void PlayerController::setPartsColor(Color c) {
    setColor(my_sprite.get(), c);
    setColor(my_frontfootcolor.get(), c);
    setColor(my_backfootcolor.get(), c);
    setColor(my_hammercolor.get(), c);
    // This one is coloured as an image, not as a sprite.
    platform_->setImageColor(DrunkCharacter.get(), c);
}

// Reacts once per hit: beHammered may stay true over many steps, and HammAudioplayed lets the
// first of them through. The latch opens again when beHammered is false.
void PlayerController::remoteHitReaction() {
    if (!beHammered) {
        HammAudioplayed = false;
        return;
    }
    if (HammAudioplayed) return;
    HammAudioplayed = true;
    platform_->playOneShot(hammerattack);
    if (shown(Split_WaterParent.get())) {
        platform_->playOneShot(Big_water);
        platform_->playAnimation(BeHit_Spliwater.get(), "water_be_Hit");
    }
    // A drop still running is left to finish; thornDropEnd clears the flag.
    if (!CianimtionBofang) {
        platform_->playAnimation(cianimation.get(), "ci");
        CianimtionBofang = true;
    }
}

// The audio is stopped only while the splash is visible, so repeated calls from the living status
// do not stop it again.
void PlayerController::hideSplashAndGauge() {
    if (GameObject* splash = Split_WaterParent.get(); shown(splash)) {
        platform_->stopAudioOn(splash);
        hide(splash);
    }
    hide(DrunkCharacter.get());
}

// Draws the replicated status on a remote copy. It runs at each step, so most branches test the
// present colour, picture or fill first. Idle and blocked copies keep their idle colour because
// the recolouring for the living and dizzy statuses skips them.
void PlayerController::remoteStatusDisplay() {
    bool blocked = ownerBlocked();
    BodyType kind = platform_->bodyType();
    switch (My_Character) {
        case Player_Status::Alive: {
            if (kind == BodyType::Static && !blocked) platform_->setBodyType(BodyType::Dynamic);
            if (my_sprite && !my_sprite->enabled() && !Dongzuo_Pressed)
                setRendererEnabled(my_sprite.get(), true);
            SpriteRenderer* probe =
                my_frontfootcolor ? my_frontfootcolor.get() : my_sprite.get();  // feetless looks
            // Burning, dead and shocked characters are left out because normal colour would wipe
            // out the look of those states.
            if (probe && !hasColor(probe, Colors::kNormal) &&
                platform_->bodyType() != BodyType::Kinematic && !On_Fire && !death && !be_elected &&
                !blocked)
                tint(*this, Colors::kNormal);
            feetAnimations(false);
            hideSplashAndGauge();
            break;
        }
        case Player_Status::Dizz: {
            GameObject* splash = Split_WaterParent.get();
            if (recover) {
                if (!hasColor(my_sprite.get(), Colors::kNormal) && kind != BodyType::Kinematic &&
                    !blocked)
                    setColor(my_sprite.get(), Colors::kNormal);
                CharacterStatus::showWaterSpitting(*this);
            } else {
                hide(splash);
            }
            // The drowned colour doubles as the mark that feet and hammer have been stopped. A
            // Kinematic or blocked copy does not take the colour, so for it the stop is repeated
            // at each step.
            if (!hasColor(my_sprite.get(), Colors::kDrowned) && !recover) {
                if (kind != BodyType::Kinematic && !blocked) {
                    showSprite(my_sprite.get(), Dizz_sprite);
                    tint(*this, Colors::kDrowned);
                }
                stopFeetAndHammer();
            }
            break;
        }
        case Player_Status::Dead:
            // Waiting for silence makes the help sound repeat end to end instead of piling up.
            if (!platform_->audioPlaying()) platform_->playOneShot(help);
            platform_->setBodyType(BodyType::Static);
            hide(Split_WaterParent.get());
            break;
        case Player_Status::Ice: {
            show(ice.get());
            if (GameObject* gauge = ice_Image.get();
                gauge && platform_->imageFill(gauge) != ice_fill)
                platform_->setImageFill(gauge, ice_fill);
            platform_->setColliderEnabled(icecolli.get(), true);
            // Body and hammer must both have the colour; if either lacks it, the whole character
            // is tinted again.
            if (!(hasColor(my_sprite.get(), Colors::kDrowned) &&
                  hasColor(my_hammercolor.get(), Colors::kDrowned)))
                tint(*this, Colors::kDrowned);
            break;
        }
        case Player_Status::Elec:
            break;
    }
}

// Stops the three animations, then puts the feet in their standing pose. Looks without feet skip
// the pose.
void PlayerController::stopFeetAndHammer() {
    platform_->stopAnimation(FrontFootAnimation.get());
    platform_->stopAnimation(BackFootAnimation.get());
    platform_->stopAnimation(HammerAnimation.get());
    if (character_has_foot) platform_->playAnimation(FrontFootAnimation.get(), "Stand");
}

// ---------------------------------------------------------------- C: owned copy

void PlayerController::stepOwned() {
    // C1: round-trip time.
    if (Is_Actived && UIManager)
        platform_->setUiText(UIManager->ping.get(),
                             "网络延迟速度：" + std::to_string(platform_->roundTripMs()) + "毫秒");
    sizeRecovery();               // C2
    hookChecksAndLineCollider();  // C3
    exitAndGravity();             // C4
    hookStep();                   // C5
    drowningRecoveryCountdown();  // C6

    if (Is_Actived) {  // C7
        // The text is sent before it is cleared, and Isaid is lowered so the next step does not
        // send it again.
        if (UIManager && UIManager->Isaid) {
            platform_->call<CharacterCalls::Chat>(net::RpcTarget::All, UIManager->My_Chat);
            UIManager->My_Chat.clear();
            UIManager->Isaid = false;
        }
        // Runs a second time so that whatever the hook and recovery steps left in the gravity
        // scale is replaced before walking and jumping.
        exitAndGravity();
        // Needs exitAndGravity first, since the button's height depends on whether the success
        // panel is shown.
        moveSwitchButton();
        cameraStep();
        applyFacing();
        if (My_Character == Player_Status::Alive) {
            walkingSound();
            MyJump();
            controlSpeed();
            feetAnimations(true);
        } else if (platform_->walkLoopPlaying()) {
            // Reached when the active character is not alive; without it the walking sound would
            // go on through the other status.
            platform_->stopWalkLoop();
        }
    } else {  // C8
        // An inactive body drops its commanded speed, so it does not walk on after control has
        // passed to the other one.
        myspeedx = 0;
        myspeedy = 0;
        // Skipped after leaving the level, so the zero gravity set by exitAndGravity stays.
        if (!Out_Game) platform_->setGravityScale(fanzhongli ? -4.0f : 4.0f);
    }
}

// Sets gravity for either body, but touches the buttons and the success panel only from the active
// one, because main body and clone share that UI.
void PlayerController::exitAndGravity() {
    GameObject* leftButton = UIManager ? UIManager->Left_Button.get() : nullptr;
    GameObject* rightButton = UIManager ? UIManager->Right_Button.get() : nullptr;
    GameObject* success = UIManager ? UIManager->UI_For_Scuccess.get() : nullptr;
    if (Out_Game) {
        platform_->setGravityScale(0);
        if (Is_Actived) {
            hide(leftButton);
            hide(rightButton);
            show(success);
        }
    } else {
        platform_->setGravityScale(fanzhongli ? -4.0f : 4.0f);
        if (Is_Actived) {
            // Looking around (the camera not following) keeps the walking buttons away.
            if (!UIManager || UIManager->Camera_Follow) {
                show(leftButton);
                show(rightButton);
            }
            hide(success);
        }
    }
}

// Keeps the button's x and gives it y 105.5 while the success panel is shown, 430 otherwise. A
// button without an anchored position is left alone.
void PlayerController::moveSwitchButton() {
    if (!UIManager) return;
    GameObject* button = UIManager->Switch_Button.get();
    auto pos = platform_->anchoredPosition(button);
    if (!pos) return;
    float y = shown(UIManager->UI_For_Scuccess.get()) ? 105.5f : 430.0f;
    if (pos->y != y) platform_->setAnchoredPosition(button, {pos->x, y});
}

void PlayerController::cameraStep() {
    Camera* cam = Mycam.get();
    // The camera found is kept in Mycam, so the lookup is repeated only when that is empty.
    if (!cam) cam = (Mycam = Camera::main(world())).get();
    if (!cam) return;
    Transform& ct = cam->gameObject().transform();
    if (!UIManager || UIManager->Camera_Follow) {
        Vec3 me = transform().position();
        Vec3 c = ct.position();
        // Only x and y follow the character; the camera's own z is kept.
        if (c.x != me.x || c.y != me.y) ct.setPosition(Vec3{me.x, me.y, c.z});
        return;
    }
    if (auto move = platform_->singleFingerMove()) {
        float dt = world().time().deltaTime();
        Vec3 c = ct.position();
        // The camera moves against the finger, so the scene goes with it: a move of 100 at a delta
        // time of 0.02 shifts the camera by -2.
        ct.setPosition(Vec3{c.x - move->x * dt, c.y - move->y * dt, c.z});
    }
}

}  // namespace hh
