// The spring's stiffness, eased every physics step on every copy by who hangs on whom, and the
// releases that follow from a lost hold.
#include <algorithm>

#include "character/hook/HookParts.h"
#include "character/model/PlayerController.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/SpringJoint2D.h"

namespace hh {
namespace {

namespace Parts = HookParts;

// The constants below fall into two kinds: the two steps say how quickly the frequency is eased,
// and the values from kTaut to kLeast are frequencies to reach or stay above. kSlackDistance is a
// length used only to work out the slack.
constexpr float kSlowStep = 0.002f;
constexpr float kFastStep = 0.02f;
constexpr float kTaut = 2;
constexpr float kWall = 1.5f;
constexpr float kSoft = 1;
constexpr float kHeldInZone = 0.3f;
constexpr float kLeast = 0.25f;
constexpr float kSlackDistance = 25;

// Skips the easing once the frequency equals the target exactly.
void easeUnlessAt(PlayerController& pc, float target, float step) {
    if (Parts::frequency(pc) != target) Parts::easeFrequency(pc, target, step);
}

}  // namespace

// Chooses the spring's frequency from the hook status, from FrequencyChange and from whether
// others hang on this character. It also ends object and character holds whose body is gone, and
// holds on a dead character. The spring sound is updated last, after any change of frequency or
// status.
void PlayerController::hookSpringAndRelease() {
    switch (Mygouzi_Status) {
        case Gouzi_Status::Gouzi_GouzhuQiang: {
            if (connectedmeamount == 0) {
                if (FrequencyChange) {
                    // Far from the anchor the rope goes slack, so a long swing stays a swing.
                    GameObject* a = Parts::anchor(*this);
                    Vec2 anchorAt = a ? a->transform().position().xy() : Vec2{};
                    // Beyond the hook's length the frequency falls with distance: at 10 it is 1 -
                    // 10/25 = 0.6, and at 20 the formula gives 0.2, which is raised to the floor
                    // of 0.25. The floor takes over from 18.75 onwards.
                    float d = Vec2::distance(transform().position().xy(), anchorAt);
                    if (d > static_cast<float>(gouziLength))
                        Parts::setFrequency(*this, std::max(1 - d / kSlackDistance, kLeast));
                    else
                        Parts::setFrequency(*this, kTaut);
                } else {
                    easeUnlessAt(*this, kTaut, kSlowStep);
                }
            } else if (connectedmeamount >= 1) {
                if (FrequencyChange) {
                    easeUnlessAt(*this, kHeldInZone, kFastStep);
                    if (Parts::frequency(*this) < kLeast) Parts::setFrequency(*this, kLeast);
                } else {
                    easeUnlessAt(*this, kWall, kFastStep);
                }
            }
            break;
        }
        case Gouzi_Status::Gouzi_GouzhuDaoju:
            // The caught object's body no longer exists, so spring, status and flag are all
            // cleared together; otherwise the hook would go on counting as attached to nothing.
            if (!Parts::connectedBody(*this)) {
                Parts::disableSpring(*this);
                setHookStatus(Gouzi_Status::None);
                connecttoGouOBJ = false;
                if (SpringJoint2D* s = Parts::spring(*this)) s->setConnectedBody(nullptr);
            }
            break;
        case Gouzi_Status::Gouzi_GouzhuJuese: {
            Rigidbody2D* body = Parts::connectedBody(*this);
            PlayerController* held = Parts::characterOf(body);
            if (!body) {
                setHookStatus(Gouzi_Status::None);
                break;
            }
            // When the held character itself hangs on a wall, both FrequencyChange flags decide:
            // both off eases to 2, both on eases to 1, and if they differ the frequency stays as
            // it is.
            if (held && held->Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuQiang) {
                float f = Parts::frequency(*this);
                if (f != kTaut && !FrequencyChange && !held->FrequencyChange)
                    Parts::easeFrequency(*this, kTaut, kFastStep);
                else if (f != kSoft && FrequencyChange && held->FrequencyChange)
                    Parts::easeFrequency(*this, kSoft, kFastStep);
            } else {
                easeUnlessAt(*this, kSoft, kFastStep);
            }
            if (held && held->My_Character == Player_Status::Dead)
                setHookStatus(Gouzi_Status::None);
            break;
        }
        default:
            break;
    }
    Parts::keepSpringSound(*this);
}

}  // namespace hh
