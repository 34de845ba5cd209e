// Showing and hiding the clone, run by the main body every physics step.
#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "room/board/UIManager.h"

namespace hh {

using namespace CharacterLook;
namespace Colors = CharacterColors;

// Brings the clone in line with FenshenDakai by comparing the wanted state with the present one,
// so it can run again at each step without repeating its effects. cloneShowAndHide reaches the
// clone through Second_player; the show path ends early once the object is active, the hide path
// once it is inactive. The owning copy also places the clone and announces it by remote call.
// heldCharacter turns the hook's TargetID into a player, which the hide path needs to give back a
// hold count.
PlayerController* PlayerController::heldCharacter() const {
    if (!UIManager) return nullptr;
    for (auto& ref : UIManager->AllPlayers)
        if (PlayerController* pc = ref.get(); pc && pc != this && pc->RandomID == TargetID)
            return pc;
    return nullptr;
}

// clearrelaforfenshen is reached even without a clone. The other two calls need a dogdeid inside
// Dogs: with three dogs, 0 to 2 pass while -1 and 3 are skipped.
void PlayerController::prepareCloneForClosing() {
    PlayerController* clone = Second_player.get();
    if (clone && UIManager && clone->dogdeid >= 0 &&
        clone->dogdeid < static_cast<int>(UIManager->Dogs.size())) {
        repositionsecondplayer();
        clone->FenshenLeavedog();
    }
    clearrelaforfenshen();
}

void PlayerController::cloneShowAndHide() {
    PlayerController* clone = Second_player.get();
    // A main body paired with itself would otherwise switch itself off below.
    if (!clone || clone == this) return;
    GameObject& cloneObject = clone->gameObject();
    bool owned = platform_->isMine();

    if (FenshenDakai) {
        // A disabled sprite renderer is the mark a hide leaves. The test comes before the active
        // check, so the picture returns even if the object is already active.
        if (clone->my_sprite && !clone->my_sprite->enabled()) {
            setRendererEnabled(clone->my_sprite.get(), true);
            clone->hetizhong = false;
            if (GameObject* info = clone->personalinfo.get();
                info && info->transform().childCount() > 1)
                hide(&info->transform().child(1)->gameObject());
            // A negative x is the mirrored pose: -0.7 becomes 0.7, so the clone appears
            // unmirrored.
            Vec3 s = clone->transform().localScale();
            if (s.x < 0) clone->transform().setLocalScale({-s.x, s.y, s.z});
        }
        if (cloneObject.activeSelf()) return;

        cloneObject.setActive(true);
        CharacterPlatform& cp = clone->platform();
        if (!owned && UIManager && clone->dogdeid >= 0 &&
            clone->dogdeid < static_cast<int>(UIManager->Dogs.size()))
            clone->FenshenLeavedog();
        if (cp.bodyType() == BodyType::Static) cp.setBodyType(BodyType::Dynamic);
        // The clone takes over the main body's respawn point. Transform and physics body are both
        // moved there, the body by x and y alone.
        if (owned) {
            clone->HitRespawn = HitRespawn;
            if (GameObject* respawn = HitRespawn.get()) {
                Vec3 at = respawn->transform().position();
                clone->transform().setPosition(at);
                cp.moveBodyTo(at.xy());
            }
            platform_->call<CharacterCalls::dakaifenshennotdeath>(net::RpcTarget::All);
        }
        clone->connectedmeamount = 0;
        clone->setStatus(Player_Status::Alive);
        cp.setSynchronisation(true);
        SwitchCharacter();
        clone->SwitchCharacter();

        if (shown(clone->Electricity.get())) {
            clone->stopAllSequences();
            hide(clone->Electricity.get());
            if (cp.bodyType() == BodyType::Static) clone->ElectriOff();
        }
        if (shown(clone->ice.get())) {
            hide(clone->ice.get());
            cp.call<CharacterCalls::IceOffforallRPC>(net::RpcTarget::AllBuffered);
        }
        SpriteRenderer* body = clone->my_sprite.get();
        SpriteRenderer* front = clone->my_frontfootcolor.get();
        if ((body && !hasColor(body, Colors::kNormal)) ||
            (front && !hasColor(front, Colors::kNormal))) {
            if (!isblocked) tint(*clone, Colors::kNormal);
            hide(clone->DrunkCharacter.get());
        }
        return;
    }

    // Hidden: only once the owner's own look is in place, so the clone never flashes the
    // template's look.
    if (owned && !Customskinloaded) return;
    if (!cloneObject.activeSelf()) return;
    CharacterPlatform& cp = clone->platform();
    setRendererEnabled(clone->my_sprite.get(), false);
    clone->helppressed = false;
    clone->Hammer_Pressed = false;
    hide(clone->helpsignal.get());
    if (clone->My_Character == Player_Status::Ice && shown(clone->ice.get())) {
        hide(clone->ice.get());
        cp.call<CharacterCalls::IceOffforallRPC>(net::RpcTarget::AllBuffered);
    }
    // Control has to leave the clone before it vanishes, so the pair is switched when the main
    // body is not the active one.
    if (!Is_Actived) {
        SwitchCharacter();
        clone->SwitchCharacter();
    }
    if (clone->On_Fire && clone->fire_time > 0) {
        clone->On_Fire = false;
        if (GameObject* fire = clone->Fire.get()) {
            hide(fire);
            if (Transform* parent = fire->transform().parent())
                cp.stopAudioOn(&parent->gameObject());
        }
    }
    // Comes before the hook status is cleared, since that status tells whether a character is
    // held. With two holds counted, the held character is left with one.
    if (owned && clone->Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese)
        if (PlayerController* held = clone->heldCharacter()) held->connectedmeamount -= 1;
    clone->setHookStatus(Gouzi_Status::None);
    clone->setStatus(Player_Status::Dead);
    clone->death = true;
    clone->deathtime = 0.01f;
    cp.setSynchronisation(false);
    if (GameObject* line = clone->MyGouzi.get())
        if (auto* lr = line->getComponent<LineRenderer>(); lr && lr->enabled())
            lr->setEnabled(false);
    // Done last: the inactive object is what stops later steps from running this path again.
    cloneObject.setActive(false);
}

}  // namespace hh
