#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace hh {

class FieldVisitor;

// The level interface's elements that other parts of the game show, hide or write; wired in the
// level scene.
struct InterfaceHandles {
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
    // The ranking panel (one row per player the room can hold) and its toggle.
    Ref<GameObject> Paihang_Button, Score_paihang;
    Ref<GameObject> ChatParent, Chat_toHide1, Chat_toHide2, Chat_toHide3, Chat_Manager;
    Ref<GameObject> Voice;
    // Tutorial panels shown by the tutorial's zones.
    Ref<GameObject> Blackboard, Storyboard;

    void visitFields(FieldVisitor& v);
};

}  // namespace hh
