// Remote copies: the aim line and the hook rebuilt from the replicated hook fields, so the
// character is a puppet of its owner's stream.
#include "character/hook/HookParts.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "level/objects/RoomObj.h"
#include "level/objects/RotatingOBJ.h"
#include "platform/core/World.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/LineRenderer.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

namespace Parts = HookParts;

using Parts::kCatchable;
using Parts::kCharacterHertz;
using Parts::kMine;
using Parts::kPlain;
using Parts::kWallHertz;
using Parts::mineLevel;
using Parts::setMarker;

// Scaling by the frame time keeps the tip's speed independent of the frame rate.
float tipStep(PlayerController& pc) {
    return Parts::kHookSpeed * pc.world().time().deltaTime();
}

void lineToAnchor(PlayerController& pc) {
    if (GameObject* a = Parts::anchor(pc))
        Parts::drawHookLine(pc, pc.transform().position(), a->transform().position());
    else
        Parts::hideHookLine(pc);
}

// Undoes the count added in Kuilei_MygouzhuJuese(). Clearing target in the same step makes
// repeated calls harmless, which matters because several states call this on every step.
void letTargetGo(PlayerController& pc) {
    if (PlayerController* t = pc.target.get()) {
        t->connectedmeamount -= 1;
        pc.target = nullptr;
    }
}

// Tells whether the spring already holds the object named by the replicated fields, so that
// Kuilei_MygouzhuDaoju() reconnects only on a change. Personal objects are matched by OwnID, the
// others by myorderid.
bool isRightObject(PlayerController& pc) {
    SpringJoint2D* s = Parts::spring(pc);
    RoomObj* ro = Parts::roomObjOf(Parts::connectedBody(pc));
    if (!s || !ro) return false;
    bool same = ro->personalobj ? (!pc.GoupersonalOBJIDIsNull && ro->OwnID == pc.GoupersonalOBJID)
                                : ro->myorderid == pc.GouOBJID;
    // The attachment point must match too, within a small tolerance because it is a floating-point
    // position. The same object caught at another spot therefore counts as a new catch.
    return same && (s->connectedAnchor() - pc.GouOBJ_Anchor).sqrMagnitude() < kEqualitySqrEpsilon;
}

// Finds the caught object by whichever id is set: a nonzero GouOBJID indexes the board's list,
// while zero together with a personal id searches the personal objects. When neither lookup finds
// anything, the object stored earlier in obj is returned, which may be null.
RoomObj* lookUpObject(PlayerController& pc) {
    hh::UIManager* board = pc.UIManager.get();
    if (!board) return pc.obj.get();
    if (pc.GouOBJID != 0 && pc.GoupersonalOBJIDIsNull) {
        // The range is checked before indexing because the id comes from the replicated fields and
        // this copy's list may be shorter.
        if (pc.GouOBJID > 0 && pc.GouOBJID < static_cast<int>(board->RoomOBJ.size()))
            pc.obj = board->RoomOBJ[static_cast<size_t>(pc.GouOBJID)].get();
    } else if (pc.GouOBJID == 0 && !pc.GoupersonalOBJIDIsNull) {
        for (auto& ref : board->personalOBJ)
            if (RoomObj* ro = ref.get(); ro && ro->OwnID == pc.GoupersonalOBJID) {
                pc.obj = ro;
                break;
            }
    }
    return pc.obj.get();
}

}  // namespace

