// Hammer blows and explosions: the throw, the marks knocked off and the size step back.
#include <algorithm>

#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/zones/ZoneReactions.h"
#include "level/objects/Detonatable.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hh::zones {
namespace {

// Change of scale per hit, in the units of localScale.
constexpr float kSizeStep = 0.02f;
// The hitter's power is compared with this to choose between the two throw formulas in hammerHit.
constexpr int kNormalHammerPower = 10;

// Two bodies at the same spot have no direction between them. Such a vector gives zero, and the
// throw then keeps only what the caller adds to it.
Vec2 unit(Vec2 v) {
    return v.magnitude() <= 0.00001f ? Vec2{} : v.normalized();
}

void throwBody(PlayerController& pc, Vec2 impulse) {
    if (auto* body = pc.gameObject().getComponent<Rigidbody2D>())
        body->addForce(impulse, ForceMode2D::Impulse);
}

// A hit shrinks or grows the character one step back towards its base size.
void sizeStepBack(PlayerController& pc) {
    float before = pc.originalx;
    float base = pc.changesizeoriginalx;
    // The clamp stops the step exactly on the base size. With a base of 1 and a size of 1.05,
    // three hits give 1.03, 1.01 and 1; a fourth changes nothing and returns below.
    if (pc.originalx > base)
        pc.originalx = std::max(pc.originalx - kSizeStep, base);
    else if (pc.originalx < base)
        pc.originalx = std::min(pc.originalx + kSizeStep, base);
    if (pc.originalx == before) return;
    Vec3 s = pc.transform().localScale();
    // The sign of y is kept, so a character turned upside down by a gravity zone stays that way
    // after the resize.
    pc.transform().setLocalScale(
        {pc.originalx, s.y < 0 ? -pc.originalx : pc.originalx, pc.originalx});
}

// thrownFlag is the caller's own field, beHammered or beBoomed. While beHammered stands, hammerHit
// ignores further blows.
void knockBackFollowUp(PlayerController& pc, bool& thrownFlag) {
    thrownFlag = true;
    CharacterPlatform& p = pc.platform();
    if (pc.recover) {
        pc.recovertime = 0;
        p.playAnimation(pc.BeHit_Spliwater.get(), "water_be_Hit");
        p.playOneShot(pc.Big_water);
    }
    if (!pc.CianimtionBofang) {
        p.playAnimation(pc.cianimation.get(), "ci");
        pc.CianimtionBofang = true;
    }
    // Chui set this flag and showed a mark in group 0; Arrow does the same with youjian and group
    // 1. The id sent is that group's index, and clearing the flag first keeps the next hit from
    // sending the call again.
    if (pc.youbao) {
        pc.youbao = false;
        p.call<CharacterCalls::RemoveJianandBao>(net::RpcTarget::All, 0);
    }
    if (pc.youjian) {
        pc.youjian = false;
        p.call<CharacterCalls::RemoveJianandBao>(net::RpcTarget::All, 1);
    }
    sizeStepBack(pc);
}

GameObject* parentObject(Collider2D& zone) {
    Transform* parent = zone.transform().parent();
    return parent ? &parent->gameObject() : nullptr;
}

}  // namespace

void hammerHit(PlayerController& pc, Collider2D& zone) {
    pc.HammerStopDongzuo();
    // Done before the beHammered test, so even a blow that throws nobody clears the mark from a
    // dead character.
    if (pc.SenlinZongHuoSai_OnFire && pc.My_Character == Player_Status::Dead)
        pc.SenlinZongHuoSai_OnFire = false;
    if (pc.beHammered) return;
    GameObject* hitterObject = parentObject(zone);
    PlayerController* hitter =
        hitterObject ? hitterObject->getComponent<PlayerController>() : nullptr;
    if (!hitter) return;
    // A blow ends a shock.
    if (pc.be_elected) pc.ElectriOff();
    int power = hitter->Hammerpower;
    Vec2 h = hitterObject->transform().position().xy();
    Vec2 m = pc.platform().bodyPosition();
    Vec2 impulse;
    // Normal power aims at a point 6 above the character: with the hitter 8 to the left at equal
    // height, the direction is (0.8, 0.6). Other powers push straight away from the hitter and add
    // 15 upwards, so power 20 in the same place gives (20, 15).
    if (power == kNormalHammerPower)
        impulse = unit(m + Vec2{0, 6} - h) * static_cast<float>(pc.Hammerpower);
    else
        impulse = unit(m - h) * static_cast<float>(power) + Vec2{0, 15};
    throwBody(pc, impulse);
    knockBackFollowUp(pc, pc.beHammered);
    pc.platform().playOneShot(pc.hammerattack);
    pc.BeHammerOff();
}

void explosionHit(PlayerController& pc, Collider2D& zone) {
    pc.HammerStopDongzuo();
    pc.beBoomed = true;
    GameObject* blast = parentObject(zone);
    // A blast zone without a parent counts as its own centre, and is thrown with the weaker
    // formula below.
    Vec2 h = blast ? blast->transform().position().xy() : zone.transform().position().xy();
    Vec2 m = pc.platform().bodyPosition();
    // A mine throws harder and more steeply: from 8 to the left at equal height, (0.8, 0.6) times
    // 30 gives (24, 18). The throw is computed before DileiBoom sets the mine off, while its
    // position is still at hand.
    if (blast && blast->compareTag("Dilei")) {
        throwBody(pc, unit(m + Vec2{0, 6} - h) * 30.0f);
        pc.DileiBoom(*blast);
    } else {
        throwBody(pc, unit(m + Vec2{0, 2} - h) * 20.0f);
    }
    knockBackFollowUp(pc, pc.beBoomed);
    pc.BeBoomedOff();
    pc.Be_On_Boom();
}

}  // namespace hh::zones

namespace hh {

// The land mine whose blast threw the character goes off.
void PlayerController::DileiBoom(GameObject& mine) {
    if (auto* charge = mine.getComponent<Detonatable>()) charge->Boom();
}

}  // namespace hh
