// Walking, jumping, size and the walking sound and feet of the character.
#include <algorithm>
#include <cmath>

#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

// Above this speed a flung character keeps its momentum instead of taking the control speed.
constexpr float kControlSpeedLimit = 6;
// Counted in calls to sizeRecovery that find the size off its target, so calls at the right size
// do not advance it.
constexpr int kSizeStepInterval = 900;
constexpr float kSizeStep = 0.02f;

// Either state strengthens a jump in MyJump: the ground factor rises from 1 to 1.5 and the air
// factor from 0.75 to 1.
bool hookHoldsWallOrCharacter(Gouzi_Status s) {
    return s == Gouzi_Status::Gouzi_GouzhuQiang || s == Gouzi_Status::Gouzi_GouzhuJuese;
}

}  // namespace

// Replaces the horizontal velocity of a grounded character with its command and keeps the vertical
// part. Wind and a hammer blow suspend this, since the push they give would otherwise be wiped out
// at once. A Dizz or Ice character is stopped whatever its command says, and other statuses are
// left alone.
void PlayerController::groundDrift() {
    if (!platform_->hasBody()) return;
    Vec2 v = platform_->velocity();
    if (My_Character == Player_Status::Alive) {
        if (myspeedx == 0 && isGround && !beHammered && !InWind && v.x != 0) {
            platform_->setVelocity({0, v.y});
        } else if (myspeedx != 0 && isGround && !beHammered && !InWind && !MushroomEnter) {
            // A mushroom push must not be overwritten by the walking speed, hence the extra
            // condition.
            platform_->setVelocity({myspeedx, v.y});
        }
    } else if (My_Character == Player_Status::Dizz || My_Character == Player_Status::Ice) {
        if (isGround && !InWind && !beHammered && v.x != 0) platform_->setVelocity({0, v.y});
    }
}

// Acts only when exactly one axis is commanded. The limit is held against the current speed on
// that axis: at 4 the command takes over, at 9 the character keeps its fling. The comparison is
// inclusive because the default walking speed is 6 too, so a walker at 6 can still turn to -6.
void PlayerController::controlSpeed() {
    if ((myspeedx == 0 && myspeedy == 0) || InWind) return;
    Vec2 v = platform_->velocity();
    if (myspeedx != 0 && myspeedy == 0) {
        if (std::fabs(v.x) <= kControlSpeedLimit) platform_->setVelocity({myspeedx, v.y});
    } else if (myspeedy != 0 && myspeedx == 0) {
        if (std::fabs(v.y) <= kControlSpeedLimit) platform_->setVelocity({0, myspeedy});
    }
}

// Refills the jump count on the ground before looking at the press. Outside a zone a single player
// gets 2: the ground jump leaves 1, the air jump 0, and a further press waits. In multiplayer the
// count is 1, so the ground jump uses it up.
void PlayerController::MyJump() {
    bool multiplayer = UIManager && UIManager->Multiplayer;
    if (isGround) {
        if (multiplayer) {
            if (jumpCount != 1 && !InfiniteJump) jumpCount = 1;
        } else {
            if (!InfiniteJump && jumpCount != 2) jumpCount = 2;
            // A jump zone grants its count once per visit.
            if (InfiniteJump && !OfferJump) {
                jumpCount = Region_Jumpcount;
                // Without this flag, standing in the zone would refill the count on every call.
                OfferJump = true;
            }
        }
    }
    if (!jumpPressed) return;
    bool hooked = hookHoldsWallOrCharacter(Mygouzi_Status);
    float vy;
    if (isGround) {
        vy = speedy * (hooked ? 1.5f : 1.0f);
    } else {
        if (jumpCount < 1) return;  // stays pending until the next landing
        // With speedy 14, a jump from the ground gives 14, or 21 when hooked; one in the air gives
        // 10.5, or 14 when hooked.
        vy = hooked ? static_cast<float>(speedy) : 0.75f * speedy;
    }
    platform_->playOneShot(jump);
    if (fanzhongli) vy = -vy;
    platform_->setVelocity({platform_->velocity().x, vy});
    jumpPressed = false;
    jumpCount -= 1;
}

