// Loading and saving the editor's two layer files, up to two full 400 x 400 layers: in the model
// alone (the command-line tool) and through the editor scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "SummaryReporter.h"
#include "editor/model/LevelFiles.h"
#include "editor/scene/Drawing.h"
#include "editor/scene/EditorContent.h"
#include "platform/core/World.h"

namespace hh::editor {
namespace {

constexpr int kFullLayer = kGridSize * kGridSize;

std::vector<std::string> palette() {
    std::vector<std::string> names;
    std::string error;
    if (!readPaletteTemplates(builtInContentRoot(), names, &error)) {
        std::fprintf(stderr, "editor_bench: %s\n", error.c_str());
        std::exit(1);
    }
    return names;
}

// `cells` items a layer, filled column by column from the origin. Layer 0 cycles through the
// zones (and holds the start, the end and five respawn points), layer 1 lays walls in runs of
// six of one template with an object between runs. Records are added in a scattered order, as
// editing leaves them, with a spread of values.
EditorLevel makeLevel(int cells) {
    EditorLevel level;
    for (const std::string& name : palette()) level.addTemplate(name);
    std::vector<std::string> zones, walls, objects;
    for (const std::string& name : level.templates()) {
        std::string_view kind = kindOf(name);
        if (kind[0] == '0' && !level.limits().isCounted(kind)) zones.push_back(name);
        if (kind == "100" || kind == "101" || kind == "102" || kind == "103") walls.push_back(name);
        if (kind[0] == '1' && kind > "103") objects.push_back(name);
    }
    std::vector<int> order(static_cast<size_t>(cells));
    std::iota(order.begin(), order.end(), 0);
    for (size_t i = 0; i < order.size(); ++i)  // a fixed scatter
        std::swap(order[i], order[(i * 7919 + 13) % order.size()]);
    for (int i : order) {
        const int x = i / kGridSize, y = i % kGridSize;
        std::string zone = zones[static_cast<size_t>(i) % zones.size()];
        if (i == 1) zone = "008Flag";
        if (i == 2) zone = "009Goal";
        if (i >= 3 && i < 8) zone = "010Save";
        level.create(0, x, y, zone);
        const std::string& item = i % 7 == 6 ? objects[static_cast<size_t>(i / 7) % objects.size()]
                                             : walls[static_cast<size_t>(i / 7) % walls.size()];
        level.create(1, x, y, item);
        for (int layer = 0; layer < kLayerCount; ++layer) {
            SlotValues& slots = level.record(layer, x, y)->datas;
            for (int s = 0; s < kSlotCount; ++s) slots[s] = (i * 31 + s * 7) % 23 - 3;
        }
    }
    return level;
}

std::filesystem::path freshFolder(const char* what) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("hh-editor-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

std::vector<std::string> templatesOf(const EditorLevel& level) {
    return level.templates();
}

// The tool's work: read both files into the model and write them back.
void BM_ModelLoadSave(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const auto folder = freshFolder("model");
    const EditorLevel source = makeLevel(cells);
    saveLevelFiles(source, folder);
    const std::vector<std::string> names = templatesOf(source);
    for (auto _ : state) {
        EditorLevel level;
        for (const std::string& name : names) level.addTemplate(name);
        auto loads = loadLevelFiles(level, folder);
        benchmark::DoNotOptimize(loads);
        if (!saveLevelFiles(level, folder)) state.SkipWithError("save failed");
    }
    state.counters["cells"] = 2.0 * cells;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ModelLoadSave)->Arg(2000)->Arg(16000)->Arg(kFullLayer)->Unit(benchmark::kMillisecond);

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The editor scene: starting it loads both files and draws the items in view, the save button
// writes them, and closing the World removes everything again. Counters split the wall time into
// the World with its content, the start with its first frames, the save and the close.
void BM_SceneLoadSave(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    const auto folder = freshFolder("scene");
    saveLevelFiles(makeLevel(cells), folder);
    double setUpMs = 0, startMs = 0, saveMs = 0, closeMs = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        WorldOptions options;
        options.name = "editor-bench";
        options.dataFolder = folder;
        options.preferencesFile = folder / "prefs.json";
        auto world = std::make_unique<World>(options);
        installEditorContent(*world, builtInContentRoot());
        setUpMs += millisecondsSince(begin);
        begin = std::chrono::steady_clock::now();
        world->scenes().load(kEditorSceneName);
        world->runFrames(2, 0.02);
        startMs += millisecondsSince(begin);
        Drawing* drawing = Drawing::instance(*world);
        if (!drawing || drawing->level().itemCount(1) != cells) {
            state.SkipWithError("the scene did not load the level");
            break;
        }
        begin = std::chrono::steady_clock::now();
        if (!drawing->Save()) state.SkipWithError("save failed");
        saveMs += millisecondsSince(begin);
        begin = std::chrono::steady_clock::now();
        world.reset();
        closeMs += millisecondsSince(begin);
    }
    const double runs =
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["cells"] = 2.0 * cells;
    state.counters["world_ms"] = setUpMs / runs;
    state.counters["start_ms"] = startMs / runs;
    state.counters["save_ms"] = saveMs / runs;
    state.counters["close_ms"] = closeMs / runs;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SceneLoadSave)
    ->Arg(2000)
    ->Arg(16000)
    ->Arg(kFullLayer)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace hh::editor

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--write-level") {
        const int cells = std::atoi(argv[3]);
        if (cells < 0 || cells > hh::editor::kFullLayer) return 2;
        std::filesystem::create_directories(argv[2]);
        return hh::editor::saveLevelFiles(hh::editor::makeLevel(cells), argv[2]) ? 0 : 1;
    }
    return hh::bench::runWithSummary("editor_bench", argc, argv);
}
