#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsTypes.h"

namespace hh {

class PlayerController;
class RoomObj;
class RotatingOBJ;
class Dog;

// One friend as the friends list knows it.
struct FriendDetails {
    std::string userId;
    std::string nickName;
    bool online = false;
    std::string roomName;
};

// The level's in-room controller. Here it is the level's shared board: the settings the scene
// author chooses, the registries in which characters and level objects find each other, and the
// interface elements that other parts of the game show, hide or write. There is exactly one per
// level scene; `Instance(world)` finds the current one.
class UIManager : public Component {
    HH_COMPONENT(UIManager)
  public:
    // The controller of the loaded level, or null outside a level.
    static UIManager* Instance(const World& world);

    // On-screen controls: each movement goes to both steered characters that can move; the
    // characters act only on the active one. Defined with the room's controls.
    void left();
    void right();
    void up();
    void down();
    void none();
    void Jump();
    void Switch();
    // Open and close the clone: the main body applies the flag on its next physics step.
    void Dakaifenshen();
    void Guanbifenshen();
    // The hammer button: a tap asks the steered character to swing, a hold charges it.
    void Hammer();
    void HammerHold();

    void awake() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

    // Per-level settings (scene data).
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

    // Room and play state.
    bool RoomHasDaoju = true;
    bool ZiDanTime = false;
    bool CircleGou = true;
    bool Camera_Follow = true;
    std::string My_Chat;
    bool Isaid = false;
    Ref<GameObject> Toy;

    // Registries: filled at run time, never by content.
    std::vector<Ref<PlayerController>> AllPlayers;
    Ref<PlayerController> FirstPlayer;
    Ref<PlayerController> SecondPlayer;
    Ref<PlayerController> ThirdPlayer;
    Ref<PlayerController> FourthPlayer;
    std::vector<Ref<RoomObj>> RoomOBJ;
    std::vector<Ref<RoomObj>> personalOBJ;
    std::vector<Ref<hh::RotatingOBJ>> RotatingOBJ;  // found by scene name
    Ref<GameObject> roomposmanager;
    std::vector<Ref<Dog>> Dogs;
    std::vector<FriendDetails> FriendList;

    // Interface handles.
    Ref<GameObject> Left_Button, Right_Button, Jump_Button, Hammer_Button, Switch_Button,
        Circle_Button;
    Ref<GameObject> dakaifenshen, guanbifenshen;
    Ref<GameObject> UI_For_Scuccess;
    Ref<GameObject> OutOfTheCar_UI, EnterOfTheCar_UI;
    Ref<GameObject> ping;
    Ref<GameObject> bullet_background;
    Ref<GameObject> TongguanVFX, Fireworks;
    std::string fireworks_Audioclip;
    Ref<GameObject> daoluanbeiti_Notice;
    Ref<GameObject> StartGame, need2players, MatchGoingToStart, MatchDescrption, Time_Count_Down,
        resttime, resttime_Count, End_Result, Alive_Players, AliveAmount, Allplayers;
    Ref<GameObject> roomname, playeramount, Version, pwdforroom, Been_Banned, loadsavepointornot,
        My_Toys;
    Ref<GameObject> ChatParent, Chat_toHide1, Chat_toHide2, Chat_toHide3, Chat_Manager;
    Ref<GameObject> Voice;
    // Tutorial panels shown by the tutorial's zones.
    Ref<GameObject> Blackboard, Storyboard;
};

}  // namespace hh
