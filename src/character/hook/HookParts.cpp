/*
 * Finds the spring, lines, anchor and marker that the hook works with, and changes them for the
 * hook's steps. The parts are looked up afresh on each call through the character's object or its
 * references, and a missing part gives null, on which the setters do nothing. The central
 * operation is connect, which ties the spring to a body and asks springCanAct whether it may be
 * switched on. No state is kept here; it lives in the components and the controller.
 */
#include "character/hook/HookParts.h"

#include <cmath>

#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/net/TransformSyncView.h"
#include "level/objects/RoomObj.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/render/LineRenderer.h"
#include "room/board/UIManager.h"

namespace hh::HookParts {

SpringJoint2D* spring(PlayerController& pc) {
    return pc.gameObject().getComponent<SpringJoint2D>();
}

Rigidbody2D* connectedBody(PlayerController& pc) {
    SpringJoint2D* s = spring(pc);
    return s ? s->connectedBody() : nullptr;
}

PlayerController* characterOf(Rigidbody2D* body) {
    return body ? body->gameObject().getComponent<PlayerController>() : nullptr;
}

RoomObj* roomObjOf(Rigidbody2D* body) {
    return body ? body->gameObject().getComponent<RoomObj>() : nullptr;
}

void enableSpring(PlayerController& pc) {
    if (SpringJoint2D* s = spring(pc); s && !s->enabled()) s->setEnabled(true);
}

void disableSpring(PlayerController& pc) {
    if (SpringJoint2D* s = spring(pc); s && s->enabled()) s->setEnabled(false);
}

void setFrequency(PlayerController& pc, float hertz) {
    if (SpringJoint2D* s = spring(pc); s && s->frequency() != hertz) s->setFrequency(hertz);
}

float frequency(PlayerController& pc) {
    SpringJoint2D* s = spring(pc);
    return s ? s->frequency() : 0;
}

void easeFrequency(PlayerController& pc, float target, float step) {
    float f = frequency(pc);
    // Lands exactly on the target once it is within one step, so the value never swings around it:
    // from 1 towards 1.5 by 0.2 it goes 1.2, 1.4, 1.5.
    if (std::fabs(target - f) <= step)
        setFrequency(pc, target);
    else
        setFrequency(pc, f + (target > f ? step : -step));
}

bool springCanAct(PlayerController& pc) {
    auto* own = pc.gameObject().getComponent<Rigidbody2D>();
    Rigidbody2D* other = connectedBody(pc);
    auto dynamic = [](Rigidbody2D* b) { return b && b->bodyType() == BodyType::Dynamic; };
    // A spring with no connected body passes, since the rule is about pairs. A missing body of the
    // character's own counts as not dynamic.
    return !other || dynamic(own) || dynamic(other);
}

void keepSpringSound(PlayerController& pc) {
    SpringJoint2D* s = spring(pc);
    // Only ever switches off; turning the spring on again takes connect or enableSpring.
    if (s && s->enabled() && !springCanAct(pc)) s->setEnabled(false);
}

void connect(PlayerController& pc, Rigidbody2D* body, Vec2 connectedAnchor, float hertz) {
    SpringJoint2D* s = spring(pc);
    if (!s) return;
    if (s->connectedBody() != body) s->setConnectedBody(body);
    // Must follow setConnectedBody, because springCanAct reads the other body from the joint
    // itself. When the pair cannot act, the spring's enabled state is left as it was.
    if (springCanAct(pc)) enableSpring(pc);
    if (!(s->connectedAnchor() == connectedAnchor)) s->setConnectedAnchor(connectedAnchor);
    setFrequency(pc, hertz);
}

LineRenderer* aimLine(PlayerController& pc) {
    GameObject* o = pc.LR.get();
    return o ? o->getComponent<LineRenderer>() : nullptr;
}

LineRenderer* hookLine(PlayerController& pc) {
    GameObject* o = pc.MyGouzi.get();
    return o ? o->getComponent<LineRenderer>() : nullptr;
}

bool hookLineShown(PlayerController& pc) {
    LineRenderer* line = hookLine(pc);
    return line && line->enabled();
}

void showHookLine(PlayerController& pc) {
    if (LineRenderer* line = hookLine(pc); line && !line->enabled()) line->setEnabled(true);
}

void hideHookLine(PlayerController& pc) {
    LineRenderer* line = hookLine(pc);
    if (!line) return;
    if (line->enabled()) line->setEnabled(false);
    // Parks the points even if the line was already hidden, so the old end points do not linger in
    // it.
    drawHookLine(pc, kParkedPoint, kParkedPoint);
}

void drawHookLine(PlayerController& pc, Vec3 from, Vec3 to) {
    LineRenderer* line = hookLine(pc);
    if (!line) return;
    // The count comes first because the two writes below need indices 0 and 1 to exist.
    if (line->positionCount() != 2) line->setPositionCount(2);
    line->setPosition(0, from);
    line->setPosition(1, to);
}

Vec3 hookLineEnd(PlayerController& pc) {
    LineRenderer* line = hookLine(pc);
    // Index 1 is the tip, as drawHookLine writes it. Without a line or a second point the result
    // is the zero vector.
    return line && line->positionCount() >= 2 ? line->positions()[1] : Vec3{};
}

void setLineColor(LineRenderer* line, Color c) {
    if (line && !(line->color() == c)) line->setColor(c);
}

void setMarker(PlayerController& pc, bool shown) {
    if (shown)
        CharacterLook::show(pc.Mask.get());
    else
        CharacterLook::hide(pc.Mask.get());
}

bool mineLevel(PlayerController& pc) {
    return pc.UIManager && pc.UIManager->Dilei_Level;
}

GameObject* anchor(PlayerController& pc) {
    return pc.Archorpoint.get();
}

Rigidbody2D* anchorBody(PlayerController& pc) {
    GameObject* a = anchor(pc);
    return a ? a->getComponent<Rigidbody2D>() : nullptr;
}

void setAnchorSync(PlayerController& pc, bool on) {
    GameObject* a = anchor(pc);
    auto* sync = a ? a->getComponent<TransformSyncView>() : nullptr;
    if (sync && sync->enabled() != on) sync->setEnabled(on);
}

}  // namespace hh::HookParts