// Redraws the aim line from gouzidian, picks line colour and marker from the replicated tag, then
// runs the handler for the current hook status. The handlers come last, so what they do to the
// marker overrides the choice made from the tag.
void PlayerController::aimLineAndHookDisplay() {
    LineRenderer* lr = Parts::aimLine(*this);
    if (AimAlready && lr) {
        if (lr->positionCount() != 2) lr->setPositionCount(2);
        lr->setPosition(0, transform().position());
        lr->setPosition(1, gouzidian);
    }
    const std::string& tag = gouzhudewutitag_ForKuilei;
    // Without a line renderer the colour counts as plain, so the "none" case below then has
    // nothing to reset.
    Color now = lr ? lr->color() : kPlain;
    if (tag == "MoveOBJ" || tag == "GouOBJ" || tag == "Gou" || tag == "Player") {
        if (!(now == kCatchable)) Parts::setLineColor(lr, kCatchable);
        setMarker(*this, mineLevel(*this));
    } else if (tag == "Dilei") {
        if (!(now == kMine)) Parts::setLineColor(lr, kMine);
        setMarker(*this, true);
    } else if (tag != "none") {
        if (!(now == kPlain)) Parts::setLineColor(lr, kPlain);
        setMarker(*this, mineLevel(*this));
    } else if (!(now == kPlain)) {
        // For the tag "none" the marker is touched only in the step that turns the line back to
        // plain; after that this branch no longer runs.
        setMarker(*this, mineLevel(*this));
        Parts::setLineColor(lr, kPlain);
    }

    switch (Mygouzi_Status) {
        case Gouzi_Status::None:
            Kuilei_MygouNone();
            break;
        case Gouzi_Status::Gouzi_Shenchu:
            Kuilei_Mygouzishechu();
            break;
        case Gouzi_Status::Gouzi_Suohui:
            Kuilei_mygouzisuohui();
            break;
        case Gouzi_Status::Gouzi_GouzhuQiang:
            Kuilei_MygouzhuQiang();
            break;
        case Gouzi_Status::Gouzi_GouzhuJuese:
            Kuilei_MygouzhuJuese();
            break;
        case Gouzi_Status::Gouzi_GouzhuDaoju:
            Kuilei_MygouzhuDaoju();
            break;
    }
}

void PlayerController::Kuilei_MygouNone() {
    Parts::disableSpring(*this);
    // The visible line serves as the sign that a hook has just ended, so the spring's anchor and
    // frequency are reset once and not on every idle step.
    if (Parts::hookLineShown(*this)) {
        Parts::hideHookLine(*this);
        if (SpringJoint2D* s = Parts::spring(*this); s && !(s->connectedAnchor() == Vec2{}))
            s->setConnectedAnchor({});
        Parts::setFrequency(*this, kCharacterHertz);
    }
    letTargetGo(*this);
    // Forgetting the id lets the catch sound play again when the same character is caught a second
    // time.
    lastSoughtTargetID.clear();
}

void PlayerController::Kuilei_Mygouzishechu() {
    Parts::showHookLine(*this);
    if (!(gouziyidongdian == gouzidian)) {
        Vec2 body = platform_->bodyPosition();
        gouziyidongdian = Vec3::moveTowards(Vec3(body, 0), gouzidian, tipStep(*this));
        Parts::drawHookLine(*this, transform().position(), gouziyidongdian);
    }
    // This follows the tag-based choice made earlier in the same step, so the marker stays hidden
    // while the hook is flying out.
    setMarker(*this, false);
}

// Pulls the tip back towards the character's current position, which may itself be moving, with
// the spring off so that it does not tug meanwhile.
void PlayerController::Kuilei_mygouzisuohui() {
    Parts::disableSpring(*this);
    Vec3 pos = transform().position();
    gouziyidongdian = Vec3::moveTowards(gouziyidongdian, pos, tipStep(*this));
    // The end tested is the one from before this step's draw, so the line is drawn back at the
    // character before the status becomes None. The next step then hides it in Kuilei_MygouNone().
    if ((Parts::hookLineEnd(*this) - pos).sqrMagnitude() < kEqualitySqrEpsilon)
        setHookStatus(Gouzi_Status::None);
    Parts::drawHookLine(*this, pos, gouziyidongdian);
}

