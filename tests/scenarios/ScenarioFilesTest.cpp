// Every example scenario runs, prints one line per dump with every field known, and prints the
// same lines on a second run; a few lines are checked for what they show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/ScenarioRunner.h"

namespace hh::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::vector<json> run(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto scenario = sim::parseScenario(text.str(), error);
    EXPECT_TRUE(scenario) << file << ": " << error;
    std::vector<json> lines;
    if (!scenario) return lines;
    bool ok = sim::runScenario(
        *scenario, HH_CONTENT_DIR, [&](const json& line) { lines.push_back(line); }, error);
    EXPECT_TRUE(ok) << file << ": " << error;
    return lines;
}

json field(const std::vector<json>& lines, int step, int player, const std::string& object,
           const std::string& name) {
    for (auto& l : lines)
        if (l["step"] == step && l["player"] == player && l["object"] == object)
            return l["fields"][name];
    return json();
}

TEST(ScenarioFiles, EveryExampleRunsCompletelyAndTheSameTwice) {
    int files = 0;
    for (auto& entry : fs::directory_iterator(HH_SCENARIO_DIR)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        auto first = run(entry.path());
        ASSERT_FALSE(first.empty());
        for (auto& line : first) {
            EXPECT_FALSE(line.contains("refused")) << line.dump();
            for (auto& [name, value] : line["fields"].items()) {
                if (name == "nothing") continue;  // asked for on purpose: unknown names read null
                EXPECT_FALSE(value.is_null()) << name << " in " << line.dump();
            }
        }
        EXPECT_EQ(run(entry.path()), first);
    }
    EXPECT_GE(files, 5);
}

TEST(ScenarioFiles, TheExamplesShowWhatTheyAreAbout) {
    fs::path dir = HH_SCENARIO_DIR;
    auto walk = run(dir / "walk_and_stop.json");
    EXPECT_EQ(field(walk, 41, 0, "active", "velocity"), json::array({0.0, 0.0}));
    EXPECT_TRUE(field(walk, 60, 0, "/GameManager", "nothing").is_null());
    auto remote = field(walk, 60, 1, "remote:0:main", "position");
    auto own = field(walk, 41, 0, "active", "position");
    EXPECT_NEAR(remote[0].get<double>(), own[0].get<double>(), 0.05);

    auto jumps = run(dir / "jumps_ordinary.json");
    EXPECT_EQ(field(jumps, 1, 0, "active", "jumpCount"), 1);
    EXPECT_EQ(field(jumps, 8, 0, "active", "jumpCount"), 0);
    EXPECT_EQ(field(jumps, 13, 0, "active", "jumpPressed"), false);

    auto clone = run(dir / "clone_open_close.json");
    EXPECT_EQ(field(clone, 1, 0, "clone", "Is_Actived"), true);
    EXPECT_EQ(field(clone, 1, 0, "main", "Is_Actived"), false);
    EXPECT_EQ(field(clone, 41, 0, "clone", "active"), false);
    EXPECT_EQ(field(clone, 60, 1, "remote:0:clone", "active"), false);

    // The other player's copy faces where its owner walked, hammer zone included: a swing to
    // the left leaves the player standing on the right where it was.
    auto facing = run(dir / "remote_facing.json");
    EXPECT_LT(field(facing, 29, 1, "remote:0:main", "scale")[0].get<double>(), 0);
    EXPECT_EQ(field(facing, 29, 1, "remote:0:main", "FaceDirection"), true);
    EXPECT_NEAR(field(facing, 70, 1, "main", "position")[0].get<double>(), 2.0, 0.05);

    // Keys do only what the shown buttons allow: no switch while the clone is closed.
    auto keys = run(dir / "keys_follow_buttons.json");
    EXPECT_EQ(field(keys, 3, 0, "main", "Is_Actived"), true);
    EXPECT_EQ(field(keys, 19, 0, "main", "myspeedx"), 6.0);
    EXPECT_EQ(field(keys, 29, 0, "clone", "Is_Actived"), true);
    EXPECT_EQ(field(keys, 33, 0, "main", "Is_Actived"), true);

    // Esc opens the level's menu and closes it again.
    auto menu = run(dir / "level_menu_key.json");
    EXPECT_EQ(field(menu, 3, 0, "/Canvas/Menu", "active"), true);
    EXPECT_EQ(field(menu, 7, 0, "/Canvas/Menu", "active"), false);

    // The hammer key as the hammer button: a long hold only charges, the next tap swings it.
    auto hammer = run(dir / "hammer_key_hold_then_tap.json");
    EXPECT_EQ(field(hammer, 30, 0, "active", "Hammer_Start_Hold"), true);
    EXPECT_EQ(field(hammer, 62, 0, "active", "Hammer_Pressed"), false);
    EXPECT_EQ(field(hammer, 62, 0, "active", "Hammerpower"), 15);
    EXPECT_EQ(field(hammer, 74, 0, "active", "Hammer_Pressed"), true);
    EXPECT_EQ(field(hammer, 90, 0, "active", "Hammerpower"), 10);
}

}  // namespace
}  // namespace hh::test