void PlayerController::sizeRecovery() {
    // Exact float comparison works here because the clamping below lands on the target itself
    // instead of stepping past it. From 0.40 towards 0.35375 the sizes are 0.38, 0.36 and 0.35375,
    // which takes 2700 calls.
    if (originalx == changesizeoriginalx) return;
    if (++countforsizechangeback < kSizeStepInterval) return;
    countforsizechangeback = 0;
    if (originalx < changesizeoriginalx)
        originalx = std::min(originalx + kSizeStep, changesizeoriginalx);
    else
        originalx = std::max(originalx - kSizeStep, changesizeoriginalx);
    Vec3 s = transform().localScale();
    // Only the sign of y survives a step, so a character turned upside down stays so.
    transform().setLocalScale({originalx, s.y < 0 ? -originalx : originalx, originalx});
}

void PlayerController::walkingSound() {
    float vx = platform_->velocity().x;
    bool playing = platform_->walkLoopPlaying();
    if (vx != 0 && !playing && isGround) {
        platform_->startWalkLoop(walk);
        iswalking = true;
    } else if (vx == 0 && isGround && myspeedy == 0) {
        platform_->stopWalkLoop();
        iswalking = false;
    } else if (vx != 0 && !isGround) {
        platform_->stopWalkLoop();
        iswalking = false;
        if (jumpPressed) platform_->playOneShot(jump);
    } else if ((vx == 0 && !isGround && playing) || (InWind && myspeedx == 0)) {
        platform_->stopWalkLoop();
    }
}

void PlayerController::feetAnimations(bool owned) {
    GameObject* front = FrontFootAnimation.get();
    GameObject* back = BackFootAnimation.get();
    GameObject* hammer = HammerAnimation.get();
    CharacterPlatform& p = *platform_;
    float vx = p.hasBody() ? p.velocity().x : 0;
    float vy = owned ? myspeedy : 0;  // remote copies take the vertical command as zero
    // A running swing has priority: each hammer change below is skipped until that clip ends.
    bool swinging = p.animationPlaying(hammer, "chuizi");
    bool moving = owned ? ((myspeedx != 0 || myspeedy != 0) && !InWind) : (vx != 0 || vy != 0);

    auto playUnlessPlaying = [&](GameObject* o, const char* clip) {
        if (!p.animationPlaying(o, clip)) p.playAnimation(o, clip);
    };
    // In the air the feet dangle: whatever else they play is stopped first.
    auto airborneFeet = [&] {
        if (p.animationPlaying(front) && !p.animationPlaying(front, "jiojio-1"))
            p.stopAnimation(front);
        if (p.animationPlaying(back) && !p.animationPlaying(back, "jiojio-2"))
            p.stopAnimation(back);
        if (!swinging) p.stopAnimation(hammer);
        playUnlessPlaying(front, "jiojio-1");
        playUnlessPlaying(back, "jiojio-2");
    };

    if (moving) {
        if (isGround) {
            if (owned) {
                p.playAnimation(front, "Foot");
                p.playAnimation(back, "Foot Back");
            } else {
                playUnlessPlaying(front, "Foot");
                playUnlessPlaying(back, "Foot Back");
            }
            if (!swinging) p.playAnimation(hammer, "chuizihuang");
        } else {
            airborneFeet();
        }
        return;
    }
    // Only an owned character gets here with speed left, sliding or carried by wind without
    // walking; its clips stay as they are.
    if (vx != 0 || vy != 0) return;
    if (p.animationPlaying(front, "Foot")) p.stopAnimation(front);
    p.stopAnimation(back);
    if (!swinging) p.stopAnimation(hammer);
    if (!isGround) {
        playUnlessPlaying(front, "jiojio-1");
        playUnlessPlaying(back, "jiojio-2");
    } else if (character_has_foot) {
        p.playAnimation(front, "Stand");
    }
}

}  // namespace hh
