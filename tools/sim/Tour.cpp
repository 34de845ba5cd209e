/*
 * Plays a scenario while timing it and drawing the first player's World offscreen. tourReplay
 * starts a SimSession, sets up player 0's assets and screen, then hands control to
 * runByFixedSteps, whose per-frame callback sums frame times and decides when to draw or save a
 * picture. Sums stay in locals while worst cases go straight into the caller's TourFigures; the
 * means follow after the run, and toJson shapes the result for printing.
 */
#include "Tour.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Replay.h"
#include "ScenarioRunner.h"
#include "SimSession.h"
#include "character/model/PlayerController.h"
#include "platform/core/World.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/ui/UiDrawList.h"

namespace hh::sim {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kDrawEvery = 25;  // frames between two timed draws

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point began) {
    return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

}  // namespace

bool tourReplay(const Scenario& scenario, const std::filesystem::path& contentDir,
                const std::filesystem::path& generatedDir, const std::filesystem::path& outDir,
                const std::string& name, TourFigures& figures, std::string& error) {
    SimSession session(scenario, contentDir);
    if (!session.start(error)) return false;
    // start() builds the Worlds, so player 0's can only be fetched after it succeeds.
    World& w = session.world(0);
    w.service<RenderAssets>().loadFolder(generatedDir / "art");
    w.service<Screen>().setSize(kWidth, kHeight);
    auto target = OffscreenTarget::create(kWidth, kHeight, w.service<RenderAssets>().fontFile(),
                                          w.log(), &error);
    if (!target) return false;
    std::filesystem::create_directories(outDir);

    double stepSum = 0, drawSum = 0;
    int frames = 0, draws = 0;
    bool middleTaken = false, finishTaken = false;
    // Times list building and rendering together. The PNG is written after this returns, so saving
    // never counts as drawing time.
    auto draw = [&] {
        DrawList list;
        list.screen = w.service<Screen>().size();
        auto began = Clock::now();
        appendWorldDrawList(w, list);
        appendUiDrawList(w, list);
        target->draw(list);
        double ms = msSince(began);
        drawSum += ms;
        figures.drawWorstMs = std::max(figures.drawWorstMs, ms);
        ++draws;
    };
    auto picture = [&](const char* what) {
        draw();
        std::filesystem::path file = outDir / (name + "-" + what + ".png");
        if (target->savePng(file, &error)) figures.pictures.push_back(file);
    };
    // Asks the player's own World about its main body; a missing character counts as not arrived.
    auto arrived = [&](int p) {
        PlayerController* main = session.character(p, p, true);
        return main && main->characterarrived;
    };
    picture("start");
    runByFixedSteps(
        session, scenario, [](const nlohmann::json&) {},
        [&](int frame) {
            for (int p = 0; p < session.playerCount(); ++p) {
                double ms = session.lastFrameSeconds(p) * 1000;
                stepSum += ms;
                figures.stepWorstMs = std::max(figures.stepWorstMs, ms);
            }
            ++frames;
            // The flags limit each picture to one. With 1000 steps the middle falls on the first
            // frame numbered 500 or more; an arrival seen on that same frame gets its picture a
            // frame later.
            if (!middleTaken && frame >= scenario.steps / 2) {
                middleTaken = true;
                picture("middle");
            } else if (!finishTaken && arrived(0)) {
                finishTaken = true;
                picture("finish");
            } else if (frame % kDrawEvery == 0) {
                draw();
            }
        });
    if (!finishTaken) picture("end");
    figures.steps = frames;
    // Every player adds one sample per frame, so 100 frames with 2 players divide by 200.
    figures.stepMeanMs = frames ? stepSum / (frames * session.playerCount()) : 0;
    figures.drawMeanMs = draws ? drawSum / draws : 0;
    figures.everyoneArrived = true;
    for (int p = 0; p < session.playerCount(); ++p)
        figures.everyoneArrived = figures.everyoneArrived && arrived(p);
    return true;
}

nlohmann::json toJson(const TourFigures& f) {
    nlohmann::json pictures = nlohmann::json::array();
    for (auto& p : f.pictures) pictures.push_back(p.string());
    // Keeps two decimals: 3.14159 becomes 314.159, then 314, then 3.14.
    auto round2 = [](double v) { return std::round(v * 100) / 100; };
    return {{"frames", f.steps},
            {"stepMeanMs", round2(f.stepMeanMs)},
            {"stepWorstMs", round2(f.stepWorstMs)},
            {"drawMeanMs", round2(f.drawMeanMs)},
            {"drawWorstMs", round2(f.drawWorstMs)},
            {"arrived", f.everyoneArrived},
            {"pictures", pictures}};
}

}  // namespace hh::sim
