#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace hh::editor {

// The control a panel row shows for one attribute slot.
enum class SlotControl { Field, Toggle, Rotate, Scale, Dropdown };

struct SlotRow {
    int slot;
    int labelKey;  // key into the label texts
    SlotControl control;
    std::vector<std::string_view> options;  // dropdown choices, in index order
};

struct KindInfo {
    std::string_view id;
    std::string_view name;  // as shown to the player
    int layer;
    std::vector<SlotRow> rows;  // in slot order
    // First row of the kind's move set, or -1.
    int moveSetAt = -1;
};

// Every kind the editor knows, layer 0 first, in id order.
std::span<const KindInfo> editorKinds();
const KindInfo* findKind(std::string_view id);

// Label texts of the attribute panel, keys 5000 to 5019; empty for an unknown key.
std::string_view slotLabel(int key);

// Rows of a move set: auto move, direction, cells, speed, auto rotate, rotation direction and
// rotation speed, relative to the set's first slot.
inline constexpr int kMoveSetLength = 7;
inline constexpr int kAutoMoveOffset = 0;
inline constexpr int kAutoRotateOffset = 4;

}  // namespace hh::editor
