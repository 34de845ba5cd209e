#pragma once

#include <string_view>

namespace hh::layers {

// The game's object layers. content/project.json names the same numbers for content files; the
// content library refuses a project whose names disagree with this table, so code, content and
// the content generators (which read project.json) share one list.
inline constexpr int Default = 0;
inline constexpr int UI = 5;
inline constexpr int PlayerOther = 8;    // other players' characters, the local body not steered
inline constexpr int ElecAura = 9;       // a character's electric aura
inline constexpr int PlayerActive = 10;  // the local player's steered body
inline constexpr int Effects = 11;       // effect objects
inline constexpr int HammerActive = 12;  // the steered body's hammer
inline constexpr int HammerOther = 13;   // every other hammer
inline constexpr int PlayerIdle = 14;    // remote characters shown idle or blocked
inline constexpr int AuraParent = 15;
inline constexpr int Ground = 16;
inline constexpr int Zones = 17;
inline constexpr int Props = 18;
inline constexpr int Lit = 19;
inline constexpr int EditorItem = 20;
inline constexpr int Creatures = 21;
inline constexpr int RayOnly = 22;  // met by ray casts only

struct NamedLayer {
    std::string_view name;
    int number;
};

inline constexpr NamedLayer kNamed[] = {
    {"Default", Default},
    {"UI", UI},
    {"PlayerOther", PlayerOther},
    {"ElecAura", ElecAura},
    {"PlayerActive", PlayerActive},
    {"Effects", Effects},
    {"HammerActive", HammerActive},
    {"HammerOther", HammerOther},
    {"PlayerIdle", PlayerIdle},
    {"AuraParent", AuraParent},
    {"Ground", Ground},
    {"Zones", Zones},
    {"Props", Props},
    {"Lit", Lit},
    {"EditorItem", EditorItem},
    {"Creatures", Creatures},
    {"RayOnly", RayOnly},
};

}  // namespace hh::layers
