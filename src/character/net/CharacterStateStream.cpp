#include "character/net/CharacterStateStream.h"

#include "character/model/PlayerController.h"

namespace hh::CharacterStateStream {
namespace {

std::string textOrNull(net::StreamReader& in, bool* wasNull = nullptr) {
    auto s = in.readString();
    if (wasNull) *wasNull = !s.has_value();
    return s ? std::move(*s) : std::string();
}

}  // namespace

void write(PlayerController& c, net::StreamWriter& out) {
    out.write(c.Hammer_Pressed);
    out.write(c.AimAlready);
    out.write(net::Float3{c.gouzidian.x, c.gouzidian.y, c.gouzidian.z});
    out.write(std::string_view(c.gouzhudewutitag_ForKuilei));
    out.write(std::string_view(c.moveobjParentname));
    out.write(std::string_view(c.moveobjname));
    out.write(static_cast<int32_t>(c.Mygouzi_Status));
    out.write(static_cast<int32_t>(c.GouOBJID));
    if (c.GoupersonalOBJIDIsNull)
        out.writeNull();
    else
        out.write(std::string_view(c.GoupersonalOBJID));
    out.write(net::Float2{c.GouOBJ_Anchor.x, c.GouOBJ_Anchor.y});
    out.write(c.connecttoGouOBJ);
    out.write(c.chongsheng);
    out.write(c.connectedtoMovingOBJ);
    out.write(c.FenshenDakai);
    out.write(std::string_view(c.RandomID));
    out.write(std::string_view(c.TargetID));
    out.write(c.Is_Actived);
    out.write(static_cast<int32_t>(c.My_Character));
    out.write(c.myspeedx);
    out.write(c.beHammered);
    out.write(c.FrequencyChange);
    out.write(c.Emoji_Pressed);
    out.write(c.recover);
    out.write(c.recovertime);
    out.write(c.iceGaugeFill());
    out.write(c.characterarrived);
    out.write(c.Zidan_Time);
}

void read(PlayerController& c, net::StreamReader& in) {
    c.Hammer_Pressed = in.readBool();
    c.AimAlready = in.readBool();
    auto aim = in.readVec3();
    c.gouzidian = {aim.x, aim.y, aim.z};
    c.gouzhudewutitag_ForKuilei = textOrNull(in);
    c.moveobjParentname = textOrNull(in);
    c.moveobjname = textOrNull(in);
    c.Mygouzi_Status = static_cast<Gouzi_Status>(in.readInt());
    c.GouOBJID = in.readInt();
    c.GoupersonalOBJID = textOrNull(in, &c.GoupersonalOBJIDIsNull);
    auto anchor = in.readVec2();
    c.GouOBJ_Anchor = {anchor.x, anchor.y};
    c.connecttoGouOBJ = in.readBool();
    c.chongsheng = in.readBool();
    c.connectedtoMovingOBJ = in.readBool();
    c.FenshenDakai = in.readBool();
    c.RandomID = textOrNull(in);
    c.TargetID = textOrNull(in);
    c.Is_Actived = in.readBool();
    c.My_Character = static_cast<Player_Status>(in.readInt());
    c.myspeedx = in.readFloat();
    c.beHammered = in.readBool();
    c.FrequencyChange = in.readBool();
    c.Emoji_Pressed = in.readBool();
    c.recover = in.readBool();
    c.recovertime = in.readFloat();
    c.ice_fill = in.readFloat();
    c.characterarrived = in.readBool();
    c.Zidan_Time = in.readBool();
}

}  // namespace hh::CharacterStateStream
