// The owned copy's hook: the tip's flight and what it catches, the holds, the checks on a held
// character, the hook line's collider, the anchor's upkeep and the other releases.
#include "character/hook/HookParts.h"
#include "character/hook/HookSteps.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/status/CharacterStatusSupport.h"
#include "level/objects/RoomObj.h"
#include "level/objects/RotatingOBJ.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/LineRenderer.h"

namespace hh {

// The one place where the hook's status changes (the stream reader mirrors the owner's).
void PlayerController::setHookStatus(Gouzi_Status status) {
    Mygouzi_Status = status;
}

namespace {

namespace Parts = HookParts;

using Parts::kCharacterHertz;
using Parts::kWallHertz;
constexpr float kBombOffset = 0.5f;
constexpr float kBombImpulse = 6;
constexpr double kBombCooldownSeconds = 1;

// Distance the tip covers in this step: 100 units per second gives 2 units at a delta of 0.02 s.
float tipStep(PlayerController& pc) {
    return Parts::kHookSpeed * pc.world().time().deltaTime();
}

Transform* characterGroup(PlayerController& pc) {
    return pc.transform().parent();
}

void placeAnchor(PlayerController& pc, Vec3 at, Transform* parent) {
    GameObject* a = Parts::anchor(pc);
    if (!a) return;
    // The world position is set before the parent changes, and the change keeps it, so the anchor
    // stays at the catch point whatever it is attached to.
    a->transform().setPosition(at);
    if (a->transform().parent() != parent) a->transform().setParent(parent, true);
}

// One bomb per shot, at most one a second.
void throwBomb(PlayerController& pc) {
    // Mygouzishechu calls this on every step of the flight, so the flag is what keeps one shot
    // from throwing a bomb per step.
    if (!pc.Zhadanqu || pc.zhadan_touzhi) return;
    // Raised before the bomb is created, so a failed creation also uses up the second.
    pc.zhadan_touzhi = true;
    Vec3 pos = pc.transform().position();
    Vec3 end = pc.gouzidian;
    // The bomb flies along the drawn aim line; the stored aim point serves only when that line is
    // missing or has fewer than two points.
    if (LineRenderer* lr = Parts::aimLine(pc); lr && lr->positionCount() >= 2)
        end = lr->positions()[1];
    Vec3 d = (end - pos).normalized();
    // Starts half a unit from the character towards the aim: from (2, 1) aiming straight right,
    // the bomb appears at (2.5, 1).
    Vec2 at = pos.xy() + d.xy() * kBombOffset;
    if (GameObject* bomb = CharacterStatus::networkInstantiate(pc.world(), "Zhadan", at)) {
        bomb->transform().setEulerZ(pc.transform().eulerZ());
        if (auto* rb = bomb->getComponent<Rigidbody2D>())
            rb->addForce(d.xy() * kBombImpulse, ForceMode2D::Impulse);
    } else {
        pc.world().log().warning("hook: the bomb template \"Zhadan\" could not be created");
    }
    PlayerController* self = &pc;
    pc.startSequence().wait(kBombCooldownSeconds).then([self] { self->zhadan_touzhi = false; });
}

// Turns the result of the aim ray into a hold, chosen by the tag stored at aiming time. The
// collider is looked up only now and may be gone although the ray hit, so each branch that needs
// it tests it and otherwise falls through to the bounce at the end. A branch that succeeds sets
// the catch flags, the status and the spring, then returns.
void arrive(PlayerController& pc) {
    const PlayerController::AimHit& hit = pc.Myhit;
    Collider2D* caught = hit.collider.get();
    const std::string& tag = hit.tag;
    Rigidbody2D* caughtBody = caught ? caught->attachedRigidbody() : nullptr;
    // Both catch flags are cleared along with the status, which lets hookAnchorUpkeep bring the
    // anchor back to the character's group.
    auto bounce = [&](bool sound) {
        pc.connectedtoMovingOBJ = false;
        pc.connecttoGouOBJ = false;
        pc.setHookStatus(Gouzi_Status::Gouzi_Suohui);
        Parts::disableSpring(pc);
        if (sound) pc.platform().playOneShot(pc.gouzhustone);
    };
    // The ray found nothing, so the tip returns without the impact sound.
    if (!hit.hit) return bounce(false);

    if (tag == "Gou" || tag == "ElecGou") {
        // A wall is held through the anchor's body rather than the wall's own, so this branch
        // works without the collider.
        placeAnchor(pc, pc.gouzidian, characterGroup(pc));
        pc.connectedtoMovingOBJ = false;
        pc.connecttoGouOBJ = false;
        pc.setHookStatus(Gouzi_Status::Gouzi_GouzhuQiang);
        Parts::connect(pc, Parts::anchorBody(pc), {}, kWallHertz);
        pc.platform().playOneShot(pc.gouzhuqiang);
        return;
    }
    if (tag == "GouOBJ" && caughtBody) {
        pc.connectedtoMovingOBJ = false;
        pc.connecttoGouOBJ = true;
        if (RoomObj* ro = Parts::roomObjOf(caughtBody)) {
            // The object is identified in one of two ways: a personal one by its OwnID with order
            // number 0, any other by its order number with the id marked null. Both fields are
            // written each time so that no value from an earlier catch remains.
            if (ro->personalobj) {
                pc.GouOBJID = 0;
                pc.GoupersonalOBJID = ro->OwnID;
                pc.GoupersonalOBJIDIsNull = false;
            } else {
                pc.GoupersonalOBJID.clear();
                pc.GoupersonalOBJIDIsNull = true;
                pc.GouOBJID = ro->myorderid;
            }
        }
        // The anchor has to become the object's child before its local position is read below. For
        // an unrotated, unscaled object at (3, 2) caught at (3.5, 2), that local position is (0.5,
        // 0), and the spring attaches there.
        placeAnchor(pc, pc.gouzidian, &caughtBody->transform());
        pc.setHookStatus(Gouzi_Status::Gouzi_GouzhuDaoju);
        Vec2 local{};
        if (GameObject* a = Parts::anchor(pc)) local = a->transform().localPosition().xy();
        pc.GouOBJ_Anchor = local;
        Parts::connect(pc, caughtBody, local, kWallHertz);
        pc.platform().playOneShot(pc.gouzhuqiang);
        return;
    }
    if (tag == "MoveOBJ" && caught) {
        // As the part's child, the anchor travels with it, while the spring is tied to the
        // anchor's body as for a wall. The status is therefore the wall's, and
        // connectedtoMovingOBJ tells the two apart.
        placeAnchor(pc, pc.gouzidian, &caught->transform());
        pc.moveobjname = caught->gameObject().name();
        auto* wheel = caught->gameObject().getComponentInParent<RotatingOBJ>();
        // Empty when the part has no RotatingOBJ on itself or above it.
        pc.moveobjParentname = wheel ? wheel->gameObject().name() : std::string();
        pc.connectedtoMovingOBJ = true;
        pc.connecttoGouOBJ = false;
        pc.setHookStatus(Gouzi_Status::Gouzi_GouzhuQiang);
        Parts::connect(pc, Parts::anchorBody(pc), {}, kWallHertz);
        pc.platform().playOneShot(pc.gouzhuqiang);
        return;
    }
    if (tag == "Player") {
        PlayerController* other = Parts::characterOf(caughtBody);
        // The character's own body is no valid catch; it falls through to the bounce.
        if (other && other != &pc) {
            pc.connectedtoMovingOBJ = false;
            pc.connecttoGouOBJ = false;
            pc.TargetID = other->RandomID;
            Parts::connect(pc, caughtBody, {}, kCharacterHertz);
            pc.setHookStatus(Gouzi_Status::Gouzi_GouzhuJuese);
            // Counted once per catch. Whatever ends the hold must take it back, as Hammer and
            // releaseHookOnDestroy do through dropHeldCount.
            other->connectedmeamount += 1;
            pc.platform().playOneShot(pc.gouzhujuese);
            return;
        }
    }
    // Anything else, or a caught thing that is gone by now, sends the tip back.
    bounce(true);
}

}  // namespace

// ---------------------------------------------------------------- every copy, first step

void PlayerController::hookAnchorUpkeep() {
    GameObject* a = Parts::anchor(*this);
    if (!a) return;
    // While a moving part or object is held, the anchor must stay its child, so it is left alone.
    // Otherwise it returns to the character's group with its world position kept, and its
    // synchronisation is switched on.
    if (!connectedtoMovingOBJ && !connecttoGouOBJ) {
        Transform* group = characterGroup(*this);
        if (a->transform().parent() != group) a->transform().setParent(group, true);
        Parts::setAnchorSync(*this, true);
    }
}

// ---------------------------------------------------------------- owned copy

void PlayerController::hookChecksAndLineCollider() {
    if (Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese) {
        Rigidbody2D* body = Parts::connectedBody(*this);
        // The held body is gone, so there is nobody left to release and the status alone is reset.
        if (!body) {
            setHookStatus(Gouzi_Status::None);
        } else if (PlayerController* held = Parts::characterOf(body)) {
            // A held character breaks free by swinging its hammer, whose collider is enabled for
            // 0.1 s, or when either of the two flags is set.
            if (platform_->colliderEnabled(held->HammerObj.get()) || held->chongsheng ||
                held->Sunyi) {
                hookRelease();
            } else if (held->be_elected) {
                // The shock runs up the hook into its holder.
                elect_time = held->elect_time;
                Be_Elec(elect_time);
            }
        }
    }

    GameObject* lineObject = MyGouzi.get();
    auto* edge = lineObject ? lineObject->getComponent<EdgeCollider2D>() : nullptr;
    if (!edge) return;
    if (Parts::hookLineShown(*this)) {
        if (!edge->enabled()) edge->setEnabled(true);
        LineRenderer* line = Parts::hookLine(*this);
        std::vector<Vec2> points = {line->positions()[0].xy(), line->positions()[1].xy()};
        // Checked against both the stored copy and the collider's own points, so a change to
        // either is put right and a still line causes no write.
        if (points != tempV2 || edge->points() != points) {
            tempV2 = points;
            edge->setPoints(points);
        }
    } else if (edge->enabled()) {
        edge->setEnabled(false);
    }
}

// Runs the one handler that fits the current status. A handler may change the status, and the new
// one is normally acted on at the next call.
void PlayerController::hookStep() {
    switch (Mygouzi_Status) {
        case Gouzi_Status::None:
            MygouNone();
            break;
        case Gouzi_Status::Gouzi_Shenchu:
            Mygouzishechu();
            break;
        case Gouzi_Status::Gouzi_Suohui:
            mygouzisuohui();
            break;
        case Gouzi_Status::Gouzi_GouzhuQiang:
            MygouzhuQiang();
            break;
        case Gouzi_Status::Gouzi_GouzhuJuese:
            MygouzhuJuese();
            break;
        case Gouzi_Status::Gouzi_GouzhuDaoju:
            MygouzhuOBJ();
            break;
    }
}

// Repeated on every idle step, which is why code that ends a hold can just set the status to None
// and leave the spring and line to be tidied here.
void PlayerController::MygouNone() {
    Parts::disableSpring(*this);
    if (Parts::hookLineShown(*this)) Parts::hideHookLine(*this);
}

void PlayerController::Mygouzishechu() {
    throwBomb(*this);
    Vec3 pos = transform().position();
    // The tip heads for the fixed aim point while the line's start follows the character. A
    // distance of 10 units takes 0.1 s, or five steps of 0.02 s.
    gouziyidongdian = Vec3::moveTowards(gouziyidongdian, gouzidian, tipStep(*this));
    Parts::drawHookLine(*this, pos, gouziyidongdian);
    // moveTowards stops on the target instead of passing it, so this test is sure to succeed at
    // the end of the flight, and arrive runs in that same step.
    if ((gouziyidongdian - gouzidian).sqrMagnitude() >= kEqualitySqrEpsilon) return;
    arrive(*this);
}

void PlayerController::mygouzisuohui() {
    Vec3 pos = transform().position();
    // The target is the character's position of this step, so the tip follows a character that
    // moves during the return.
    gouziyidongdian = Vec3::moveTowards(gouziyidongdian, pos, tipStep(*this));
    Parts::drawHookLine(*this, pos, gouziyidongdian);
    if ((Parts::hookLineEnd(*this) - pos).sqrMagnitude() < kEqualitySqrEpsilon)
        setHookStatus(Gouzi_Status::None);
}

void PlayerController::MygouzhuQiang() {
    // The anchor may be riding on a moving part, so the line's end is read from it each step and
    // not from the aim point.
    if (GameObject* a = Parts::anchor(*this))
        Parts::drawHookLine(*this, transform().position(), a->transform().position());
}

void PlayerController::MygouzhuOBJ() {
    RoomObj* ro = Parts::roomObjOf(Parts::connectedBody(*this));
    if (!ro) return;
    // The flag on the object ends the hold. Only the status changes here; MygouNone clears the
    // spring and line on the next step.
    if (ro->chushihua) {
        setHookStatus(Gouzi_Status::None);
        return;
    }
    if (GameObject* a = Parts::anchor(*this))
        Parts::drawHookLine(*this, transform().position(), a->transform().position());
}

void PlayerController::MygouzhuJuese() {
    if (Rigidbody2D* body = Parts::connectedBody(*this)) {
        Parts::drawHookLine(*this, transform().position(), body->transform().position());
        return;
    }
    setHookStatus(Gouzi_Status::None);
    // Called directly so that the line and spring go in this step and not one later.
    MygouNone();
}

// ---------------------------------------------------------------- other releases

void PlayerController::releaseHookOnDestroy() {
    // Without this the other character would go on counting a hook that no longer exists.
    if (Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese) HookSteps::dropHeldCount(*this);
    if (Parts::hookLineShown(*this)) Parts::hideHookLine(*this);
}

void PlayerController::onApplicationPause(bool paused) {
    if (!paused || !activated_ || !platform_->connected() || !platform_->isMine()) return;
    // Only a hold on another character is given up on pausing; walls and objects stay held, and
    // resuming does not restore the hold.
    if (Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese) hookRelease();
}

}  // namespace hh
