#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hh {

class Preferences;

// A level's progress in the stored preferences: the best time under the scene's name, the last
// checkpoint under name + "Save" and the clock there under name + "Time".
namespace progress {

// Times below this are not believed: no course of ours can be run that fast.
inline constexpr int kShortestBelievableTime = 20;
// The time a player without one is ranked by.
inline constexpr int kNoTime = 99999;

inline std::string saveKey(const std::string& scene) {
    return scene + "Save";
}
inline std::string timeKey(const std::string& scene) {
    return scene + "Time";
}

// The stored "x|y|z" under `key`; nothing when missing or not three finite numbers, so a damaged
// or foreign value is never applied.
std::optional<Vec3> readVector(const Preferences& prefs, const std::string& key);

// A saved checkpoint that can be resumed: a valid position and a valid clock.
bool hasResumableSave(const Preferences& prefs, const std::string& scene);

// The stored best time after discarding an unbelievable one (the key is deleted).
std::optional<int> readBestTime(Preferences& prefs, const std::string& scene);

// The best time as the clock shows it: "1:", "2:", "5" for 3725 s.
struct BestTimeText {
    std::string hour, minute, second;
};
BestTimeText bestTimeText(int seconds);

}  // namespace progress

// The ranking's order: indices into `times`, by ascending time; equal times keep list order.
std::vector<size_t> rankByBestTime(const std::vector<int>& times);

}  // namespace hh
