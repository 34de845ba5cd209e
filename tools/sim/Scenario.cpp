/*
 * Turns scenario text into a checked Scenario, or into nothing plus one message about the first
 * problem found. The player and step counts are read first because they bound what follows:
 * readInput and the dump loop check their numbers against them through readInt. Absent optional
 * values keep the defaults of the structs. Inputs and dumps end up sorted by step, which the
 * runner relies on.
 */
#include "Scenario.h"

#include <algorithm>

namespace hh::sim {
namespace {

using nlohmann::json;

constexpr int kMaxPlayers = 8;
// At 20 ms a frame this is about 55 hours of play, and the number still fits an int when
// multiplied by the runner's frame limit of 5 per step.
constexpr int kMaxSteps = 10'000'000;

// An absent key succeeds and leaves `out` alone, so the caller's default stands. The range is
// compared in 64 bits before narrowing: 4294967297 is refused here, while a plain int conversion
// could turn it into 1. A fraction such as 3.0 is refused too.
bool readInt(const json& j, const char* key, int& out, int min, int max, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_number_integer() || it->get<int64_t>() < min || it->get<int64_t>() > max) {
        error = std::string("\"") + key + "\" must be an integer from " + std::to_string(min) +
                " to " + std::to_string(max);
        return false;
    }
    out = it->get<int>();
    return true;
}

// The first kind found decides, in the order call, touch, key, button, so an entry with both
// "call" and "key" is a call. With 2 players and 100 steps it accepts players 0 to 1 and steps 0
// to 100.
bool readInput(const json& j, int players, int steps, ScenarioInput& in, std::string& error) {
    if (!j.is_object()) return error = "every input must be an object", false;
    if (!readInt(j, "step", in.step, 0, steps, error)) return false;
    if (!readInt(j, "player", in.player, 0, players - 1, error)) return false;
    if (auto c = j.find("call"); c != j.end()) {
        if (!c->is_string()) return error = "\"call\" must name an operation", false;
        in.kind = ScenarioInput::Kind::Call;
        in.name = c->get<std::string>();
        return true;
    }
    if (auto t = j.find("touch"); t != j.end()) {
        if (!t->is_object()) return error = "\"touch\" must be an object", false;
        in.kind = ScenarioInput::Kind::Touch;
        if (!readInt(*t, "finger", in.finger, 0, 9, error)) return false;
        in.phase = t->value("phase", "began");
        if (!t->contains("x") || !t->contains("y") || !(*t)["x"].is_number() ||
            !(*t)["y"].is_number())
            return error = "a touch needs numeric \"x\" and \"y\"", false;
        in.x = (*t)["x"].get<float>();
        in.y = (*t)["y"].get<float>();
        // Checked here because SimSession::apply passes over a phase it has no branch for without
        // a refusal.
        static const char* kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};
        if (std::none_of(std::begin(kPhases), std::end(kPhases),
                         [&](const char* p) { return in.phase == p; }))
            return error = "unknown touch phase \"" + in.phase + "\"", false;
        return true;
    }
    for (auto [key, kind] : {std::pair{"key", ScenarioInput::Kind::Key},
                             std::pair{"button", ScenarioInput::Kind::Button}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_string()) return error = std::string("\"") + key + "\" must be a name", false;
        in.kind = kind;
        in.name = it->get<std::string>();
        // Without a phase the entry is a press only; the release has to be an input of its own.
        in.phase = j.value("phase", "down");
        if (in.phase != "down" && in.phase != "up")
            return error = std::string("a ") + key + " phase is \"down\" or \"up\"", false;
        return true;
    }
    error = "an input needs \"call\", \"touch\", \"key\" or \"button\"";
    return false;
}

}  // namespace

std::optional<Scenario> parseScenario(const std::string& text, std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the scenario is not a JSON object";
        return std::nullopt;
    }
    Scenario s;
    if (!j.contains("scene") || !j["scene"].is_string()) {
        error = "\"scene\" must name a level";
        return std::nullopt;
    }
    s.scene = j["scene"].get<std::string>();
    if (!readInt(j, "players", s.players, 1, kMaxPlayers, error)) return std::nullopt;
    if (!readInt(j, "steps", s.steps, 0, kMaxSteps, error)) return std::nullopt;
    // Read apart from readInt because a seed may use the full 64 bits. A negative one wraps: -1
    // becomes the largest uint64_t.
    if (auto it = j.find("seed"); it != j.end()) {
        if (!it->is_number_unsigned() && !it->is_number_integer()) {
            error = "\"seed\" must be an integer";
            return std::nullopt;
        }
        s.seed = it->get<uint64_t>();
    }
    if (auto it = j.find("board"); it != j.end()) {
        if (!it->is_object()) {
            error = "\"board\" must be an object of settings";
            return std::nullopt;
        }
        // Setting names are not checked here; SimSession logs a warning for those the board does
        // not know.
        s.board = *it;
    }
    if (auto it = j.find("inputs"); it != j.end()) {
        if (!it->is_array()) {
            error = "\"inputs\" must be an array";
            return std::nullopt;
        }
        for (auto& e : *it) {
            ScenarioInput in;
            if (!readInput(e, s.players, s.steps, in, error)) return std::nullopt;
            s.inputs.push_back(std::move(in));
        }
    }
    if (auto it = j.find("dumps"); it != j.end()) {
        if (!it->is_array()) {
            error = "\"dumps\" must be an array";
            return std::nullopt;
        }
        for (auto& e : *it) {
            ScenarioDump d;
            if (!e.is_object()) {
                error = "every dump must be an object";
                return std::nullopt;
            }
            if (!readInt(e, "step", d.step, 0, s.steps, error) ||
                !readInt(e, "player", d.player, 0, s.players - 1, error))
                return std::nullopt;
            d.object = e.value("object", "active");
            // Entries that are not strings are skipped, and a "fields" that is no array leaves the
            // list empty; neither fails the parse.
            if (auto f = e.find("fields"); f != e.end() && f->is_array())
                for (auto& name : *f)
                    if (name.is_string()) d.fields.push_back(name.get<std::string>());
            s.dumps.push_back(std::move(d));
        }
    }
    // Stable order by step keeps the file's order within a step.
    std::stable_sort(s.inputs.begin(), s.inputs.end(),
                     [](auto& a, auto& b) { return a.step < b.step; });
    // The runner's cursor only moves forward and stops at the first later step, so with dumps at
    // steps 5 and 2 left unsorted, the second would be printed after step 5.
    std::stable_sort(s.dumps.begin(), s.dumps.end(),
                     [](auto& a, auto& b) { return a.step < b.step; });
    return s;
}

}  // namespace hh::sim
