/*
 * Lists the interface elements twice, for two different uses. visitFields hands each member to a
 * visitor under a text name, while adoptMissing walks a table of member pointers to fill the gaps
 * of one set from another. Neither list is derived from the struct, so a new element has to be
 * added to both by hand, or it will be skipped by the visitor or by the adoption.
 */
#include "InterfaceHandles.h"

#include "platform/core/FieldVisitor.h"

namespace hh {

// The visitor gets each member together with its name as text. The compiler does not tie the two
// together: renaming a member leaves the string as it was, and changing a string, even to correct
// a spelling such as UI_For_Scuccess, changes the name the visitor sees.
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
    // The one text field here; the others are object references.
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
    v.field("Allplayers_UI", Allplayers_UI);
    v.field("pwdinput", pwdinput);
    v.field("KickInput", KickInput);
    v.field("chupingmoshi", chupingmoshi);
    v.field("circlegou", circlegou);
    v.field("guanchamoshi", guanchamoshi);
    v.field("gensuimoshi", gensuimoshi);
    v.field("Emoji", Emoji);
    v.field("Dongzuo", Dongzuo);
    v.field("audioslider", audioslider);
    v.field("PersonalInfos", PersonalInfos);
    v.field("playername", playername);
    v.field("playerimage", playerimage);
    v.field("addfriend", addfriend);
    v.field("alreadyfriend", alreadyfriend);
    v.field("block", block);
    v.field("unblock", unblock);
    v.field("jubao_Nickname", jubao_Nickname);
    v.field("jubao_UserID", jubao_UserID);
    v.field("UserID_Input", UserID_Input);
    v.field("ChatParent", ChatParent);
    v.field("Chat_toHide1", Chat_toHide1);
    v.field("Chat_toHide2", Chat_toHide2);
    v.field("Chat_toHide3", Chat_toHide3);
    v.field("Chat_Manager", Chat_Manager);
    v.field("Voice", Voice);
    v.field("Blackboard", Blackboard);
    v.field("Storyboard", Storyboard);
}

// Fills gaps only, so the order of calls decides: the first set to name an element wins. If this
// set names ping and from names ping and Voice, ping keeps its own object and Voice is taken over.
// Repeating the call with the same source changes nothing more.
void InterfaceHandles::adoptMissing(const InterfaceHandles& from) {
    using H = InterfaceHandles;
    // Pointers to members let one loop treat all the elements alike. Each entry must be a
    // Ref<GameObject>, which is why the string fireworks_Audioclip has no place here and is not
    // adopted.
    static constexpr Ref<GameObject> H::*kElements[] = {
        &H::Left_Button,
        &H::Right_Button,
        &H::Jump_Button,
        &H::Hammer_Button,
        &H::Switch_Button,
        &H::Circle_Button,
        &H::dakaifenshen,
        &H::guanbifenshen,
        &H::UI_For_Scuccess,
        &H::OutOfTheCar_UI,
        &H::EnterOfTheCar_UI,
        &H::ping,
        &H::bullet_background,
        &H::TongguanVFX,
        &H::Fireworks,
        &H::daoluanbeiti_Notice,
        &H::StartGame,
        &H::need2players,
        &H::MatchGoingToStart,
        &H::MatchDescrption,
        &H::Time_Count_Down,
        &H::resttime,
        &H::resttime_Count,
        &H::End_Result,
        &H::Alive_Players,
        &H::AliveAmount,
        &H::Allplayers,
        &H::roomname,
        &H::playeramount,
        &H::Version,
        &H::pwdforroom,
        &H::Been_Banned,
        &H::loadsavepointornot,
        &H::My_Toys,
        &H::Paihang_Button,
        &H::Score_paihang,
        &H::Allplayers_UI,
        &H::pwdinput,
        &H::KickInput,
        &H::chupingmoshi,
        &H::circlegou,
        &H::guanchamoshi,
        &H::gensuimoshi,
        &H::Emoji,
        &H::Dongzuo,
        &H::audioslider,
        &H::PersonalInfos,
        &H::playername,
        &H::playerimage,
        &H::addfriend,
        &H::alreadyfriend,
        &H::block,
        &H::unblock,
        &H::jubao_Nickname,
        &H::jubao_UserID,
        &H::UserID_Input,
        &H::ChatParent,
        &H::Chat_toHide1,
        &H::Chat_toHide2,
        &H::Chat_toHide3,
        &H::Chat_Manager,
        &H::Voice,
        &H::Blackboard,
        &H::Storyboard,
    };
    // An element is copied only when it is unset here and set in from. The reference is copied,
    // not the object, so both sets then name the same one.
    for (auto element : kElements)
        if (!(this->*element) && (from.*element)) this->*element = from.*element;
}

}  // namespace hh
