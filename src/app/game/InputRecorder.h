#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace hh {

class World;

// Writes down the local player's input in one level, frame by frame, as the scenario runner
// replays it: keys and touches (the mouse included) with the number of the fixed step they
// first act on, counted from the step after the player's main body came alive. Touches are
// stored in pixels of a 1920 × 1080 screen, so a recording replays at any window size.
class InputRecorder {
  public:
    InputRecorder(std::filesystem::path file, uint64_t seed);

    // After every frame; `stepsBefore` is the World's fixed-step count before that frame ran.
    void afterFrame(World& world, long stepsBefore);

    // Writes the file (replacing it only once the new one is complete). False with a reason.
    bool save(std::string& error) const;

    bool recording() const { return started_; }
    int inputCount() const { return static_cast<int>(inputs_.size()); }

  private:
    std::filesystem::path file_;
    uint64_t seed_;
    bool started_ = false, finished_ = false;
    std::string scene_;
    long firstStep_ = 0;  // the World's count at the level's step 0
    int lastStep_ = 0;
    nlohmann::json inputs_ = nlohmann::json::array();
};

}  // namespace hh
