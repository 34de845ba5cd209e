#pragma once

// The character's remote calls, each with its argument types: the senders in the character's
// parts and the handlers its copies bind name these, so both sides agree on the arguments. The
// start-up check holds kList against the handlers every character copy binds.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/world/RemoteCall.h"

namespace hh::CharacterCalls {

// Chat line and score.
inline constexpr RemoteCall<std::string> Chat{"Chat"};
inline constexpr RemoteCall<int32_t> My_Score{"My_Score"};
// Hammer and lamp.
inline constexpr RemoteCall<> HoldMyHammer{"HoldMyHammer"};
inline constexpr RemoteCall<> ShowFlash{"ShowFlash"};
inline constexpr RemoteCall<> HideFlash{"HideFlash"};
// Statuses.
inline constexpr RemoteCall<> FireforallRPC{"FireforallRPC"};
inline constexpr RemoteCall<> OffFireforallRPC{"OffFireforallRPC"};
inline constexpr RemoteCall<> BoomforallRPC{"BoomforallRPC"};
inline constexpr RemoteCall<float> ElectricityforallRPC{"ElectricityforallRPC"};
inline constexpr RemoteCall<> IceOnforallRPC{"IceOnforallRPC"};
inline constexpr RemoteCall<> IceOffforallRPC{"IceOffforallRPC"};
inline constexpr RemoteCall<> RecoverFromDeath{"RecoverFromDeath"};
inline constexpr RemoteCall<std::vector<int32_t>> QuCi{"QuCi"};
inline constexpr RemoteCall<> dakaifenshennotdeath{"dakaifenshennotdeath"};
// Fire race.
inline constexpr RemoteCall<> My_Fire_Time{"My_Fire_Time"};
inline constexpr RemoteCall<> My_Fire_Time_Back{"My_Fire_Time_Back"};
inline constexpr RemoteCall<> My_Fire_Color{"My_Fire_Color"};
inline constexpr RemoteCall<> My_Fire_Color_Back{"My_Fire_Color_Back"};
// Zone poses and props.
inline constexpr RemoteCall<bool> Cuoforward{"Cuoforward"};
inline constexpr RemoteCall<> CuoUP{"CuoUP"};
inline constexpr RemoteCall<> Pai{"Pai"};
inline constexpr RemoteCall<> Chui{"Chui"};
inline constexpr RemoteCall<bool> Arrow{"Arrow"};
inline constexpr RemoteCall<int32_t> RemoveJianandBao{"RemoveJianandBao"};
inline constexpr RemoteCall<> LostToy{"LostToy"};
inline constexpr RemoteCall<> OpenShipin{"OpenShipin"};
// Actions and gestures.
inline constexpr RemoteCall<> HideCharacter{"HideCharacter"};
inline constexpr RemoteCall<> UnHideCharacter{"UnHideCharacter"};
inline constexpr RemoteCall<int32_t> DongzuoAct{"DongzuoAct"};
inline constexpr RemoteCall<> Paishou{"Paishou"};
inline constexpr RemoteCall<> Woshou{"Woshou"};
inline constexpr RemoteCall<> Yongbao{"Yongbao"};
inline constexpr RemoteCall<> Kiss{"Kiss"};
// Merging two bodies, and the clone's return to the respawn point.
inline constexpr RemoteCall<std::string, bool> Heti{"Heti"};
inline constexpr RemoteCall<> ClearAllRelative{"ClearAllRelative"};
inline constexpr RemoteCall<> ClearAllRelativeforfenshen{"ClearAllRelativeforfenshen"};
inline constexpr RemoteCall<> HideHetiUIRPC{"HideHetiUIRPC"};
inline constexpr RemoteCall<> Bebitfalse{"Bebitfalse"};
// Handing both bodies to another player and back.
inline constexpr RemoteCall<> Controllerupdate{"Controllerupdate"};
inline constexpr RemoteCall<> Cancel_Duoshe{"Cancel_Duoshe"};
inline constexpr RemoteCall<> Hideduoshe{"Hideduoshe"};
// Requests between two players: the sender's user id and nickname, which the handlers hold
// against the sender the server stamped.
using Request = RemoteCall<std::string, std::string>;
inline constexpr Request Igotinvite{"Igotinvite"};
inline constexpr Request Target_Accept_invite{"Target_Accept_invite"};
inline constexpr Request Target_Reject_invite{"Target_Reject_invite"};
inline constexpr Request IgotDuoshe{"IgotDuoshe"};
inline constexpr Request Target_Accept_Duoshe{"Target_Accept_Duoshe"};
inline constexpr Request Target_Reject_Duoshe{"Target_Reject_Duoshe"};
inline constexpr Request wantmyskin{"wantmyskin"};
inline constexpr Request wantmychuizi{"wantmychuizi"};
inline constexpr Request Target_Accept_skin{"Target_Accept_skin"};
inline constexpr Request Target_Accept_chuizi{"Target_Accept_chuizi"};
inline constexpr Request Target_Reject_skin{"Target_Reject_skin"};
inline constexpr Request Target_Reject_chuizi{"Target_Reject_chuizi"};
inline constexpr RemoteCall<std::string> BlockPlayer{"BlockPlayer"};
inline constexpr RemoteCall<std::string> ShowPlayer{"ShowPlayer"};
inline constexpr RemoteCall<std::string> Hejie_Bupingbi{"Hejie_Bupingbi"};
// Voter nickname, nickname of the player to kick, reason, voter id.
inline constexpr RemoteCall<std::string, std::string, std::string, std::string> I_Got_Vote_Invite{
    "I_Got_Vote_Invite"};

// Custom looks: one Base64 piece per argument, as many as the picture needs, so these two are
// sent and taken raw by the custom-look part (character/look/CustomLookPart).
inline constexpr std::string_view TransferTexture = "TransferTexture";
inline constexpr std::string_view TransferTexture_Chuizi = "TransferTexture_Chuizi";

inline constexpr std::string_view kHandled[] = {
    TransferTexture,
    TransferTexture_Chuizi,
    Chat.name,
    My_Score.name,
    HoldMyHammer.name,
    ShowFlash.name,
    HideFlash.name,
    FireforallRPC.name,
    OffFireforallRPC.name,
    BoomforallRPC.name,
    ElectricityforallRPC.name,
    IceOnforallRPC.name,
    IceOffforallRPC.name,
    RecoverFromDeath.name,
    QuCi.name,
    dakaifenshennotdeath.name,
    My_Fire_Time.name,
    My_Fire_Time_Back.name,
    My_Fire_Color.name,
    My_Fire_Color_Back.name,
    Cuoforward.name,
    CuoUP.name,
    Pai.name,
    Chui.name,
    Arrow.name,
    RemoveJianandBao.name,
    LostToy.name,
    OpenShipin.name,
    HideCharacter.name,
    UnHideCharacter.name,
    DongzuoAct.name,
    Paishou.name,
    Woshou.name,
    Yongbao.name,
    Kiss.name,
    Heti.name,
    ClearAllRelative.name,
    ClearAllRelativeforfenshen.name,
    HideHetiUIRPC.name,
    Bebitfalse.name,
    Controllerupdate.name,
    Cancel_Duoshe.name,
    Hideduoshe.name,
    Igotinvite.name,
    Target_Accept_invite.name,
    Target_Reject_invite.name,
    IgotDuoshe.name,
    Target_Accept_Duoshe.name,
    Target_Reject_Duoshe.name,
    wantmyskin.name,
    wantmychuizi.name,
    Target_Accept_skin.name,
    Target_Accept_chuizi.name,
    Target_Reject_skin.name,
    Target_Reject_chuizi.name,
    BlockPlayer.name,
    ShowPlayer.name,
    Hejie_Bupingbi.name,
    I_Got_Vote_Invite.name,
};
inline constexpr CallList kList{"the character", kHandled, {}};

}  // namespace hh::CharacterCalls
