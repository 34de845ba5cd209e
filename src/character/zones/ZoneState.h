#pragma once

#include "platform/core/Ref.h"

namespace hh {

class GameObject;

// What the zone reactions keep on the character.
struct CharacterZoneState {
    Ref<GameObject> Pose_Result;      // the pose figures and the marks they leave
    Ref<GameObject> tangguo_arrived;  // the last candy ("tang guo") collected
    Ref<GameObject> myCreateDaoju;    // the item a dispenser gave this player last
    bool youbao = false;              // carries bump marks
    bool youjian = false;             // carries arrow marks
    bool speeduponvehicle = false;    // riding a bicycle
};

}  // namespace hh
