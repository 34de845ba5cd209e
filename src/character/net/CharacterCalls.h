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
// Gestures.
inline constexpr RemoteCall<> UnHideCharacter{"UnHideCharacter"};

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
};
inline constexpr UnbuiltCall kNotBuiltYet[] = {
    {UnHideCharacter.name, "gestures: hiding and showing the body"},
};
inline constexpr CallList kList{"the character", kHandled, kNotBuiltYet};

}  // namespace hh::CharacterCalls
