// Pose zones that play a reaction clip on every copy, the zones that start a gesture or a
// merge, and the toy and finish-picture calls.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/zones/ZoneReactions.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "room/board/UIManager.h"

namespace hh {

using namespace CharacterLook;

namespace {

// Worked out once by the caller and sent with the call, so the copies play the clip for the same
// side even if their positions differ slightly. Equal x counts as not right.
bool zoneIsRightOf(PlayerController& pc, Collider2D& zone) {
    return zone.transform().position().x > pc.transform().position().x;
}

void playPose(PlayerController& pc, const char* clip) {
    CharacterPlatform& p = pc.platform();
    // Stopping first lets a repeated hit restart the same clip from its beginning.
    p.stopAnimation(&pc.gameObject());
    p.playAnimation(&pc.gameObject(), clip);
}

// Groups are children of Pose_Result: 0 for Chui, 1 for Arrow. The index may arrive through a
// remote call, so anything out of range gives null instead of reaching child().
Transform* markGroup(PlayerController& pc, int index) {
    GameObject* marks = pc.Pose_Result.get();
    if (!marks || index < 0 || index >= marks->transform().childCount()) return nullptr;
    return marks->transform().child(index);
}

void showRandomMark(PlayerController& pc, int group) {
    Transform* marks = markGroup(pc, group);
    if (!marks || marks->childCount() == 0) return;
    // The pick is used directly as a child index, so the upper bound must be exclusive. The draw
    // happens inside the handler, on the copy that runs it.
    int pick = pc.world().random().range(0, marks->childCount());
    show(&marks->child(pick)->gameObject());
}

// A gesture zone starts the gesture on both characters when this one has chosen it.
void gesture(PlayerController& pc, Collider2D& zone, int choice,
             void (PlayerController::*start)()) {
    // The gesture counts as chosen when the menu's child at index `choice` is active. The count is
    // tested first because a menu may have fewer entries than the index asks for.
    GameObject* menu = pc.Dongzuo_Obj.get();
    if (!menu || menu->transform().childCount() <= choice ||
        !menu->transform().child(choice)->gameObject().activeSelf())
        return;
    (pc.*start)();
    if (auto* other = zone.gameObject().getComponentInParent<PlayerController>(); other)
        (other->*start)();
}

}  // namespace

// ---------------------------------------------------------------- zone reactions

namespace zones {

// The zone reactions only send the call; the clip is played by the handler of the same name
// further down, which also runs on the sender because the target is All.
void poseCuoForward(PlayerController& pc, Collider2D& zone) {
    pc.platform().call<CharacterCalls::Cuoforward>(net::RpcTarget::All, zoneIsRightOf(pc, zone));
}

void poseCuoUp(PlayerController& pc, Collider2D&) {
    pc.platform().call<CharacterCalls::CuoUP>(net::RpcTarget::All);
}

void posePai(PlayerController& pc, Collider2D&) {
    pc.platform().call<CharacterCalls::Pai>(net::RpcTarget::All);
}

void poseChui(PlayerController& pc, Collider2D&) {
    pc.platform().call<CharacterCalls::Chui>(net::RpcTarget::All);
}

void poseArrow(PlayerController& pc, Collider2D& zone) {
    pc.platform().call<CharacterCalls::Arrow>(net::RpcTarget::All, zoneIsRightOf(pc, zone));
}

// The number is the child index in Dongzuo_Obj, so reordering that menu means changing the four
// gesture reactions too.
void gesturePat(PlayerController& pc, Collider2D& zone) {
    gesture(pc, zone, 10, &PlayerController::Paishoustart);
}

void gestureHandshake(PlayerController& pc, Collider2D& zone) {
    gesture(pc, zone, 11, &PlayerController::WoshouStart);
}

void gestureHug(PlayerController& pc, Collider2D& zone) {
    gesture(pc, zone, 12, &PlayerController::YongbaoStart);
}

void gestureKiss(PlayerController& pc, Collider2D& zone) {
    gesture(pc, zone, 13, &PlayerController::KissStart);
}

void merge(PlayerController& pc, Collider2D& zone) {
    auto* partner = zone.gameObject().getComponentInParent<NetworkView>();
    int me = localActor(pc);
    // A zone placed in the scene belongs to the room, whoever hosts it: it hands nobody's body
    // to the host. Only another player's own object takes this one over.
    if (!partner || partner->sceneViewId != 0 || me == 0 || partner->owner() == me) return;
    // The anchor and the body go to the same new owner, so that one client moves both.
    // startrpccontroller comes after the transfers have been requested.
    int owner = partner->owner();
    if (GameObject* anchor = pc.Archorpoint.get())
        if (auto* view = anchor->getComponent<NetworkView>()) view->transferOwnership(owner);
    if (auto* view = pc.gameObject().getComponent<NetworkView>()) view->transferOwnership(owner);
    pc.startrpccontroller();
}

}  // namespace zones

// ---------------------------------------------------------------- remote-call handlers

void PlayerController::Cuoforward(bool fangxiang) {
    playPose(*this, fangxiang ? "beicuo2" : "Beicuo");
}

void PlayerController::CuoUP() {
    playPose(*this, "cuoUP");
}

void PlayerController::Pai() {
    playPose(*this, "Pai");
}

void PlayerController::Chui() {
    // Set on each copy that receives the call. A later hammer blow or explosion finds the flag in
    // knockBackFollowUp and has the marks of group 0 removed.
    youbao = true;
    playPose(*this, "Chui");
    showRandomMark(*this, 0);
}

void PlayerController::Arrow(bool fangxiang) {
    playPose(*this, fangxiang ? "arrow2" : "arrow1");
    youjian = true;
    showRandomMark(*this, 1);
}

// Hides the whole group, so it needn't know which mark the random pick had shown. Hits that pile
// up several marks are cleared by one call.
void PlayerController::RemoveJianandBao(int id) {
    if (Transform* marks = markGroup(*this, id))
        for (Transform* mark : marks->children()) hide(&mark->gameObject());
}

void PlayerController::Toyclose() {
    // Only the owner's copy sends this, otherwise each copy closing the toy would send its own.
    // Buffering lets players who join later see the toy gone as well.
    if (platform_->isMine()) platform_->call<CharacterCalls::LostToy>(net::RpcTarget::AllBuffered);
}

void PlayerController::LostToy() {
    // Puts the anchor back beside the character, under the same parent, before the hook state is
    // cleared and the rope let go of its body.
    if (GameObject* anchor = Archorpoint.get()) anchor->transform().setParent(transform().parent());
    setHookStatus(Gouzi_Status::None);
    if (auto* rope = gameObject().getComponent<SpringJoint2D>()) rope->setConnectedBody(nullptr);
}

void PlayerController::OpenShipin() {
    GameObject* pictures = Shipin_UI.get();
    // A missing board falls back to picture 0. An id outside the children of Shipin_UI shows
    // nothing.
    int id = UIManager ? UIManager->shipin_ID : 0;
    if (pictures && id >= 0 && id < pictures->transform().childCount())
        show(&pictures->transform().child(id)->gameObject());
}

}  // namespace hh
