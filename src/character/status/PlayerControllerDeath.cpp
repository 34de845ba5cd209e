// Death, the dead bodies left behind, revival at the last respawn point, and the drowning
// recovery that brings a character out of the water.
#include <algorithm>

#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/status/CharacterStatusSupport.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"
#include "room/board/UIManager.h"

namespace hh {

using namespace CharacterLook;
using namespace CharacterStatus;
namespace Colors = CharacterColors;

namespace {

constexpr size_t kMaxDeadBodies = 10;
constexpr int kThornsPerDeath = 4;

}  // namespace

// ---------------------------------------------------------------- shared steps

void PlayerController::hookRelease() {
    if (Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese)
        if (PlayerController* held = hookedCharacter(*this)) held->connectedmeamount -= 1;
    setHookStatus(Gouzi_Status::None);
}

void PlayerController::deathSteps(bool makeStatic) {
    if (makeStatic && platform_->bodyType() != BodyType::Static)
        platform_->setBodyType(BodyType::Static);

    // Up to four free thorn slots, picked at random, stick in the character.
    if (!ci.empty()) {
        std::vector<int32_t> thorns(kThornsPerDeath, 0);
        for (int slot = 0; slot < kThornsPerDeath && !ci.empty(); ++slot) {
            int pick = world().random().range(0, static_cast<int>(ci.size()));
            thorns[slot] = ci[pick];
            ci.erase(ci.begin() + pick);
        }
        platform_->call<CharacterCalls::QuCi>(net::RpcTarget::All, thorns);
    }

    if (On_Fire) Be_Off_Fire();
    platform_->playOneShot(help);
    hookRelease();
    setStatus(Player_Status::Dead);
    death = true;
}

// ---------------------------------------------------------------- drowning recovery

void PlayerController::drowningRecoveryCountdown() {
    GameObject* splash = Split_WaterParent.get();
    if (!recover) {
        hide(splash);
        return;
    }
    recovertime -= world().time().deltaTime();
    if (splash && !splash->activeSelf() && !hasColor(my_sprite.get(), Colors::kNormal))
        tint(*this, Colors::kNormal);
    showWaterSpitting(*this);
    if (recovertime >= 0) return;

    hide(splash);
    hide(DrunkCharacter.get());
    platform_->stopAudioOn(splash);
    recover = false;
    setStatus(Player_Status::Alive);
    recovertime = OriginalRecovertime;
    Turnonlight();
    if (my_frontfootcolor && !hasColor(my_frontfootcolor.get(), Colors::kNormal))
        tint(*this, Colors::kNormal);
}

// ---------------------------------------------------------------- death and revival

void PlayerController::deathCountdownAndRevival() {
    if (death) {
        PlayerController* main = First_player.get();
        if (!IsBenti && !HitRespawn && main && main != this) {
            // A clone that never touched a respawn point comes back where its main body would.
            HitRespawn = main->HitRespawn;
        } else if (HitRespawn) {
            deathtime -= world().time().deltaTime();
            if (deathtime < 0 && !SenlinZongHuoSai_OnFire) {
                death = false;
                deathtime = 0.1f;
                setStatus(Player_Status::Alive);
                platform_->call<CharacterCalls::RecoverFromDeath>(net::RpcTarget::All);
            }
        }
        // A main body without a respawn point stays dead until the room gives it one.
    }
    if (My_Character == Player_Status::Dead && !death) death = true;
}

void PlayerController::RecoverFromDeath() {
    HammerStopDongzuo();
    hide(DrunkCharacter.get());
    bool blocked = blockedLook(*this);
    if (!blocked) platform_->setBodyType(BodyType::Dynamic);
    bool fireRace = UIManager && UIManager->SenlinZongHuo;
    if (GameObject* respawn = HitRespawn.get(); respawn && !fireRace)
        teleport(*this, respawn->transform().position().xy());
    hookRelease();
    connectedmeamount = 0;
    death = false;
    deathtime = 0.1f;
    setStatus(Player_Status::Alive);
    hide(smoke.get());
    if (!blocked && !hasColor(my_sprite.get(), Colors::kNormal)) tint(*this, Colors::kNormal);
    if (recover) recovertime = 0;
    // Every copy runs this; the thaw is one buffered call, sent by the owner.
    if (shown(ice.get()) && ownsReactions(*this))
        platform_->call<CharacterCalls::IceOffforallRPC>(net::RpcTarget::AllBuffered);
    if (shown(Electricity.get())) ElectriOff();
}

void PlayerController::dakaifenshennotdeath() {
    if (PlayerController* clone = Second_player.get()) clone->death = false;
}

// ---------------------------------------------------------------- dead bodies

namespace {

void keepDeadBody(PlayerController& pc, GameObject* body) {
    auto& bodies = pc.allbodies;
    // Bodies removed elsewhere free their places, so the live ones never exceed the limit.
    bodies.erase(std::remove_if(bodies.begin(), bodies.end(), [](auto& b) { return !b; }),
                 bodies.end());
    if (bodies.size() >= kMaxDeadBodies) {
        if (GameObject* oldest = bodies.front().get()) networkDestroy(*oldest);
        bodies.erase(bodies.begin());
    }
    if (body) bodies.emplace_back(body);
}

GameObject* leaveBody(PlayerController& pc, const char* templateName) {
    GameObject* body = networkInstantiate(pc.world(), templateName, pc.platform().bodyPosition());
    if (!body) {
        pc.world().log().warning(std::string("dead body template missing: ") + templateName);
        return nullptr;
    }
    body->transform().setLocalScale(pc.transform().localScale());
    return body;
}

}  // namespace

void PlayerController::Deadbody() {
    GameObject* body = leaveBody(*this, "Deadbody");
    if (body && deadmovingobj) body->transform().setParent(&deadmovingobj->transform());
    keepDeadBody(*this, body);
}

void PlayerController::Deadwater() {
    keepDeadBody(*this, leaveBody(*this, "Deadwater"));
}

}  // namespace hh
