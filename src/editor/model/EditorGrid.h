#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hh::editor {

// Geometry shared by the editor's two layers.
inline constexpr int kLayerCount = 2;
inline constexpr int kGridSize = 400;
inline constexpr float kCellSize = 0.64f;
inline constexpr int kSlotCount = 15;
inline constexpr size_t kTemplateNameLength = 7;
inline constexpr size_t kKindIdLength = 3;

using SlotValues = std::array<int, kSlotCount>;

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

inline bool isInGrid(int x, int y) {
    return x >= 0 && x < kGridSize && y >= 0 && y < kGridSize;
}
inline bool isLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

// "xxxyyy", each coordinate as three digits with leading zeros.
std::string cellKey(int x, int y);
void appendCellKey(std::string& out, int x, int y);
// The cell of a six-digit key inside the grid, or none.
std::optional<Cell> parseCellKey(std::string_view key);

// World position of a cell's centre.
struct CellCentre {
    float x;
    float y;
};
inline CellCentre cellCentre(int x, int y) {
    return {x * kCellSize + kCellSize / 2, y * kCellSize + kCellSize / 2};
}
// The cell a world point falls in, or none when it lies outside the grid.
std::optional<Cell> cellOfPoint(float px, float py);

// The kind id a template or item name starts with (shorter names give what they have).
inline std::string_view kindOf(std::string_view name) {
    return name.substr(0, kKindIdLength);
}

SlotValues filledSlots(int value);

// A whole 32-bit decimal integer with an optional sign; none for anything else.
std::optional<int> parseInteger(std::string_view text);

}  // namespace hh::editor
