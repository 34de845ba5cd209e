/*
 * Turns one recording per player back into a single scenario, runs it and reports how each player
 * ended. scenarioFromRecordings merges the recordings as JSON and passes the result through
 * parseScenario, so replays meet the same checks as written scenarios. replayToEnd runs it and
 * collects finalState from the session.
 */
#include "Replay.h"

#include "FieldAccess.h"
#include "ScenarioRunner.h"
#include "SimSession.h"
#include "character/model/PlayerController.h"
#include "platform/core/World.h"

namespace hh::sim {
namespace {

using nlohmann::json;

const std::vector<std::string> kFinalFields = {"position", "active", "My_Character",
                                               "characterarrived", "Out_Game"};

}  // namespace

std::optional<Scenario> scenarioFromRecordings(const std::vector<json>& recordings,
                                               std::string& error) {
    // The comma expression sets the error and then yields nullopt as the return value; the returns
    // below use the same form.
    if (recordings.empty()) return error = "no recording given", std::nullopt;
    json scenario = {{"players", recordings.size()}, {"inputs", json::array()}};
    int steps = 0;
    for (size_t p = 0; p < recordings.size(); ++p) {
        const json& r = recordings[p];
        // Messages count recordings from 1, while the player number written into the inputs counts
        // from 0.
        std::string which = "recording " + std::to_string(p + 1);
        if (!r.is_object() || r.value("recording", 0) != 1 || !r.contains("scene") ||
            !r["scene"].is_string() || !r.contains("inputs") || !r["inputs"].is_array())
            return error = which + " is not an input recording", std::nullopt;
        // The first recording supplies the scene and the seed, with 1 when it has no seed; later
        // ones must name the same scene.
        if (p == 0) {
            scenario["scene"] = r["scene"];
            scenario["seed"] = r.value("seed", json(1));
        } else if (r["scene"] != scenario["scene"]) {
            return error = which + " is of level " + r["scene"].get<std::string>() + ", not " +
                           scenario["scene"].get<std::string>(),
                   std::nullopt;
        }
        const json& last = r.value("steps", json(0));
        // Compared as 64-bit before the value is narrowed to int below. The tail is subtracted
        // from the limit so that the total with the tail stays within 10,000,000.
        if (!last.is_number_integer() || last.get<int64_t>() < 0 ||
            last.get<int64_t>() > 10'000'000 - kReplayTailSteps)
            return error = which + ": \"steps\" out of range", std::nullopt;
        steps = std::max(steps, last.get<int>());
        // Each input is copied, since the recordings are const and the copy gains a player number
        // before it is moved into the scenario.
        for (json input : r["inputs"]) {
            if (!input.is_object() || !input.contains("step") ||
                !input["step"].is_number_integer() ||
                input["step"].get<int64_t>() > last.get<int64_t>())
                return error = which + ": an input without a \"step\" within the recording",
                       std::nullopt;
            input["player"] = p;
            scenario["inputs"].push_back(std::move(input));
        }
    }
    // The longest recording sets the length: recordings of 300 and 500 steps run for 500 plus the
    // tail.
    scenario["steps"] = steps + kReplayTailSteps;
    // The scenario reader checks every input (steps in range, known kinds and phases).
    auto parsed = parseScenario(scenario.dump(), error);
    if (parsed) parsed->fixedStepInputs = true;
    return parsed;
}

bool replayToEnd(const std::vector<json>& recordings, const std::filesystem::path& contentDir,
                 std::vector<json>& final, std::string& error) {
    auto scenario = scenarioFromRecordings(recordings, error);
    if (!scenario) return false;
    // The notes of the run are discarded. The final state is read inside the callback, where the
    // session is at hand; if the recordings are refused, final stays as the caller passed it.
    return runScenario(
        *scenario, contentDir, [](const json&) {}, error,
        [&](SimSession& s) { final = finalState(s); });
}

std::vector<json> finalState(SimSession& session) {
    std::vector<json> lines;
    for (int p = 0; p < session.playerCount(); ++p) {
        json line = {{"final", session.stepsRun()},
                     {"player", p},
                     {"scene", session.world(p).scenes().activeName()}};
        bool arrived = false;
        for (bool main : {true, false}) {
            PlayerController* pc = session.character(p, p, main);
            // A character that is not there is written as null, so both keys are present in each
            // line.
            line[main ? "main" : "clone"] =
                pc ? readFields(pc->gameObject(), kFinalFields) : json();
            // Only the main character decides arrival; without one it stays false, whatever the
            // clone's fields say.
            if (main && pc) arrived = pc->characterarrived;
        }
        line["arrived"] = arrived;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace hh::sim
