#include "ScenarioRunner.h"

#include "SimSession.h"

namespace hh::sim {

bool runScenario(const Scenario& scenario, const std::filesystem::path& contentDir,
                 const std::function<void(const nlohmann::json&)>& emit, std::string& error,
                 const std::function<void(SimSession&)>& atEnd) {
    SimSession session(scenario, contentDir);
    if (!session.start(error)) return false;

    size_t nextInput = 0, nextDump = 0;
    std::vector<nlohmann::json> notes;
    auto dumpsOf = [&](int step) {
        for (; nextDump < scenario.dumps.size() && scenario.dumps[nextDump].step <= step;
             ++nextDump)
            emit(session.dump(scenario.dumps[nextDump]));
    };
    dumpsOf(0);
    for (int step = 1; step <= scenario.steps; ++step) {
        // Inputs of step 0 go in with those of step 1: both come before the first step.
        for (; nextInput < scenario.inputs.size() && scenario.inputs[nextInput].step <= step;
             ++nextInput)
            session.apply(scenario.inputs[nextInput], notes);
        for (auto& note : notes) emit(note);
        notes.clear();
        session.step();
        dumpsOf(step);
    }
    if (atEnd) atEnd(session);
    return true;
}

}  // namespace hh::sim
