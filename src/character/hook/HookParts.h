#pragma once

#include "platform/core/Math.h"

namespace hh {

class GameObject;
class LineRenderer;
class PlayerController;
class RoomObj;
class Rigidbody2D;
class SpringJoint2D;

// The engine parts the hook drives on one character: its spring joint, the aim line, the hook
// line with its edge collider, and the anchor. Every write happens only when the value differs.
namespace HookParts {

inline constexpr float kHookSpeed = 100;  // units per second, out and back
inline constexpr Vec3 kParkedPoint{0, 500, 0};
// Spring frequencies of a fresh catch: on a wall or object, and on another character.
inline constexpr float kWallHertz = 1.5f;
inline constexpr float kCharacterHertz = 1;
// The aim line over something catchable, over a mine, and otherwise.
inline constexpr Color kCatchable{0, 1, 0, 1};
inline constexpr Color kMine{1, 0, 0, 1};
inline constexpr Color kPlain{1, 1, 1, 1};

SpringJoint2D* spring(PlayerController& pc);
Rigidbody2D* connectedBody(PlayerController& pc);
// The character or room object the spring is tied to, if any.
PlayerController* characterOf(Rigidbody2D* body);
RoomObj* roomObjOf(Rigidbody2D* body);

void enableSpring(PlayerController& pc);
void disableSpring(PlayerController& pc);
void setFrequency(PlayerController& pc, float hertz);
float frequency(PlayerController& pc);
// Moves the frequency towards `target` by at most `step`.
void easeFrequency(PlayerController& pc, float target, float step);
// A spring between two bodies that have no mass (a pinned or idle character on its kinematic
// anchor) has nothing to act on and must not be stepped.
bool springCanAct(PlayerController& pc);
// Switches such a spring off.
void keepSpringSound(PlayerController& pc);
// Ties the spring to `body` at `connectedAnchor` with `hertz` and enables it where it can act.
void connect(PlayerController& pc, Rigidbody2D* body, Vec2 connectedAnchor, float hertz);

LineRenderer* aimLine(PlayerController& pc);
LineRenderer* hookLine(PlayerController& pc);
bool hookLineShown(PlayerController& pc);
void showHookLine(PlayerController& pc);
// Hides the hook line and parks both its points out of sight.
void hideHookLine(PlayerController& pc);
void drawHookLine(PlayerController& pc, Vec3 from, Vec3 to);
Vec3 hookLineEnd(PlayerController& pc);
void setLineColor(LineRenderer* line, Color c);
// The aim marker (mines, and every aim point in a mine level).
void setMarker(PlayerController& pc, bool shown);
bool mineLevel(PlayerController& pc);

GameObject* anchor(PlayerController& pc);
Rigidbody2D* anchorBody(PlayerController& pc);
// The anchor's transform synchronisation.
void setAnchorSync(PlayerController& pc, bool on);

}  // namespace HookParts
}  // namespace hh
