#pragma once

#include <array>

#include "RecordField.h"
#include "character/model/CharacterEnums.h"

namespace hh::records {

using K = FieldKind;

// The character's state record: written by the owned copy at every send tick and read in the
// same order by every remote copy into the fields of the same names.
inline constexpr std::array<RecordField, 27> kCharacterState = {{
    {"Hammer_Pressed", K::Bool},
    {"AimAlready", K::Bool},
    {"gouzidian", K::Float3},
    {"gouzhudewutitag_ForKuilei", K::Text},
    {"moveobjParentname", K::Text},
    {"moveobjname", K::Text},
    {"Mygouzi_Status", K::Enum, kGouziStatusCount},
    {"GouOBJID", K::Int},
    {"GoupersonalOBJID", K::NullableText},
    {"GouOBJ_Anchor", K::Float2},
    {"connecttoGouOBJ", K::Bool},
    {"chongsheng", K::Bool},
    {"connectedtoMovingOBJ", K::Bool},
    {"FenshenDakai", K::Bool},
    {"RandomID", K::Text},
    {"TargetID", K::Text},
    {"Is_Actived", K::Bool},
    {"My_Character", K::Enum, kPlayerStatusCount},
    {"myspeedx", K::Float},
    {"beHammered", K::Bool},
    {"FrequencyChange", K::Bool},
    {"Emoji_Pressed", K::Bool},
    {"recover", K::Bool},
    {"recovertime", K::Float},
    {"ice_fill", K::Float},  // written from the ice gauge as shown
    {"characterarrived", K::Bool},
    {"Zidan_Time", K::Bool},
}};
static_assert(kCharacterState.size() == 27);
static_assert(slotCount(kCharacterState) == 30);

// The body replication view: the body's position, then its velocity, angular velocity and size
// when the view's settings switch them on. The size is the root's scale without the facing
// (the width's sign), which every copy works out itself; it changes rarely, so it costs nothing
// between the periodic full records.
inline constexpr std::array<RecordField, 4> kBodyView = {{
    {"receivedPosition", K::Centi2},
    {"velocitytongbu", K::Centi2, 0, "synchronizeVelocity", true},
    {"anglevelocitytongbu", K::Float, 0, "synchronizeAngularVelocity", false},
    {"receivedScale", K::Float2, 0, "synchronizeScale", true},
}};
static_assert(kBodyView.size() == 4);

// The transform view: the object's world position.
inline constexpr std::array<RecordField, 1> kTransformView = {{
    {"receivedPosition", K::Float2},
}};
static_assert(kTransformView.size() == 1);

}  // namespace hh::records
