#include "ScenarioRunner.h"

#include "SimSession.h"
#include "platform/core/World.h"

namespace hh::sim {

// Frames a slow-motion run may take per recorded step (slow motion runs a step every 4th frame).
constexpr int kFramesPerStepLimit = 5;

void runByFixedSteps(SimSession& session, const Scenario& scenario,
                     const std::function<void(const nlohmann::json&)>& emit,
                     const std::function<void(int frame)>& afterFrame) {
    std::vector<long> base;
    std::vector<size_t> next(static_cast<size_t>(session.playerCount()), 0);
    for (int p = 0; p < session.playerCount(); ++p)
        base.push_back(session.world(p).time().fixedStepCount());
    std::vector<nlohmann::json> notes;
    auto stepOf = [&](int p) {
        return session.world(p).time().fixedStepCount() - base[static_cast<size_t>(p)];
    };
    for (long frame = 0; frame < static_cast<long>(scenario.steps) * kFramesPerStepLimit; ++frame) {
        bool done = true;
        for (int p = 0; p < session.playerCount(); ++p) done = done && stepOf(p) >= scenario.steps;
        if (done) break;
        // An input recorded in a frame whose first step was N goes in before step N runs;
        // each player reads the list with a cursor of its own.
        for (int p = 0; p < session.playerCount(); ++p) {
            long upcoming = stepOf(p) + 1;
            size_t& i = next[static_cast<size_t>(p)];
            for (; i < scenario.inputs.size(); ++i) {
                const ScenarioInput& in = scenario.inputs[i];
                if (in.player != p) continue;
                if (in.step > upcoming) break;
                session.apply(in, notes);
            }
        }
        for (auto& note : notes) emit(note);
        notes.clear();
        session.step();
        if (afterFrame) afterFrame(static_cast<int>(frame) + 1);
    }
}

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
    if (scenario.fixedStepInputs) {
        runByFixedSteps(session, scenario, emit);
        if (atEnd) atEnd(session);
        return true;
    }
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
