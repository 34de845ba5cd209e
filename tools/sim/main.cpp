// hookhammer-sim SCENARIO.json: runs a scenario headless against an in-process room server
// and prints one JSON line per dump.
#include <fstream>
#include <iostream>
#include <sstream>

#include "ScenarioRunner.h"

#ifndef HH_DEFAULT_CONTENT_DIR
#define HH_DEFAULT_CONTENT_DIR "content"
#endif

namespace {

void printUsage() {
    std::cout << "usage: hookhammer-sim [--content DIR] SCENARIO.json\n"
                 "Runs the scenario headless and deterministically; prints one JSON line per "
                 "dump.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path content = HH_DEFAULT_CONTENT_DIR;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        }
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (file.empty()) {
            file = arg;
        } else {
            std::cerr << "hookhammer-sim: unexpected argument " << arg << "\n";
            return 2;
        }
    }
    if (file.empty()) {
        printUsage();
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "hookhammer-sim: cannot read " << file << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto scenario = hh::sim::parseScenario(text.str(), error);
    if (!scenario) {
        std::cerr << "hookhammer-sim: " << file << ": " << error << "\n";
        return 2;
    }
    bool ok = hh::sim::runScenario(
        *scenario, content, [](const nlohmann::json& line) { std::cout << line.dump() << "\n"; },
        error);
    std::cout.flush();
    if (!ok) {
        std::cerr << "hookhammer-sim: " << error << "\n";
        return 1;
    }
    return 0;
}
