// level_objects_bench [PLAYERS] [SECONDS]: a room of PLAYERS (default 20) in "ObjectsBench",
// which holds every object of the three object test levels (room objects and the watchdog,
// doors, windmill, teleports, floating crates, fires, lanterns, torches, rain, lasers, dogs,
// sea urchin, hedgehog, pests), on the in-memory network. The players walk to and fro so the
// objects have work. Prints the host's frame time (median, 95th percentile, max), every other
// player's median, and the bytes per second each client receives on average.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/Scenario.h"
#include "sim/SimSession.h"

namespace {

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    int players = argc > 1 ? std::atoi(argv[1]) : 20;
    int seconds = argc > 2 ? std::atoi(argv[2]) : 20;
    if (players < 1 || players > 20 || seconds < 1) {
        std::fprintf(stderr, "usage: level_objects_bench [PLAYERS 1..20] [SECONDS]\n");
        return 2;
    }
    std::string error;
    // A scenario starts up to eight players; the rest join the running room.
    int first = std::min(players, 8);
    auto scenario = hh::sim::parseScenario(
        R"({"scene": "ObjectsBench", "steps": 0, "players": )" + std::to_string(first) + "}",
        error);
    if (!scenario) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    hh::sim::SimSession session(*scenario, HH_CONTENT_DIR);
    std::printf("starting %d players...\n", players);
    if (!session.start(error)) {
        std::fprintf(stderr, "could not start: %s\n", error.c_str());
        return 1;
    }
    for (int p = first; p < players; ++p)
        if (!session.joinLatePlayer(error)) {
            std::fprintf(stderr, "player %d could not join: %s\n", p, error.c_str());
            return 1;
        }
    const int steps = seconds * 50;
    std::vector<double> host, others;
    uint64_t bytesBefore = session.bytesToClients();
    std::vector<nlohmann::json> notes;
    for (int s = 0; s < steps; ++s) {
        // Everyone walks right for two seconds, then left for two.
        if (s % 100 == 0)
            for (int p = 0; p < players; ++p) {
                hh::sim::ScenarioInput in;
                in.player = p;
                in.name = (s / 100) % 2 == 0 ? "right" : "left";
                session.apply(in, notes);
            }
        session.step();
        host.push_back(session.lastFrameSeconds(0) * 1000);
        for (int p = 1; p < players; ++p) others.push_back(session.lastFrameSeconds(p) * 1000);
        if (s % 250 == 0) std::printf("  %d/%d s\n", s / 50, seconds);
    }
    double bytes = static_cast<double>(session.bytesToClients() - bytesBefore);
    std::printf("players %d, %d s of play (%d steps of 20 ms)\n", players, seconds, steps);
    std::printf("host frame: median %.3f ms, p95 %.3f ms, max %.3f ms\n", percentile(host, 0.5),
                percentile(host, 0.95), percentile(host, 1.0));
    std::printf("other players' frame: median %.3f ms, p95 %.3f ms\n", percentile(others, 0.5),
                percentile(others, 0.95));
    std::printf("received per client: %.0f bytes/s\n", bytes / seconds / players);
    return 0;
}
