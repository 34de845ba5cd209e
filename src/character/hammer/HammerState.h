#pragma once

#include "platform/core/Ref.h"

namespace hh {

class GameObject;

// The hammer: swing, charge and the help call.
struct CharacterHammerState {
    int Hammerpower = 10;            // 10, 15 when charged
    Ref<GameObject> HammerObj;       // the hit zone
    bool Hammer_Pressed = false;     // a swing was requested
    bool Hammer_Start_Hold = false;  // charging
    float Hammer_Hold_Time = 0;
    bool helppressed = false;  // a help call is showing
    Ref<GameObject> helpsignal;
};

}  // namespace hh
