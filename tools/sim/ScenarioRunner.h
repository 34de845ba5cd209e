#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "Scenario.h"

namespace hh::sim {

class SimSession;

// Runs a scenario and hands every output line (one JSON object) to `emit`. Returns false with
// `error` set when the run could not start (unknown scene, no content, players never met).
// `atEnd` sees the session after the last step.
bool runScenario(const Scenario& scenario, const std::filesystem::path& contentDir,
                 const std::function<void(const nlohmann::json&)>& emit, std::string& error,
                 const std::function<void(SimSession&)>& atEnd = {});

// Runs recorded inputs by each player's own fixed-step count until every player has run
// `scenario.steps` of them; `afterFrame` sees the session after each frame (numbered from 1).
void runByFixedSteps(SimSession& session, const Scenario& scenario,
                     const std::function<void(const nlohmann::json&)>& emit,
                     const std::function<void(int frame)>& afterFrame = {});

}  // namespace hh::sim
