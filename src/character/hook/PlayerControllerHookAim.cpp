// Aiming the hook with a finger (circle button or drag on the screen), the aim line, firing.
#include <algorithm>
#include <cstdint>

#include "character/hook/HookParts.h"
#include "character/hook/HookSteps.h"
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "character/status/CharacterStatusSupport.h"
#include "level/objects/archor.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Screen.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

namespace Parts = HookParts;

using Parts::kCatchable;
using Parts::kMine;
using Parts::kPlain;
using Parts::mineLevel;
using Parts::setMarker;

// The default members serve when the world has no Screen service, so the area tests and the circle
// centre still have a size to scale by.
struct ScreenSize {
    double w = Screen::kDefaultWidth, h = Screen::kDefaultHeight;
};

ScreenSize screenOf(World& w) {
    ScreenSize s;
    if (auto* screen = w.findService<Screen>())
        s = {double(screen->width()), double(screen->height())};
    return s;
}

// The circle button's centre in screen pixels: its anchored position is measured from the
// bottom-right corner in a layout 1080 pixels high.
Vec2 circleCentre(PlayerController& pc) {
    // The layout scale is the height over 1080, used for both axes. An anchored position of (-200,
    // 150) on a 1920x1080 screen gives (1720, 150); at 1280x720 the scale is 2/3, which gives
    // about (1146.7, 100).
    ScreenSize s = screenOf(pc.world());
    auto anchored = pc.platform().anchoredPosition(pc.Gouzi_Circle.get());
    // Without an anchored position to read, the last known centre is kept instead of jumping to a
    // corner.
    if (!anchored) return pc.button_Center;
    return {static_cast<float>(s.w + anchored->x * s.h / 1080.0),
            static_cast<float>(anchored->y * s.h / 1080.0)};
}

// A new aim may start while the hook is idle or already attached, but not while its tip is
// travelling out or back.
bool hookFree(Gouzi_Status s) {
    return s != Gouzi_Status::Gouzi_Shenchu && s != Gouzi_Status::Gouzi_Suohui;
}

// Clears both halves of the aiming state together. Gouzi() fires when AimAlready is set and the
// finger is gone, so a flag left behind here would launch the hook a second time.
void stopAiming(PlayerController& pc) {
    pc.AimTouchID = -1;
    pc.AimAlready = false;
}

// On a 1920x1080 screen this is x above 1267.2 and y between 324 and 1080, with y counted from the
// bottom. All bounds are exclusive.
bool inCircleArea(double x, double y, ScreenSize s) {
    return x > 0.66 * s.w && y > 0.3 * s.h && y < s.h;
}

// The buttons of drag mode: walking at the bottom left, jump and hammer at the bottom right,
// switch and clone above the walking buttons.
bool inButtonArea(double x, double y, ScreenSize s) {
    return (x < 0.33 * s.w && y < 0.26 * s.h) || (x > 0.72 * s.w && y < 0.26 * s.h) ||
           (x < 0.075 * s.w && y < 0.4 * s.h);
}

}  // namespace

void PlayerController::hookSetUp() {
    if (Gouzi_Circle) button_Center = circleCentre(*this);
    if (GameObject* a = Parts::anchor(*this))
        if (auto* mark = a->getComponent<archor>()) mark->Mycharacter = &gameObject();
    if (LineRenderer* lr = Parts::aimLine(*this); lr && lr->positionCount() != 2)
        lr->setPositionCount(2);
}

