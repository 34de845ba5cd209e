#pragma once

#include "platform/core/Ref.h"

namespace hh {

class Camera;
class GameObject;

// Walking, jumping, size and the zone flags that change them.
struct CharacterMovement {
    float speedx = 6;                      // walking speed
    int speedy = 14;                       // jump speed
    float myspeedx = 0;                    // commanded horizontal speed: -speedx, 0 or speedx
    float myspeedy = 0;                    // commanded vertical speed
    bool FaceDirection = false;            // true: facing left
    float originalx = 0.35375f;            // current size (all three scale components)
    float changesizeoriginalx = 0.35375f;  // the size the character returns to
    int countforsizechangeback = 0;        // physics steps since the last size step
    Ref<GameObject> groundCheck;
    int ground = 0;  // layer mask
    bool isGround = false;
    int jumpCount = 0;  // jumps left
    bool jumpPressed = false;
    bool InfiniteJump = false;  // inside a jump-limit zone
    int Region_Jumpcount = 0;   // the jumps that zone gives
    bool OfferJump = false;     // that zone's jumps were given on landing
    bool fanzhongli = false;    // gravity reversed ("fan zhong li")
    bool InWind = false;
    bool MushroomEnter = false;  // a mushroom push is under way
    bool MushPushed = false;     // this visit's mushroom push was given
    bool Moveable = true;        // false while a gesture holds the character
    int Touchaccount = 0;        // touches counted this frame
    Ref<Camera> Mycam;
};

}  // namespace hh
