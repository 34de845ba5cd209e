#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scenario.h"

namespace hh::sim {

// A replay that looks and measures: pictures of the first player's screen at the start, in
// the middle and at the finish (software renderer, 1280 × 720), and the time one World's
// frame takes (its fixed step and the frame's logic, every World on this one thread) and the
// time the software renderer takes to draw a frame.
struct TourFigures {
    int steps = 0;
    double stepMeanMs = 0, stepWorstMs = 0;
    double drawMeanMs = 0, drawWorstMs = 0;
    std::vector<std::filesystem::path> pictures;
    bool everyoneArrived = false;
};

bool tourReplay(const Scenario& scenario, const std::filesystem::path& contentDir,
                const std::filesystem::path& generatedDir, const std::filesystem::path& outDir,
                const std::string& name, TourFigures& figures, std::string& error);

nlohmann::json toJson(const TourFigures& figures);

}  // namespace hh::sim
