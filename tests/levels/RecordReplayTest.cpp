// What a player does in a level, written down by the game's recorder, replays to the same end;
// recordings that do not belong together are refused.
#include <gtest/gtest.h>

#include <filesystem>

#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "sim/RecordedRun.h"
#include "sim/Replay.h"
#include "sim/ScenarioRunner.h"
#include "test/ReadJson.h"

namespace hh::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Plays short scenarios live with a recorder on, reads the recordings back and runs them through
// the replayer, then compares the two outcomes. playAndRecord yields one recording and one end
// position per player, in player order; replay turns those recordings into final states, which the
// tests match up by the same index. The recordings are parsed into memory before playAndRecord
// returns, so the tests can delete the folder at once. The refusal test uses neither helper and
// passes hand-built recordings straight to scenarioFromRecordings.
std::vector<json> replay(const std::vector<json>& recordings) {
    std::vector<json> final;
    std::string error;
    // An ASSERT cannot be used in a function that returns a value, so a failed replay is noted and
    // the vector is returned anyway; callers check its size before indexing.
    EXPECT_TRUE(sim::replayToEnd(recordings, HH_CONTENT_DIR, final, error)) << error;
    return final;
}

// Index p means the same player in both vectors. A scenario that does not parse leaves them empty,
// which the callers' size checks catch.
struct Played {
    std::vector<json> recordings;  // one per player
    std::vector<Vec2> ends;        // each player's main body when the live run ended
    int steps = 0;
};

// Plays a scenario live with the game's recorder watching every player's World.
Played playAndRecord(const std::string& scenarioText, const fs::path& folder) {
    std::string error;
    auto scenario = sim::parseScenario(scenarioText, error);
    EXPECT_TRUE(scenario) << error;
    Played played;
    if (!scenario) return played;
    sim::RecordedRun run(*scenario, HH_CONTENT_DIR, folder / "run");
    EXPECT_TRUE(run.start(error)) << error;
    std::vector<json> notes;
    size_t next = 0;
    for (int step = 1; step <= scenario->steps; ++step) {
        // The index only moves forward, so inputs must be listed in ascending step order. Those of
        // one step are all applied before it runs: an input of step 3 goes in just ahead of the
        // third run.step().
        for (; next < scenario->inputs.size() && scenario->inputs[next].step <= step; ++next)
            run.apply(scenario->inputs[next], notes);
        run.step();
    }
    EXPECT_TRUE(notes.empty());
    auto files = run.save(error);
    EXPECT_EQ(files.size(), static_cast<size_t>(run.session().playerCount())) << error;
    for (int p = 0; p < run.session().playerCount(); ++p) {
        played.recordings.push_back(readJson(run.fileOf(p)));
        PlayerController* main = run.session().character(p, p, true);
        // A player without a main body gets a default position, so the test fails on the
        // comparison instead of crashing here.
        Vec3 at = main ? main->gameObject().transform().position() : Vec3{};
        played.ends.push_back({at.x, at.y});
    }
    played.steps = scenario->steps;
    return played;
}

