#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Scenario.h"
#include "SimSession.h"
#include "app/game/InputRecorder.h"

namespace hh::sim {

// A live run with the game's recorder watching every player's World, as each player's game
// does with --record: what goes in through `apply` comes out as one recording per player.
class RecordedRun {
  public:
    // Recording p goes to `prefix` + ".p" + p + ".json".
    RecordedRun(const Scenario& scenario, std::filesystem::path contentDir,
                std::filesystem::path prefix);

    bool start(std::string& error);
    void apply(const ScenarioInput& input, std::vector<nlohmann::json>& notes);
    void step();
    // Writes every player's recording; returns the files, empty with `error` on failure.
    std::vector<std::filesystem::path> save(std::string& error);

    SimSession& session() { return session_; }
    std::filesystem::path fileOf(int player) const;

  private:
    SimSession session_;
    std::filesystem::path prefix_;
    uint64_t seed_;
    std::vector<std::unique_ptr<InputRecorder>> recorders_;
};

}  // namespace hh::sim
