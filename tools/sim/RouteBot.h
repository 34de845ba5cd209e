#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hh::sim {

// Plays a level by its route (written by the level generator next to the level): every player
// walks right, jumps where the route says (twice for a double jump), presses a key where it
// says, waits for the others where it says, and jumps when it stands stuck against something.
// The keys it presses go in as a player's would and are recorded by the game's recorder.
struct RouteRun {
    bool everyoneArrived = false;
    int steps = 0;
    std::vector<std::filesystem::path> recordings;
};

// Writes one recording per player to `prefix`.pN.json. False with `error` when the level could
// not be played at all; a run that ends without everyone at the finish still saves.
bool playRoute(const nlohmann::json& route, const std::filesystem::path& contentDir,
               const std::filesystem::path& prefix, int stepLimit, RouteRun& result,
               std::string& error, const std::function<void(const std::string&)>& trace = {});

}  // namespace hh::sim
