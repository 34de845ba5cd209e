#include "EditorGrid.h"

#include <charconv>
#include <cmath>

namespace hh::editor {

void appendCellKey(std::string& out, int x, int y) {
    // Coordinates outside 0...999 do not fit three digits; they are written modulo 1000, which
    // no caller relies on (keys are only made for cells of the grid).
    auto digits = [&out](int v) {
        v = ((v % 1000) + 1000) % 1000;
        out.push_back(static_cast<char>('0' + v / 100));
        out.push_back(static_cast<char>('0' + v / 10 % 10));
        out.push_back(static_cast<char>('0' + v % 10));
    };
    digits(x);
    digits(y);
}

std::string cellKey(int x, int y) {
    std::string key;
    appendCellKey(key, x, y);
    return key;
}

std::optional<Cell> parseCellKey(std::string_view key) {
    if (key.size() != 6) return std::nullopt;
    // Read for every entry of a layer: the six digits in one go.
    unsigned d[6];
    bool digits = true;
    for (size_t i = 0; i < 6; ++i) {
        d[i] = static_cast<unsigned>(key[i] - '0');
        digits &= d[i] <= 9;
    }
    if (!digits) return std::nullopt;
    const int x = static_cast<int>(d[0] * 100 + d[1] * 10 + d[2]);
    const int y = static_cast<int>(d[3] * 100 + d[4] * 10 + d[5]);
    if (!isInGrid(x, y)) return std::nullopt;
    return Cell{x, y};
}

std::optional<Cell> cellOfPoint(float px, float py) {
    float fx = std::ceil(px / kCellSize) - 1;
    float fy = std::ceil(py / kCellSize) - 1;
    // Compared as floats first so that points far away cannot overflow the conversion.
    if (!(fx >= 0 && fx < kGridSize && fy >= 0 && fy < kGridSize)) return std::nullopt;
    return Cell{static_cast<int>(fx), static_cast<int>(fy)};
}

SlotValues filledSlots(int value) {
    SlotValues slots;
    slots.fill(value);
    return slots;
}

std::optional<int> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace hh::editor
