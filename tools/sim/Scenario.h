#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hh::sim {

// One timed input of a scenario, applied before the fixed step of its number.
struct ScenarioInput {
    enum class Kind { Call, Touch, Key, Button };
    int step = 0;
    int player = 0;
    Kind kind = Kind::Call;
    std::string name;   // call name, key name or button name
    std::string phase;  // touch: began/moved/stationary/ended/canceled; key, button: down/up
    int finger = 0;
    float x = 0, y = 0;
};

// One field dump, printed after the fixed step of its number.
struct ScenarioDump {
    int step = 0;
    int player = 0;
    std::string object;
    std::vector<std::string> fields;
};

struct Scenario {
    std::string scene;
    int players = 1;
    int steps = 0;
    uint64_t seed = 1;
    nlohmann::json board = nlohmann::json::object();
    std::vector<ScenarioInput> inputs;
    std::vector<ScenarioDump> dumps;
    // Recordings count each player's fixed steps, not frames: in slow motion a frame runs
    // fewer steps, so their inputs go in by the player's own step count and the run lasts
    // until every player has run `steps` of them.
    bool fixedStepInputs = false;
};

// Reads a scenario; on failure returns nothing and says why in `error`.
std::optional<Scenario> parseScenario(const std::string& text, std::string& error);

}  // namespace hh::sim
