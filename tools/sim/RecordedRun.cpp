/*
 * Runs a session while one InputRecorder per player watches that player's World. start has to
 * succeed before step or save, because it fills recorders_, which both index by player number.
 */
#include "RecordedRun.h"

#include "platform/core/World.h"

namespace hh::sim {

RecordedRun::RecordedRun(const Scenario& scenario, std::filesystem::path contentDir,
                         std::filesystem::path prefix)
    : session_(scenario, std::move(contentDir)), prefix_(std::move(prefix)), seed_(scenario.seed) {}

std::filesystem::path RecordedRun::fileOf(int player) const {
    std::filesystem::path file = prefix_;
    // Appends to the path's text without a separator: prefix "out/run" and player 1 give
    // "out/run.p1.json".
    file += ".p" + std::to_string(player) + ".json";
    return file;
}

bool RecordedRun::start(std::string& error) {
    if (!session_.start(error)) return false;
    for (int p = 0; p < session_.playerCount(); ++p) {
        recorders_.push_back(std::make_unique<InputRecorder>(fileOf(p), seed_));
        World& w = session_.world(p);
        // Shows the recorder the starting state as a frame in which no fixed step ran, so that
        // recording() can be tested before the first real step.
        recorders_.back()->afterFrame(w, w.time().fixedStepCount());
        if (!recorders_.back()->recording()) {
            error = "player " + std::to_string(p) + "'s character is not in the level";
            return false;
        }
    }
    return true;
}

void RecordedRun::apply(const ScenarioInput& input, std::vector<nlohmann::json>& notes) {
    session_.apply(input, notes);
}

void RecordedRun::step() {
    // The counts must be taken before the session advances: afterFrame is given the count at the
    // frame's start, which can no longer be read from the World afterwards.
    std::vector<long> before;
    for (int p = 0; p < session_.playerCount(); ++p)
        before.push_back(session_.world(p).time().fixedStepCount());
    session_.step();
    for (int p = 0; p < session_.playerCount(); ++p)
        recorders_[static_cast<size_t>(p)]->afterFrame(session_.world(p),
                                                       before[static_cast<size_t>(p)]);
}

std::vector<std::filesystem::path> RecordedRun::save(std::string& error) {
    std::vector<std::filesystem::path> files;
    for (int p = 0; p < session_.playerCount(); ++p) {
        // On a failure the files of earlier players are already written, though the returned list
        // is empty.
        if (!recorders_[static_cast<size_t>(p)]->save(error)) return {};
        files.push_back(fileOf(p));
    }
    return files;
}

}  // namespace hh::sim
