/*
 * Reads level progress from the preferences, rejecting unusable values, and orders players by
 * time.
 */
#include "LevelProgress.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/core/Preferences.h"
#include "platform/core/TextFormat.h"

namespace hh {
namespace progress {

std::optional<Vec3> readVector(const Preferences& prefs, const std::string& key) {
    if (!prefs.hasKey(key)) return std::nullopt;
    auto v = parseVectorText(prefs.getString(key));
    // Text that parses can still hold an infinity or NaN, which would spoil any position or clock
    // computed from it.
    if (!v || !std::isfinite(v->x) || !std::isfinite(v->y) || !std::isfinite(v->z))
        return std::nullopt;
    return v;
}

bool hasResumableSave(const Preferences& prefs, const std::string& scene) {
    return readVector(prefs, saveKey(scene)) && readVector(prefs, timeKey(scene));
}

std::optional<int> readBestTime(Preferences& prefs, const std::string& scene) {
    if (!prefs.hasKey(scene)) return std::nullopt;
    int best = prefs.getInt(scene);
    // 19 is deleted and reported as no time; 20 is kept.
    if (best < kShortestBelievableTime) {
        prefs.deleteKey(scene);
        return std::nullopt;
    }
    return best;
}

BestTimeText bestTimeText(int seconds) {
    // For 3725: 3725 / 3600 is 1, the remaining 125 / 60 is 2, and 3725 % 60 is 5, without zero
    // padding.
    return {std::to_string(seconds / 3600) + ":", std::to_string(seconds % 3600 / 60) + ":",
            std::to_string(seconds % 60)};
}

}  // namespace progress

std::vector<size_t> rankByBestTime(const std::vector<int>& times) {
    std::vector<size_t> order(times.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Times {50, 30, 50} give {1, 0, 2}.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return times[a] < times[b]; });
    return order;
}

}  // namespace hh
