#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsTypes.h"

namespace hh {

class FieldVisitor;

// What the scene author chooses for one level; fixed while the level runs unless a writer is
// named. The defaults are an ordinary day level.
struct LevelSettings {
    std::vector<std::string> character;  // network template names, one per look index
    Ref<GameObject> StartPoint;
    int Gouzilength = 5;
    bool Multiplayer = false;
    PhysicsMaterial2D FrictionMat{0.4f, 0};  // "CharFriction"; in content [friction, bounce]
    bool NightMode = false;
    bool NightModeNeedhuoba = true;
    bool JingjiMode = false;
    bool SenlinZongHuo = false;
    bool Dilei_Level = false;
    std::vector<Ref<GameObject>> boom_region;
    int fire_time = 4;
    float FixedDeltaTime = 0.02f;
    float TimeScale = 1;
    bool TonguanOpenShipin = false;
    int shipin_ID = 0;
    Ref<GameObject> MobaiDanche;
    // The level's short name, the key of its saved progress; empty for a level that keeps none.
    std::string progressKey;

    void visitFields(FieldVisitor& v);
};

// What play writes on the board while the level runs.
struct RoomPlayState {
    bool RoomHasDaoju = true;
    bool ZiDanTime = false;
    bool CircleGou = true;
    bool Camera_Follow = true;
    std::string My_Chat;
    bool Isaid = false;
    Ref<GameObject> Toy;
    int jueseID = 0;         // the local player's look index ("XingxiangID")
    int Kickplayer_ID = -1;  // last number taken from the moderator's kick field
    std::vector<std::string> BlockPlayerNames, who_Blockedme;
    std::map<std::string, int> studentIdScoreTable;  // user id -> best time, per ranking
    // The player the personal-info panel shows: its main body's index in AllPlayers and its
    // user id; the player requests address that player through these.
    int thisplayerid_in_allplayers = -1;
    std::string blockid;
    // Named by the level's setup: the chat panel joins this channel under this name.
    std::string chatUserName, chatChannel;

    void visitFields(FieldVisitor& v);
};

}  // namespace hh
