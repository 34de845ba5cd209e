// hookhammer-sim SCENARIO.json: runs a scenario headless against an in-process room server
// and prints one JSON line per dump. hookhammer-sim --replay FILE...: replays the input
// recordings of one run (one player each) and prints every player's final state.
#include <fstream>
#include <iostream>
#include <sstream>

#include "Replay.h"
#include "RouteBot.h"
#include "ScenarioRunner.h"
#include "Tour.h"

#ifndef HH_DEFAULT_GENERATED_DIR
// Used only by --tour, which reads the art folder beneath it; no option overrides it. A relative
// path like this one depends on the working directory.
#define HH_DEFAULT_GENERATED_DIR "build/generated"
#endif
#ifndef HH_DEFAULT_CONTENT_DIR
#define HH_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

void printUsage() {
    std::cout << "usage: hookhammer-sim [--content DIR] SCENARIO.json\n"
                 "       hookhammer-sim [--content DIR] --replay RECORDING.json...\n"
                 "       hookhammer-sim [--content DIR] --bot ROUTE.json --record-to PREFIX "
                 "[--steps N]\n"
                 "       hookhammer-sim [--content DIR] --tour OUTDIR NAME --replay "
                 "RECORDING.json...\n"
                 "Runs the scenario headless and deterministically; prints one JSON line per "
                 "dump.\nWith --replay, the recordings of one run (hookhammer --record, one "
                 "player each, in order)\nare played together; one line per player shows its "
                 "final state.\nWith --bot, bots play the level along its route and their input is "
                 "recorded "
                 "to PREFIX.pN.json.\nWith --tour, the replay writes OUTDIR/NAME-start.png, "
                 "-middle.png and "
                 "-finish.png\n(1280 x 720, software renderer) and prints its step and draw "
                 "times.\n";
}

// Reports a failure itself, so callers just return 2. `text` is left untouched when the file can't
// be opened, and binary mode keeps the bytes free of newline conversion.
bool readFile(const std::string& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "hookhammer-sim: cannot read " << file << "\n";
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

// Exit codes: 0 for success, 1 when a run fails, 2 for bad usage or unusable input, 3 when a bot
// or tour run completes but not everyone arrived. A route given with --bot wins over the other
// modes, and --tour is looked at before the plain run.
int main(int argc, char** argv) {
    std::filesystem::path content = HH_DEFAULT_CONTENT_DIR;
    std::vector<std::string> files;
    bool replay = false;
    std::string bot, recordTo;
    int stepLimit = 30'000;
    bool verbose = false;
    std::string tourDir, tourName;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        }
        // The bounds test in each option that takes values keeps argv[++i] inside the array;
        // --tour needs two values and so tests i + 2.
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg == "--bot" && i + 1 < argc) {
            bot = argv[++i];
        } else if (arg == "--record-to" && i + 1 < argc) {
            recordTo = argv[++i];
        } else if (arg == "--steps" && i + 1 < argc) {
            // atoi gives 0 for text that isn't a number, which the range check under --bot then
            // refuses. Only --bot uses this limit.
            stepLimit = std::atoi(argv[++i]);
        } else if (arg == "--tour" && i + 2 < argc) {
            tourDir = argv[++i];
            tourName = argv[++i];
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--replay") {
            replay = true;
        } else if (files.empty() || replay) {
            // One file is accepted, or any number once --replay has been seen. So "--replay a.json
            // b.json" takes both, while "a.json b.json --replay" stops at b.json. The order is
            // kept, since recordings are matched to players by position.
            files.push_back(arg);
        } else {
            std::cerr << "hookhammer-sim: unexpected argument " << arg << "\n";
            return 2;
        }
    }
    std::string error;
    if (!bot.empty()) {
        std::string text;
        if (recordTo.empty() || stepLimit < 1 || stepLimit > 1'000'000) {
            printUsage();
            return 2;
        }
        if (!readFile(bot, text)) return 2;
        hh::sim::RouteRun run;
        // With exceptions turned off, malformed JSON becomes a discarded value instead of
        // throwing, and judging it is left to playRoute.
        if (!hh::sim::playRoute(nlohmann::json::parse(text, nullptr, false), content, recordTo,
                                stepLimit, run, error, [&](const std::string& line) {
                                    if (verbose) std::cerr << line << "\n";
                                })) {
            std::cerr << "hookhammer-sim: " << bot << ": " << error << "\n";
            return 1;
        }
        // Recordings are listed even when somebody missed the finish; only the exit code and the
        // last line tell the two outcomes apart.
        for (auto& file : run.recordings) std::cout << "recorded " << file.string() << "\n";
        std::cout << (run.everyoneArrived ? "everyone reached the finish"
                                          : "NOT everyone reached the finish")
                  << " after " << run.steps << " steps\n";
        return run.everyoneArrived ? 0 : 3;
    }
    if (files.empty()) {
        printUsage();
        return 2;
    }
    std::optional<hh::sim::Scenario> scenario;
    if (replay) {
        std::vector<nlohmann::json> recordings;
        for (auto& file : files) {
            std::string text;
            if (!readFile(file, text)) return 2;
            recordings.push_back(nlohmann::json::parse(text, nullptr, false));
        }
        scenario = hh::sim::scenarioFromRecordings(recordings, error);
    } else {
        std::string text;
        if (!readFile(files[0], text)) return 2;
        scenario = hh::sim::parseScenario(text, error);
    }
    // Both ways of building a scenario leave it empty on failure with the reason in `error`. A
    // replay has several files, so the message names the option rather than one of them.
    if (!scenario) {
        std::cerr << "hookhammer-sim: " << (replay ? "--replay" : files[0]) << ": " << error
                  << "\n";
        return 2;
    }
    if (!tourDir.empty()) {
        // A tour needs recordings to play, so a plain scenario file is refused here.
        if (!replay) {
            printUsage();
            return 2;
        }
        hh::sim::TourFigures figures;
        if (!hh::sim::tourReplay(*scenario, content, HH_DEFAULT_GENERATED_DIR, tourDir, tourName,
                                 figures, error)) {
            std::cerr << "hookhammer-sim: " << error << "\n";
            return 1;
        }
        std::cout << hh::sim::toJson(figures).dump() << "\n";
        return figures.everyoneArrived ? 0 : 3;
    }
    auto print = [](const nlohmann::json& line) { std::cout << line.dump() << "\n"; };
    // The last callback gets the session while it still exists, which is the only chance to read
    // the players' final state. A plain scenario prints just its dumps.
    bool ok = hh::sim::runScenario(*scenario, content, print, error, [&](hh::sim::SimSession& s) {
        if (replay)
            for (auto& line : hh::sim::finalState(s)) print(line);
    });
    // Flushed before the error is written, so lines printed ahead of a failure also appear ahead
    // of its message.
    std::cout.flush();
    if (!ok) {
        std::cerr << "hookhammer-sim: " << error << "\n";
        return 1;
    }
    return 0;
}
