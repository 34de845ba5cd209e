// Merging two characters by a relative joint, parting them, and the merge marker.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/core/World.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "room/board/UIManager.h"

namespace hh {

using namespace CharacterLook;

namespace {

constexpr int kMergeFigure = 14;

GameObject* mergeMarker(const PlayerController& pc) {
    GameObject* info = pc.personalinfo.get();
    if (!info || info->transform().childCount() < 2) return nullptr;
    return &info->transform().child(1)->gameObject();
}

void playMergeClip(PlayerController& pc) {
    GameObject* holder = pc.Dongzuo_Obj.get();
    if (!holder || holder->transform().childCount() <= kMergeFigure) return;
    GameObject* figure = &holder->transform().child(kMergeFigure)->gameObject();
    show(figure);
    // The figure's "Heti" zone hands whoever walks in to this body's owner; the partner that
    // stands in it while the clip plays did not ask for that.
    for (Transform* part : figure->transform().children())
        if (part->gameObject().compareTag("Heti")) hide(&part->gameObject());
    pc.platform().stopAnimation(figure);
    pc.platform().playAnimation(figure, "Heti");
}

RelativeJoint2D& addJoint(PlayerController& pc) {
    auto& joint = pc.gameObject().addComponent<RelativeJoint2D>();
    joint.setEnableCollision(true);
    return joint;
}

}  // namespace

void PlayerController::mergeWith(const std::string& coliuserid, bool colliisbenti,
                                 Rigidbody2D* other) {
    platform_->setVelocity({0, 0});
    Moveable = false;
    none();
    hetizhong = true;
    Moveableagain(1);
    playMergeClip(*this);
    RelativeJoint2D& joint = addJoint(*this);
    joint.setAutoConfigureOffset(true);
    joint.setConnectedBody(other);
    // Buffered: a player who comes later sees the two joined. Parting is buffered in the same
    // way, so the latest of the two is what a newcomer replays.
    platform_->callLatest<CharacterCalls::Heti>(net::RpcTarget::OthersBuffered, coliuserid,
                                                colliisbenti);
    if (platform_->isMine()) ShowHetiUI();
}

void PlayerController::MyHetistart(const std::string& coliuserid, bool colliisbenti,
                                   Rigidbody2D* other) {
    mergeWith(coliuserid, colliisbenti, other);
}

void PlayerController::HisHetistart(const std::string& coliuserid, bool colliisbenti,
                                    Rigidbody2D* other) {
    mergeWith(coliuserid, colliisbenti, other);
}

namespace {

PlayerController* findPartner(PlayerController& pc, const std::string& userId, bool isBenti) {
    hh::UIManager* board = hh::UIManager::Instance(pc.world());
    if (!board) return nullptr;
    for (auto& ref : board->AllPlayers)
        if (PlayerController* other = ref.get(); other && other != &pc && other->activated() &&
                                                 other->My_UserID == userId &&
                                                 other->IsBenti == isBenti)
            return other;
    return nullptr;
}

bool connect(PlayerController& pc, RelativeJoint2D& joint, const std::string& userId,
             bool isBenti) {
    PlayerController* partner = findPartner(pc, userId, isBenti);
    if (!partner) return false;
    joint.setAutoConfigureOffset(false);
    joint.setLinearOffset({0, 0});
    joint.setConnectedBody(partner->gameObject().getComponent<Rigidbody2D>());
    pc.hetizhong = true;
    return true;
}

}  // namespace

void PlayerController::Heti(const std::string& userId, bool isBenti) {
    playMergeClip(*this);
    RelativeJoint2D& joint = addJoint(*this);
    if (connect(*this, joint, userId, isBenti)) return;
    // A player who just came in replays the merge before the partner has appeared on its
    // screen: the joint waits for it, and stays unconnected while the partner never comes.
    Ref<RelativeJoint2D> waiting(&joint);
    invokeRepeating("mergePartner", 0.1f, 0.1f, [this, waiting, userId, isBenti] {
        RelativeJoint2D* j = waiting.get();
        if (!j || !j->enabled() || connect(*this, *j, userId, isBenti))
            cancelInvoke("mergePartner");
    });
}

void PlayerController::removeMergeJoints(bool touchIndicators) {
    cancelInvoke("mergePartner");
    for (RelativeJoint2D* joint : gameObject().getComponents<RelativeJoint2D>()) {
        if (Rigidbody2D* connected = joint->connectedBody()) {
            auto partnerJoints = connected->gameObject().getComponents<RelativeJoint2D>();
            if (!partnerJoints.empty()) {
                world().destroy(*partnerJoints.front());
                if (touchIndicators && partnerJoints.size() == 1)
                    if (auto* partner = connected->gameObject().getComponent<PlayerController>())
                        partner->HideHetiUI();
            }
        }
        // An unconnected joint goes too: on a newcomer's screen it may still be waiting for
        // a partner that has not appeared, and would join the two after they parted.
        joint->setEnabled(false);
        world().destroy(*joint);
    }
    hetizhong = false;
}

void PlayerController::clearrela() {
    removeMergeJoints(true);
    HideHetiUI();
    platform_->callLatest<CharacterCalls::ClearAllRelative>(net::RpcTarget::OthersBuffered);
}

void PlayerController::clearrelaforfenshen() {
    PlayerController* clone = Second_player.get();
    if (!clone || clone == this) return;
    clone->removeMergeJoints(true);
    clone->HideHetiUI();
    platform_->callLatest<CharacterCalls::ClearAllRelativeforfenshen>(
        net::RpcTarget::OthersBuffered);
}

void PlayerController::ClearAllRelative() {
    removeMergeJoints(false);
}

void PlayerController::ClearAllRelativeforfenshen() {
    if (PlayerController* clone = Second_player.get(); clone && clone != this)
        clone->removeMergeJoints(false);
}

void PlayerController::ShowHetiUI() {
    if (platform_->isMine()) show(mergeMarker(*this));
}

void PlayerController::HideHetiUI() {
    platform_->call<CharacterCalls::HideHetiUIRPC>(net::RpcTarget::All);
}

void PlayerController::HideHetiUIRPC() {
    if (platform_->isMine()) hide(mergeMarker(*this));
}

// ---------------------------------------------------------------- the clone's respawn point

void PlayerController::repositionsecondplayer() {
    platform_->callLatest<CharacterCalls::Bebitfalse>(net::RpcTarget::AllBuffered);
}

void PlayerController::Bebitfalse() {
    PlayerController* clone = Second_player.get();
    GameObject* respawn = HitRespawn.get();
    if (!clone || clone == this || !respawn) return;
    clone->HitRespawn = HitRespawn;
    Vec3 at = respawn->transform().position();
    clone->transform().setPosition(at);
    clone->platform().moveBodyTo(at.xy());
}

}  // namespace hh