TEST(RecordReplay, WhatWasRecordedReplaysToTheSameEnd) {
    fs::path folder = fs::temp_directory_path() / ("hh-record-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Walking into the other player, a jump, a hammer swing and a hook throw with the mouse.
    const char* scenario = R"({"scene": "Playground", "players": 2, "steps": 240, "seed": 7,
        "inputs": [
          {"step": 3, "player": 0, "key": "Right", "phase": "down"},
          {"step": 40, "player": 0, "key": "Space", "phase": "down"},
          {"step": 41, "player": 0, "key": "Space", "phase": "up"},
          {"step": 90, "player": 0, "key": "Right", "phase": "up"},
          {"step": 95, "player": 0, "key": "J", "phase": "down"},
          {"step": 97, "player": 0, "key": "J", "phase": "up"},
          {"step": 120, "player": 0, "touch": {"finger": 0, "phase": "began", "x": 1600, "y": 800}},
          {"step": 126, "player": 0, "touch": {"finger": 0, "phase": "moved", "x": 1700, "y": 900}},
          {"step": 132, "player": 0, "touch": {"finger": 0, "phase": "ended", "x": 1700, "y": 900}},
          {"step": 150, "player": 1, "key": "Left", "phase": "down"},
          {"step": 200, "player": 1, "key": "Left", "phase": "up"}]})";
    Played played = playAndRecord(scenario, folder);
    // Removed before the first ASSERT, which would leave the test early and the folder behind.
    fs::remove_all(folder);
    ASSERT_EQ(played.recordings.size(), 2u);
    const json& r = played.recordings[0];
    // A recording that could not be read is a discarded value, and looking up keys in it is not
    // valid.
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["scene"], "Playground");
    EXPECT_EQ(r["seed"], 7);
    EXPECT_EQ(r["steps"], 240);
    // Each World records its own player's input only; a key press has its release.
    ASSERT_EQ(r["inputs"].size(), 9u);
    // The entry carries no "player" field, and the comparison is exact, so an extra field would
    // fail it.
    EXPECT_EQ(r["inputs"][0], json({{"step", 3}, {"key", "Right"}, {"phase", "down"}}));
    EXPECT_EQ(r["inputs"][8]["touch"]["phase"], "ended");
    EXPECT_EQ(r["inputs"][8]["step"], 132);
    EXPECT_EQ(played.recordings[1]["inputs"],
              json::array({{{"step", 150}, {"key", "Left"}, {"phase", "down"}},
                           {{"step", 200}, {"key", "Left"}, {"phase", "up"}}}));

    auto final = replay(played.recordings);
    ASSERT_EQ(final.size(), 2u);
    // If nobody moved, the position checks below would pass without proving anything.
    EXPECT_GT(played.ends[0].x, 3.0f);  // it did walk
    for (size_t p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        // The replay runs on past the 240 recorded steps by the tail, yet must end within 0.05 of
        // the live position. That works only if the bodies are at rest by step 240; the last input
        // is at step 200.
        EXPECT_EQ(final[p]["final"], played.steps + sim::kReplayTailSteps);
        auto at = final[p]["main"]["position"];
        EXPECT_NEAR(at[0].get<float>(), played.ends[p].x, 0.05);
        EXPECT_NEAR(at[1].get<float>(), played.ends[p].y, 0.05);
        EXPECT_EQ(final[p]["arrived"], false);
    }
}

TEST(RecordReplay, ATapOnAnOnScreenButtonReplays) {
    fs::path folder = fs::temp_directory_path() / ("hh-record-tap-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The clone button ("分身") at the bottom left: the clone comes out.
    const char* scenario = R"({"scene": "Playground", "players": 1, "steps": 60, "seed": 3,
        "inputs": [
          {"step": 10, "player": 0, "touch": {"finger": 1, "phase": "began", "x": 270, "y": 430}},
          {"step": 11, "player": 0, "touch": {"finger": 1, "phase": "ended", "x": 270, "y": 430}}]})";
    Played played = playAndRecord(scenario, folder);
    fs::remove_all(folder);
    ASSERT_EQ(played.recordings.size(), 1u);
    EXPECT_EQ(played.recordings[0]["inputs"].size(), 2u);
    auto final = replay(played.recordings);
    ASSERT_EQ(final.size(), 1u);
    EXPECT_EQ(final[0]["clone"]["active"], true) << final[0].dump();
}

TEST(RecordReplay, RecordingsThatDoNotBelongTogetherAreRefused) {
    json ok = {{"recording", 1}, {"scene", "Playground"}, {"steps", 10}, {"inputs", json::array()}};
    json other = ok;
    other["scene"] = "HookLab";
    json late = ok;
    // Step 11 is one past the recording's 10 steps.
    late["inputs"] = json::array({{{"step", 11}, {"key", "Right"}}});
    json badKey = ok;
    badKey["inputs"] = json::array({{{"step", 2}, {"key", "Right"}, {"phase", "sideways"}}});
    struct Case {
        const char* what;
        std::vector<json> recordings;
        const char* error;
    } cases[] = {
        {"none", {}, "no recording"},
        {"not a recording", {json::object({{"scene", "Playground"}})}, "not an input recording"},
        {"two levels", {ok, other}, "is of level HookLab"},
        {"an input after the end", {late}, "\"step\""},
        {"a bad phase", {badKey}, "phase"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(sim::scenarioFromRecordings(c.recordings, error));
        // Matching part of the message shows that each case is refused for its own reason and not
        // for some other flaw.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hh::test
