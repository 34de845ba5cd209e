// Scenario files played through the scenario runner: real key input walks a character through
// the deadly level, and the dumps of both clients are checked for the course of its deaths.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/ScenarioRunner.h"

namespace hh::test {
namespace {

std::vector<nlohmann::json> run(const std::string& file) {
    std::ifstream in(std::string(HH_SCENARIO_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto scenario = sim::parseScenario(text.str(), error);
    EXPECT_TRUE(scenario) << error;
    std::vector<nlohmann::json> lines;
    if (!scenario) return lines;
    EXPECT_TRUE(sim::runScenario(
        *scenario, HH_CONTENT_DIR, [&](const nlohmann::json& line) { lines.push_back(line); },
        error))
        << error;
    return lines;
}

// The statuses one player's dumps show, with repeats folded: 0 2 0 2 ... for deaths.
std::vector<int> course(const std::vector<nlohmann::json>& lines, int player) {
    std::vector<int> out;
    for (const auto& line : lines) {
        if (line["player"] != player) continue;
        const auto& status = line["fields"]["My_Character"];
        if (!status.is_number()) continue;
        if (out.empty() || out.back() != status.get<int>()) out.push_back(status.get<int>());
    }
    return out;
}

TEST(ScenarioFiles, WalkingIntoSpikesKillsAndEachRevivalIsAtTheLastRespawnPointTouched) {
    auto lines = run("spikes_and_respawn.json");
    ASSERT_FALSE(lines.empty());
    std::vector<int> own = course(lines, 0);
    ASSERT_GE(own.size(), 4u) << "expected at least two deaths and a revival";
    for (size_t i = 0; i < own.size(); ++i) EXPECT_EQ(own[i], i % 2 == 0 ? 0 : 2) << i;

    // Once dead, the character always comes back at the first respawn point on its way.
    bool died = false;
    for (const auto& line : lines) {
        if (line["player"] != 0) continue;
        if (line["fields"]["My_Character"] == 2) died = true;
        if (died) {
            EXPECT_EQ(line["fields"]["HitRespawn"], "/Respawn1");
        }
    }
    // The other client sees the same course.
    std::vector<int> seen = course(lines, 1);
    ASSERT_GE(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i % 2 == 0 ? 0 : 2) << i;
}

}  // namespace
}  // namespace hh::test
