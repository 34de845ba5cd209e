// The recorded two-player run of every shipped level, replayed through the game, still takes
// both players over the finish line. A level changed on purpose gets its run recorded again:
// hookhammer-sim --bot tests/levels/routes/NAME.route.json --record-to tests/levels/runs/NAME
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "sim/Replay.h"
#include "test/ReadJson.h"

namespace hh::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Every level the generator writes has a route; its short name names the run's files.
std::vector<std::string> shippedLevels() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(fs::path(HH_RUNS_DIR) / ".." / "routes"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class LevelRun : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelRun, BothPlayersReachTheFinish) {
    const std::string& level = GetParam();
    json route = readJson(fs::path(HH_RUNS_DIR) / ".." / "routes" / (level + ".route.json"));
    ASSERT_TRUE(route.is_object());
    std::vector<json> recordings;
    for (int p = 0; p < route.value("players", 2); ++p) {
        fs::path file = fs::path(HH_RUNS_DIR) / (level + ".p" + std::to_string(p) + ".json");
        ASSERT_TRUE(fs::exists(file)) << "no recorded run: " << file;
        recordings.push_back(readJson(file));
        EXPECT_EQ(recordings.back()["scene"], route["level"]) << file;
    }
    std::string error;
    std::vector<json> final;
    ASSERT_TRUE(sim::replayToEnd(recordings, HH_CONTENT_DIR, final, error)) << error;
    ASSERT_EQ(final.size(), recordings.size());
    for (auto& line : final) {
        EXPECT_EQ(line["scene"], route["level"]);
        EXPECT_EQ(line["arrived"], true) << line.dump();
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRun, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace hh::test
