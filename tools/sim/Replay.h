#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scenario.h"

namespace hh::sim {

class SimSession;

// Steps run after the last recorded step, so a finish crossed at the very end still counts.
constexpr int kReplayTailSteps = 100;

// One scenario from the recordings of one run, one player per recording in the given order.
// They must be recordings of one level; the first one's seed is the run's.
std::optional<Scenario> scenarioFromRecordings(const std::vector<nlohmann::json>& recordings,
                                               std::string& error);

// Replays the recordings of one run to their end and hands back `finalState`; false with
// `error` when they do not belong together or the run could not start.
bool replayToEnd(const std::vector<nlohmann::json>& recordings,
                 const std::filesystem::path& contentDir, std::vector<nlohmann::json>& final,
                 std::string& error);

// One line per player: where its two bodies ended, their state and whether the main body
// crossed the finish line ("arrived").
std::vector<nlohmann::json> finalState(SimSession& session);

}  // namespace hh::sim
