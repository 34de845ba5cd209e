#include "InterfaceHandles.h"

#include "platform/core/FieldVisitor.h"

namespace hh {

void InterfaceHandles::visitFields(FieldVisitor& v) {
    v.field("Left_Button", Left_Button);
    v.field("Right_Button", Right_Button);
    v.field("Jump_Button", Jump_Button);
    v.field("Hammer_Button", Hammer_Button);
    v.field("Switch_Button", Switch_Button);
    v.field("Circle_Button", Circle_Button);
    v.field("dakaifenshen", dakaifenshen);
    v.field("guanbifenshen", guanbifenshen);
    v.field("UI_For_Scuccess", UI_For_Scuccess);
    v.field("OutOfTheCar_UI", OutOfTheCar_UI);
    v.field("EnterOfTheCar_UI", EnterOfTheCar_UI);
    v.field("ping", ping);
    v.field("bullet_background", bullet_background);
    v.field("TongguanVFX", TongguanVFX);
    v.field("Fireworks", Fireworks);
    v.field("fireworks_Audioclip", fireworks_Audioclip);
    v.field("daoluanbeiti_Notice", daoluanbeiti_Notice);
    v.field("StartGame", StartGame);
    v.field("need2players", need2players);
    v.field("MatchGoingToStart", MatchGoingToStart);
    v.field("MatchDescrption", MatchDescrption);
    v.field("Time_Count_Down", Time_Count_Down);
    v.field("resttime", resttime);
    v.field("resttime_Count", resttime_Count);
    v.field("End_Result", End_Result);
    v.field("Alive_Players", Alive_Players);
    v.field("AliveAmount", AliveAmount);
    v.field("Allplayers", Allplayers);
    v.field("roomname", roomname);
    v.field("playeramount", playeramount);
    v.field("Version", Version);
    v.field("pwdforroom", pwdforroom);
    v.field("Been_Banned", Been_Banned);
    v.field("loadsavepointornot", loadsavepointornot);
    v.field("My_Toys", My_Toys);
    v.field("Paihang_Button", Paihang_Button);
    v.field("Score_paihang", Score_paihang);
    v.field("ChatParent", ChatParent);
    v.field("Chat_toHide1", Chat_toHide1);
    v.field("Chat_toHide2", Chat_toHide2);
    v.field("Chat_toHide3", Chat_toHide3);
    v.field("Chat_Manager", Chat_Manager);
    v.field("Voice", Voice);
    v.field("Blackboard", Blackboard);
    v.field("Storyboard", Storyboard);
}

}  // namespace hh