// One step of finger input: refresh the circle centre, forget lifted button fingers, pass each
// touch to Align(), then handle an aiming finger that has disappeared. New touches are read only
// while the camera follows the character, or when there is no UIManager to ask.
void PlayerController::Gouzi() {
    auto* input = world().findService<Input>();
    if (!input) return;
    bool follow = !UIManager || UIManager->Camera_Follow;
    if (Gouzi_Circle) button_Center = circleCentre(*this);  // the window may have been resized
    // Ids of lifted fingers must go, or a later finger given the same id could be taken for one
    // that is still working a button.
    std::erase_if(buttonFingers, [&](int id) { return !input->touchById(id); });
    if (follow && input->touchCount() > 0) {
        Touchaccount = input->touchCount();
        for (int i = 0; i < Touchaccount; ++i) Align(i);
    }
    // Catches an aiming finger that vanished without Align() seeing its Ended phase, for example
    // while the camera was not following. The aim is cleared first, so one release fires once; a
    // release handled in Align() has already cleared AimAlready and does not get here.
    if (AimAlready && (input->touchCount() == 0 || !input->touchById(AimTouchID))) {
        stopAiming(*this);
        if (HookSteps::mayFire(*this)) HookSteps::launchTip(*this);
    }
}

void PlayerController::Align(int i) {
    auto* input = world().findService<Input>();
    if (!input || i < 0 || i >= input->touchCount()) return;
    const Touch& t = input->touch(i);
    ScreenSize s = screenOf(world());
    double x = t.position.x, y = t.position.y;
    bool aimingFinger = t.fingerId == AimTouchID;
    // One finger aims at a time: a second finger cannot take over while AimAlready is set, but the
    // aiming finger itself may go on updating.
    bool mayAim = (hookFree(Mygouzi_Status) && !AimAlready) || aimingFinger;
    bool ended = t.phase == TouchPhase::Ended;
    bool circle = !UIManager || UIManager->CircleGou;
    bool counts = circle ? inCircleArea(x, y, s) : !inButtonArea(x, y, s);

    // A finger that went down on a button keeps working that button, even when it slides out.
    if (t.phase == TouchPhase::Began) {
        // Removing the id first keeps it in the list at most once and lets each new press be
        // judged afresh by where it starts.
        std::erase(buttonFingers, t.fingerId);
        if (!counts) buttonFingers.push_back(t.fingerId);
    }
    if (std::find(buttonFingers.begin(), buttonFingers.end(), t.fingerId) != buttonFingers.end())
        return;

    if (circle) {
        // Sliding the aiming finger out of the circle area cancels the aim without firing. Other
        // fingers out there are ignored.
        if (!counts) {
            if (aimingFinger) stopAiming(*this);
            return;
        }
        if (mayAim) {
            AimlineEndPosition_UI = t.position;
            AimTouchID = t.fingerId;
            AimAlready = true;
            Aimline();
        }
        // AimTouchID may have been set just above, so a touch that is first seen in its Ended
        // phase still aims and fires in the same call.
        if (t.fingerId == AimTouchID && ended) gouzishenchu();
        return;
    }

    if (!counts) {
        if (aimingFinger) stopAiming(*this);
        return;
    }
    if (!mayAim) return;
    // The camera is looked up only when the stored reference is empty. With no camera at all, the
    // screen position is used unchanged as the world position.
    Camera* cam = Mycam.get();
    if (!cam) cam = (Mycam = Camera::main(world())).get();
    Vec3 w = cam ? cam->screenToWorldPoint(Vec3(t.position, 0)) : Vec3(t.position, 0);
    AimlineEndPosition_Screen = {w.x, w.y, 0};
    // The aim is worked out before a possible launch below, so gouzidian already holds the end
    // point for this touch's last position.
    Aimline();
    AimTouchID = t.fingerId;
    AimAlready = true;
    if (ended) {
        stopAiming(*this);
        if (My_Character == Player_Status::Alive) HookSteps::launchTip(*this);
    }
}

