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
    // The player list: one row per player the room can hold, numbered as the kick field takes.
    Ref<GameObject> Allplayers_UI;
    // The moderator's password input and the kick field it unlocks.
    Ref<GameObject> pwdinput, KickInput;
    // Aiming and camera mode buttons; each pair shows one at a time.
    Ref<GameObject> chupingmoshi, circlegou, guanchamoshi, gensuimoshi;
    // The emoji and gesture menus: the first child of each is the menu itself.
    Ref<GameObject> Emoji, Dongzuo;
    Ref<GameObject> audioslider;
    // The personal-info panel of another player and its report panel.
    Ref<GameObject> PersonalInfos, playername, playerimage, addfriend, alreadyfriend, block,
        unblock;
    Ref<GameObject> jubao_Nickname, jubao_UserID, UserID_Input;
    Ref<GameObject> ChatParent, Chat_toHide1, Chat_toHide2, Chat_toHide3, Chat_Manager;
    Ref<GameObject> Voice;
    // Tutorial panels shown by the tutorial's zones.
    Ref<GameObject> Blackboard, Storyboard;

    void visitFields(FieldVisitor& v);
    // Takes every element `from` names that this one lacks: the HUD template names its own
    // widgets, so a level needs to name only what it places itself.
    void adoptMissing(const InterfaceHandles& from);
};

}  // namespace hh
