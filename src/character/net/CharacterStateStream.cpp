/*
 * Writes and reads a character's replicated state as a fixed sequence of fields. The table
 * kBindings holds a pair of functions per field, most of them generated from a pointer to the
 * member, whose type decides how the value is coded. write and read walk that table in the same
 * order, so a value is recognised by its position alone. A compile-time check ties the table to
 * records::kCharacterState, and values that are read go straight into the character's members.
 */
#include "CharacterStateStream.h"

#include <optional>
#include <type_traits>

#include "character/model/PlayerController.h"

namespace hh::CharacterStateStream {
namespace {

using records::FieldKind;

// One field of the record bound to the character: how it is written and read.
struct Binding {
    std::string_view name;
    FieldKind kind;
    // Zero for fields that are not enums; for enums it is the bound handed to records::readEnum.
    int32_t enumCount;
    void (*write)(PlayerController&, net::StreamWriter&);
    void (*read)(PlayerController&, net::StreamReader&);
};

// A new enum type in the state needs its own line here. Otherwise its count is 0, which the layout
// check reports as long as the layout gives the real count.
template <class T>
constexpr int32_t enumCountOf() {
    if constexpr (std::is_same_v<T, Gouzi_Status>) return kGouziStatusCount;
    if constexpr (std::is_same_v<T, Player_Status>) return kPlayerStatusCount;
    return 0;
}

// A type not listed here reaches the end without a return value, which cannot be evaluated for the
// constexpr table, so the build stops instead of sending a wrong kind.
template <class T>
constexpr FieldKind kindOf() {
    if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
    if constexpr (std::is_same_v<T, int>) return FieldKind::Int;
    if constexpr (std::is_enum_v<T>) return FieldKind::Enum;
    if constexpr (std::is_same_v<T, float>) return FieldKind::Float;
    if constexpr (std::is_same_v<T, Vec2>) return FieldKind::Float2;
    if constexpr (std::is_same_v<T, Vec3>) return FieldKind::Float3;
    if constexpr (std::is_same_v<T, std::string>) return FieldKind::Text;
}

template <class M>
struct MemberType;
// Part is the class that declares the member. For an inherited member, &PC::x has the base class's
// pointer type, and this still matches it.
template <class T, class Part>
struct MemberType<T Part::*> {
    using type = T;
};

// Enums and int share one path and travel as int32_t; the vector types are repacked into the
// stream's own structs.
template <auto Member>
void writeMember(PlayerController& c, net::StreamWriter& out) {
    using T = typename MemberType<decltype(Member)>::type;
    const T& v = c.*Member;
    if constexpr (std::is_enum_v<T> || std::is_same_v<T, int>)
        out.write(static_cast<int32_t>(v));
    else if constexpr (std::is_same_v<T, Vec2>)
        out.write(net::Float2{v.x, v.y});
    else if constexpr (std::is_same_v<T, Vec3>)
        out.write(net::Float3{v.x, v.y, v.z});
    else if constexpr (std::is_same_v<T, std::string>)
        out.write(std::string_view(v));
    else
        out.write(v);
}

template <auto Member>
void readMember(PlayerController& c, net::StreamReader& in) {
    using T = typename MemberType<decltype(Member)>::type;
    T& v = c.*Member;
    if constexpr (std::is_enum_v<T>) {
        auto raw = static_cast<int32_t>(v);
        // The member changes only if readEnum accepts the value; otherwise the old status stays.
        if (records::readEnum(in, enumCountOf<T>(), raw)) v = static_cast<T>(raw);
    } else if constexpr (std::is_same_v<T, bool>) {
        records::readBool(in, v);
    } else if constexpr (std::is_same_v<T, int>) {
        records::readInt(in, v);
    } else if constexpr (std::is_same_v<T, float>) {
        records::readFloat(in, v);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        // Vectors are read into a temporary that starts from the current value and is copied back
        // only on success.
        net::Float2 f{v.x, v.y};
        if (records::readFloat2(in, f)) v = {f.x, f.y};
    } else if constexpr (std::is_same_v<T, Vec3>) {
        net::Float3 f{v.x, v.y, v.z};
        if (records::readFloat3(in, f)) v = {f.x, f.y, f.z};
    } else {
        records::readText(in, v);
    }
}

// Kind, enum count and both functions come from the member itself. Only the name is typed by hand,
// and the layout check compares it.
template <auto Member>
constexpr Binding member(std::string_view name) {
    using T = typename MemberType<decltype(Member)>::type;
    return {name, kindOf<T>(), enumCountOf<T>(), &writeMember<Member>, &readMember<Member>};
}

// The personal object's id remembers whether it travelled as null.
void writePersonalId(PlayerController& c, net::StreamWriter& out) {
    // Null and an empty id are different values in the stream, so the flag decides, not the text.
    if (c.GoupersonalOBJIDIsNull)
        out.writeNull();
    else
        out.write(std::string_view(c.GoupersonalOBJID));
}

void readPersonalId(PlayerController& c, net::StreamReader& in) {
    std::optional<std::string> id;
    records::readNullableText(in, id);
    // Both members are replaced together: a null gives true and an empty text, while an empty id
    // gives false and an empty text.
    c.GoupersonalOBJIDIsNull = !id.has_value();
    c.GoupersonalOBJID = id ? std::move(*id) : std::string();
}

// The owner sends the ice gauge as shown; remote copies keep it in ice_fill.
void writeIceFill(PlayerController& c, net::StreamWriter& out) {
    // The sent value comes from a call rather than from ice_fill, which is why this field cannot
    // use member<>.
    out.write(c.iceGaugeFill());
}

void readIceFill(PlayerController& c, net::StreamReader& in) {
    records::readFloat(in, c.ice_fill);
}

using PC = PlayerController;
// A new field needs a row here, a larger array size and an entry at the same place in
// records::kCharacterState. Raising the size without adding a row leaves a last binding with an
// empty name and null functions, which the name comparison catches.
constexpr std::array<Binding, 27> kBindings = {{
    member<&PC::Hammer_Pressed>("Hammer_Pressed"),
    member<&PC::AimAlready>("AimAlready"),
    member<&PC::gouzidian>("gouzidian"),
    member<&PC::gouzhudewutitag_ForKuilei>("gouzhudewutitag_ForKuilei"),
    member<&PC::moveobjParentname>("moveobjParentname"),
    member<&PC::moveobjname>("moveobjname"),
    member<&PC::Mygouzi_Status>("Mygouzi_Status"),
    member<&PC::GouOBJID>("GouOBJID"),
    {"GoupersonalOBJID", FieldKind::NullableText, 0, &writePersonalId, &readPersonalId},
    member<&PC::GouOBJ_Anchor>("GouOBJ_Anchor"),
    member<&PC::connecttoGouOBJ>("connecttoGouOBJ"),
    member<&PC::chongsheng>("chongsheng"),
    member<&PC::connectedtoMovingOBJ>("connectedtoMovingOBJ"),
    member<&PC::FenshenDakai>("FenshenDakai"),
    member<&PC::RandomID>("RandomID"),
    member<&PC::TargetID>("TargetID"),
    member<&PC::Is_Actived>("Is_Actived"),
    member<&PC::My_Character>("My_Character"),
    member<&PC::myspeedx>("myspeedx"),
    member<&PC::beHammered>("beHammered"),
    member<&PC::FrequencyChange>("FrequencyChange"),
    member<&PC::Emoji_Pressed>("Emoji_Pressed"),
    member<&PC::recover>("recover"),
    member<&PC::recovertime>("recovertime"),
    {"ice_fill", FieldKind::Float, 0, &writeIceFill, &readIceFill},
    member<&PC::characterarrived>("characterarrived"),
    member<&PC::Zidan_Time>("Zidan_Time"),
}};

// The bindings follow the shared layout field by field, so the game and the load generator
// cannot drift apart.
constexpr bool matchesLayout() {
    // Comes first so that the loop cannot index past the end of a shorter layout.
    if (kBindings.size() != records::kCharacterState.size()) return false;
    for (size_t i = 0; i < kBindings.size(); ++i) {
        const records::RecordField& f = records::kCharacterState[i];
        // Comparing names as well as kinds catches two swapped rows of the same type, such as the
        // neighbours RandomID and TargetID if both are of one kind.
        if (kBindings[i].name != f.name || kBindings[i].kind != f.kind ||
            kBindings[i].enumCount != f.enumCount)
            return false;
    }
    return true;
}
static_assert(matchesLayout(), "the character's state bindings differ from its record layout");

}  // namespace

void write(PlayerController& c, net::StreamWriter& out) {
    for (const Binding& b : kBindings) b.write(c, out);
}

void read(PlayerController& c, net::StreamReader& in) {
    // The readers return nothing, so a rejected value does not end the loop: that field keeps its
    // handling and the following ones are still read.
    for (const Binding& b : kBindings) b.read(c, in);
}

}  // namespace hh::CharacterStateStream
