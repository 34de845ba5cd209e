/*
 * Converts anchors to and from their names by position in one table.
 */
#include "TextAnchor.h"

#include <array>

namespace hh {
namespace {
// The order must match the TextAnchor enumerators, since indices are cast both ways: LowerLeft is
// 6 in both.
constexpr std::array<std::string_view, 9> kNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
}

TextAnchor textAnchorFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<TextAnchor>(i);
    return TextAnchor::MiddleCenter;
}

std::string_view textAnchorName(TextAnchor a) {
    return kNames[static_cast<size_t>(a)];
}

}  // namespace hh
