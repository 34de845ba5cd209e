/*
 * Keeps the latest status behind one mutex and gives readers a full copy, so a page can be
 * rendered without holding up the next publish.
 */
#include "StatusBoard.h"

#include <algorithm>
#include <array>

namespace hh::admin {

void StatusBoard::publish(ServerStatus own, std::vector<ServerStatus> others) {
    std::lock_guard lock(mutex_);
    view_.own = std::move(own);
    view_.others = std::move(others);
}

void StatusBoard::noteError(std::string line) {
    constexpr size_t kMaxLine = 300;
    // Cutting each line to 300 bytes, with 50 lines kept, bounds the stored log text at 15,000
    // bytes.
    if (line.size() > kMaxLine) line.resize(kMaxLine);
    std::lock_guard lock(mutex_);
    view_.recentErrors.push_back(std::move(line));
    while (view_.recentErrors.size() > kRecentErrors) view_.recentErrors.pop_front();
}

StatusBoard::View StatusBoard::view() const {
    std::lock_guard lock(mutex_);
    return view_;
}

bool looksLikeError(std::string_view line) {
    static constexpr std::array<std::string_view, 7> kWords = {
        "error", "failed", "cannot", "refused", "lost", "dropped", "timeout"};
    if (line.starts_with("stats:")) return false;  // the periodic counters, not a fault
    // Matching runs on a lowercase copy and by substring, so both "Connection LOST" and "3
    // timeouts" count as errors.
    std::string lower(line);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](std::string_view w) { return lower.find(w) != std::string::npos; });
}

}  // namespace hh::admin