void PlayerController::Kuilei_MygouzhuQiang() {
    Parts::showHookLine(*this);
    GameObject* a = Parts::anchor(*this);
    if (connectedtoMovingOBJ) {
        Transform* parent = a ? a->transform().parent() : nullptr;
        // Comparing the parent's name limits the work to the first step on a part; once the anchor
        // hangs under moveobjname, the search is skipped.
        if (a && (!parent || parent->gameObject().name() != moveobjname) && UIManager) {
            for (auto& ref : UIManager->RotatingOBJ) {
                RotatingOBJ* wheel = ref.get();
                if (!wheel || wheel->gameObject().name() != moveobjParentname) continue;
                if (Collider2D* part = wheel->part(moveobjname)) {
                    // The part turns on every device alike; the anchor rides it locally.
                    Parts::setAnchorSync(*this, false);
                    a->transform().setParent(&part->transform(), true);
                    if (SpringJoint2D* s = Parts::spring(*this)) s->setConnectedAnchor({});
                    Parts::setFrequency(*this, kWallHertz);
                }
                // The search stops at the first wheel with the right name, whether or not it has
                // the wanted part.
                break;
            }
        }
    } else {
        Rigidbody2D* body = Parts::connectedBody(*this);
        SpringJoint2D* s = Parts::spring(*this);
        // An idle copy's kinematic body cannot hang; it is tied again once it moves.
        bool loose = s && !s->enabled() && platform_->bodyType() == BodyType::Dynamic;
        // The spring is tied to the anchor again if it is loose or still holds a character or room
        // object from an earlier catch. Once it is tied to the anchor's body this no longer
        // applies, so the sound plays once per catch and not on every step.
        if (loose || Parts::characterOf(body) || Parts::roomObjOf(body)) {
            Parts::connect(*this, Parts::anchorBody(*this), {}, kWallHertz);
            platform_->playOneShot(gouzhuqiang);
        }
    }
    // A wall hold ends any earlier hold on a character, so that character's count has to be given
    // back here.
    letTargetGo(*this);
    lineToAnchor(*this);
}

// Keeps the spring on the character whose RandomID equals TargetID. The search runs only when the
// stored target is missing or has another id; otherwise the step just redraws the line.
void PlayerController::Kuilei_MygouzhuJuese() {
    Parts::showHookLine(*this);
    PlayerController* t = target.get();
    if (!t || t->RandomID != TargetID) {
        letTargetGo(*this);  // a hold that moved on to someone else no longer counts there
        if (UIManager)
            for (auto& ref : UIManager->AllPlayers)
                if (PlayerController* pc = ref.get();
                    pc && pc != this && pc->RandomID == TargetID) {
                    target = pc;
                    break;
                }
        if (PlayerController* found = target.get())
            if (auto* rb = found->gameObject().getComponent<Rigidbody2D>()) {
                // The connection and the count go together: the held character's spring uses
                // connectedmeamount to know that someone hangs on it, and letTargetGo() later
                // takes this one off again.
                Parts::connect(*this, rb, {}, kCharacterHertz);
                found->connectedmeamount += 1;
            }
        // Once per caught id, so a character not here yet does not ring every step.
        if (lastSoughtTargetID != TargetID) {
            lastSoughtTargetID = TargetID;
            platform_->playOneShot(gouzhujuese);
        }
    }
    if (Rigidbody2D* body = Parts::connectedBody(*this)) {
        Parts::drawHookLine(*this, transform().position(), body->transform().position());
        return;
    }
    // With no body to hang on, the hold ends here, and the idle handler runs at once so that
    // spring, line and target are cleared in this step instead of the next.
    setHookStatus(Gouzi_Status::None);
    Kuilei_MygouNone();
}

void PlayerController::Kuilei_MygouzhuDaoju() {
    Parts::showHookLine(*this);
    // False on the first step of a catch and again if the object or the attachment point changes.
    // While the object cannot be found, the lookup is repeated on each step.
    if (!isRightObject(*this)) {
        Parts::enableSpring(*this);
        if (RoomObj* ro = lookUpObject(*this)) {
            Rigidbody2D* rb =
                ro->myrid ? ro->myrid.get() : ro->gameObject().getComponent<Rigidbody2D>();
            if (rb) {
                Parts::connect(*this, rb, GouOBJ_Anchor, kWallHertz);
                // The anchor becomes a child of the caught body at the same local point the spring
                // uses, so the line drawn to it follows the object as it moves and turns. Its own
                // syncing is switched off because it is now placed locally.
                if (GameObject* a = Parts::anchor(*this)) {
                    Parts::setAnchorSync(*this, false);
                    a->transform().setParent(&rb->transform(), false);
                    a->transform().setLocalPosition(Vec3(GouOBJ_Anchor, 0));
                }
                platform_->playOneShot(gouzhuqiang);
            }
        }
    }
    letTargetGo(*this);
    lineToAnchor(*this);
}

}  // namespace hh