// Casts a ray from the character in the aimed direction, up to gouziLength, and records the
// outcome: the hit in Myhit, the tag in gouzhudewutitag_ForKuilei and the end point in gouzidian.
// The display code for remote copies draws from the last two. A missing line renderer skips only
// the drawing; the aim is still computed.
void PlayerController::Aimline() {
    LineRenderer* lr = Parts::aimLine(*this);
    Vec3 pos = transform().position();
    if (lr) {
        if (lr->positionCount() != 2) lr->setPositionCount(2);
        lr->setPosition(0, pos);
    }
    Vec3 dir;
    if (!UIManager || UIManager->CircleGou) {
        // Only the direction from the button centre counts, not how far the finger is from it: 30
        // pixels right and 40 up gives (0.6, 0.8).
        Vec2 d = AimlineEndPosition_UI - button_Center;
        dir = Vec3(d.normalized(), 0);
    } else {
        dir = (AimlineEndPosition_Screen - pos).normalized();
    }

    auto found = PhysicsWorld::of(world()).raycast(
        pos.xy(), dir.xy(), static_cast<float>(gouziLength), static_cast<LayerMask>(Mymask));
    // Reset before the test, so a miss does not leave the previous collider, tag or point behind.
    Myhit = {};
    Vec3 end;
    if (found && found->collider) {
        Myhit.hit = true;
        Myhit.collider = found->collider;
        Myhit.tag = found->collider->gameObject().tag();
        Myhit.point = found->point;
        gouzhudewutitag_ForKuilei = Myhit.tag;
        end = Vec3(found->point, 0);
        const std::string& tag = Myhit.tag;
        if (tag == "Dilei") {
            Parts::setLineColor(lr, kMine);
            if (GameObject* mask = Mask.get()) mask->transform().setPosition(found->point);
            setMarker(*this, true);
        } else {
            if (tag == "Gou" || tag == "Player" || tag == "MoveOBJ" || tag == "GouOBJ") {
                Parts::setLineColor(lr, kCatchable);
            } else {
                Parts::setLineColor(lr, kPlain);
                // An ordinary surface is reported as "none", the same as a miss, although
                // Myhit.tag keeps the real tag.
                gouzhudewutitag_ForKuilei = "none";
            }
            // On a mine level the marker is shown at whatever point the ray hits, not only on a
            // mine.
            bool mines = mineLevel(*this);
            if (mines)
                if (GameObject* mask = Mask.get()) mask->transform().setPosition(found->point);
            setMarker(*this, mines);
        }
    } else {
        // A miss ends the line at full reach: from (2, 1) along (0.6, 0.8) with a length of 10 it
        // ends at (8, 9). The depth is then put back to the character's, since dir can carry a z
        // part in drag mode.
        end = pos + dir * static_cast<float>(gouziLength);
        end.z = pos.z;
        gouzhudewutitag_ForKuilei = "none";
        Parts::setLineColor(lr, kPlain);
        setMarker(*this, false);
    }
    if (lr) lr->setPosition(1, end);
    gouzidian = end;
}

// The aim ends even when firing is refused, so the finger's release is used up either way.
void PlayerController::gouzishenchu() {
    stopAiming(*this);
    if (!HookSteps::mayFire(*this)) return;
    HookSteps::launchTip(*this);
    setMarker(*this, false);
}

namespace HookSteps {

// A frozen character may still fire while its ice gauge is at most half full; exactly 0.5 is
// allowed.
bool mayFire(PlayerController& pc) {
    return pc.My_Character == Player_Status::Alive ||
           (pc.My_Character == Player_Status::Ice && pc.iceGaugeFill() <= 0.5f);
}

// A character hooked by this one counts its holders in connectedmeamount. Firing again gives up
// that hold, so the count must fall by one or the held character's spring would keep acting as if
// someone hung on it.
void dropHeldCount(PlayerController& pc) {
    if (pc.Mygouzi_Status != Gouzi_Status::Gouzi_GouzhuJuese) return;
    if (PlayerController* held = CharacterStatus::hookedCharacter(pc)) held->connectedmeamount -= 1;
}

// The order matters: dropHeldCount() looks at the old status, so it has to run before the status
// changes. The tip starts at the character's own position.
void launchTip(PlayerController& pc) {
    pc.gouziyidongdian = pc.transform().position();
    dropHeldCount(pc);
    pc.setHookStatus(Gouzi_Status::Gouzi_Shenchu);
    HookParts::showHookLine(pc);
}

}  // namespace HookSteps
}  // namespace hh
