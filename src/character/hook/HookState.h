#pragma once

#include <string>
#include <vector>

#include "character/model/CharacterEnums.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace hh {

class Collider2D;
class GameObject;
class PlayerController;
class RoomObj;

// The grappling hook ("gou zi"): aiming, the tip, what it caught.
struct CharacterHookState {
    Gouzi_Status Mygouzi_Status = Gouzi_Status::None;  // set only by setHookStatus
    int gouziLength = 5;                               // reach of the aim ray
    bool AimAlready = false;                           // the player is aiming
    int AimTouchID = -1;                               // finger of the aiming touch
    Vec2 button_Center;                                // centre of the circle button, screen pixels
    Ref<GameObject> Gouzi_Circle;                      // the circle button
    Vec2 AimlineEndPosition_UI;                        // last aiming touch in circle mode
    Vec3 AimlineEndPosition_Screen;               // last aiming touch in drag mode, in the world
    int Mymask = 0;                               // layer mask of hookable things
    Ref<GameObject> LR;                           // the aim line
    Ref<GameObject> MyGouzi;                      // the hook line
    std::vector<Vec2> tempV2 = {Vec2{}, Vec2{}};  // the hook line collider's two points
    Vec3 gouzidian;                               // the aim point ("dian")
    Vec3 gouziyidongdian;                         // the current tip ("yi dong": moving)
    Ref<GameObject> Archorpoint;   // the anchor where a wall or moving part was caught
    int connectedmeamount = 0;     // hooks holding this character, as counted here
    bool FrequencyChange = false;  // inside a "Frequency" zone
    std::string gouzhudewutitag_ForKuilei = "none";  // tag under the aim point, for remote copies
    bool connectedtoMovingOBJ = false;               // caught a moving part
    std::string moveobjname;                         // that part
    std::string moveobjParentname;                   // its rotating object
    bool connecttoGouOBJ = false;                    // caught a room or personal object
    int GouOBJID = 0;                    // the object's order number, 0 for a personal object
    std::string GoupersonalOBJID;        // a personal object's own id
    bool GoupersonalOBJIDIsNull = true;  // the stream slot carries null
    Vec2 GouOBJ_Anchor;                  // the catch point in the object's frame
    Ref<PlayerController> target;        // on a remote copy: the character its hook holds
    bool Zhadanqu = false;               // inside a bomb ("zha dan") throw zone
    bool zhadan_touzhi = false;          // a bomb was thrown in the last second

    // What the aim ray found, kept from aiming until the tip arrives (the thing may move away
    // meanwhile and is still caught at the aim point).
    struct AimHit {
        bool hit = false;
        Ref<Collider2D> collider;
        std::string tag;
        Vec2 point;
    };
    AimHit Myhit;
    Ref<RoomObj> obj;                // the caught object as found on a remote copy
    std::string lastSoughtTargetID;  // a remote copy looks a caught character up once per id
    std::vector<int> buttonFingers;  // fingers that went down outside the aiming area
};

}  // namespace hh
