#pragma once

#include <vector>

#include "character/model/CharacterEnums.h"
#include "platform/core/Ref.h"

namespace hh {

class GameObject;

// Burning, shock, ice, drowning, death and the short-lived guard flags.
struct CharacterStatusState {
    Player_Status My_Character = Player_Status::Alive;  // set only by setStatus
    bool death = false;                                 // dead and waiting for respawn
    float deathtime = 0.3f;                             // seconds until respawn
    Ref<GameObject> HitRespawn;                         // the current respawn point
    bool recover = false;                               // the drowning recovery countdown runs
    float OriginalRecovertime = 3;
    float recovertime = 3;
    bool On_Fire = false;
    float fire_time = 0;  // seconds of burning left
    int myFire_Time = 4;  // burn time the next ignition gives
    Ref<GameObject> Fire, smoke;
    bool be_elected = false;  // a shock ("electric") runs, and 0.4 s after it
    float elect_time = 0;     // seconds of shock left
    Ref<GameObject> Electricity;
    bool beIced = false;
    Ref<GameObject> ice, ice_Image, icecolli;  // the ice overlay, its gauge, its collider
    float ice_fill = 0;                        // a remote copy's ice gauge, as its owner shows it
    bool beHammered = false;                   // thrown by a hammer in the last 0.3 s
    bool beBoomed = false;                     // thrown by an explosion in the last second
    bool HammAudioplayed = false;
    bool chongsheng = false;               // just reborn ("chong sheng"); a hook holding it lets go
    bool Sunyi = false;                    // just teleported ("shun yi"); a hook holding it lets go
    bool SenlinZongHuoSai_OnFire = false;  // caught fire in a fire-race room
    bool Zidan_Time = false;               // slow motion ("bullet time") for the local pair
    bool characterarrived = false;         // crossed the finish line
    std::vector<Ref<GameObject>> allbodies;  // dead bodies left, oldest first
    Ref<GameObject> deadmovingobj;           // the object a dead body is attached to
};

}  // namespace hh
