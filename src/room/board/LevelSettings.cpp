/*
 * Passes the two parts of the level's board, the author's settings and the state of play, field by
 * field to a FieldVisitor. Each value goes by reference under a text key, and UIManager, which
 * inherits both parts, runs them in turn on the same visitor.
 */
#include "LevelSettings.h"

#include "platform/core/FieldVisitor.h"

namespace hh {

void LevelSettings::visitFields(FieldVisitor& v) {
    v.field("character", character);
    v.field("StartPoint", StartPoint);
    v.field("Gouzilength", Gouzilength);
    v.field("Multiplayer", Multiplayer);
    // The material travels as a pair, friction in x and bounciness in y, so the default goes out
    // as (0.4, 0). The visitor works on this local copy, and without the assignment after the call
    // a pair it wrote would be lost.
    Vec2 friction{FrictionMat.friction, FrictionMat.bounciness};
    v.field("FrictionMat", friction);
    FrictionMat = {friction.x, friction.y};
    v.field("NightMode", NightMode);
    v.field("NightModeNeedhuoba", NightModeNeedhuoba);
    v.field("JingjiMode", JingjiMode);
    v.field("SenlinZongHuo", SenlinZongHuo);
    v.field("Dilei_Level", Dilei_Level);
    v.field("boom_region", boom_region);
    v.field("fire_time", fire_time);
    v.field("FixedDeltaTime", FixedDeltaTime);
    v.field("TimeScale", TimeScale);
    v.field("TonguanOpenShipin", TonguanOpenShipin);
    v.field("shipin_ID", shipin_ID);
    v.field("MobaiDanche", MobaiDanche);
    v.field("progressKey", progressKey);
}

// The score table and the chat user and channel names are left out, so no visitor sees or sets
// them.
void RoomPlayState::visitFields(FieldVisitor& v) {
    v.field("RoomHasDaoju", RoomHasDaoju);
    v.field("ZiDanTime", ZiDanTime);
    v.field("CircleGou", CircleGou);
    v.field("Camera_Follow", Camera_Follow);
    v.field("My_Chat", My_Chat);
    v.field("Isaid", Isaid);
    v.field("Toy", Toy);
    v.field("jueseID", jueseID);
    v.field("Kickplayer_ID", Kickplayer_ID);
    v.field("BlockPlayerNames", BlockPlayerNames);
    v.field("who_Blockedme", who_Blockedme);
    v.field("thisplayerid_in_allplayers", thisplayerid_in_allplayers);
    v.field("blockid", blockid);
}

}  // namespace hh
