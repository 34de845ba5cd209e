// A receiver's cost of a room's editor level of N items: unpacking and checking what the room
// carries, building it into the World (play parts and the editor items that show it) with the
// first frames in which the items settle, and a frame of the World once it stands, its camera
// moving along the level and the items in view drawn.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "SummaryReporter.h"
#include "app/registry/GameComponents.h"
#include "editor/model/EditorLevel.h"
#include "editor/model/LengthPrefixedText.h"
#include "editor/scene/EditorContent.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "room/customlevel/LevelBuild.h"
#include "room/customlevel/LevelCheck.h"
#include "room/customlevel/LevelLook.h"
#include "room/customlevel/LevelPack.h"

namespace hh::customlevel {
namespace {

// `items` walls on layer 1 in runs of 3 to 18 cells of one template over 60 rows, with the
// start, the end and three respawn points on layer 0; every record holds a spread of values
// (moving walls among them), as an edited level does.
editor::EditorLevel makeLevel(int items) {
    editor::EditorLevel level;
    std::vector<std::string> names;
    editor::readPaletteTemplates(editor::builtInContentRoot(), names);
    for (const std::string& name : names) level.addTemplate(name);
    const char* walls[] = {"100Rock", "101Grab", "100Snow", "102Pass"};
    uint32_t seed = 7;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    int placed = 0;
    while (placed < items) {
        const int y = static_cast<int>(next(60)), x0 = static_cast<int>(next(380));
        const int run = 3 + static_cast<int>(next(16));
        const char* wall = walls[next(4)];
        for (int x = x0; x < std::min(400, x0 + run) && placed < items; ++x) {
            if (level.occupied(1, x, y)) continue;
            level.create(1, x, y, wall);
            level.record(1, x, y)->datas[0] = next(20) == 0 ? 0 : 1;  // one in 20 moves
            level.record(1, x, y)->datas[2] = 3;
            ++placed;
        }
    }
    level.create(0, 2, 61, "008Flag");
    level.create(0, 390, 61, "009Goal");
    for (int i = 0; i < 3; ++i) level.create(0, 100 + 90 * i, 61, "010Save");
    return level;
}

net::PropertyMap packedLevel(int items, size_t* packedBytes = nullptr) {
    const editor::EditorLevel level = makeLevel(items);
    net::PropertyMap p;
    const LayerFiles files{editor::encodeLengthPrefixed(level.saveText(0)),
                           editor::encodeLengthPrefixed(level.saveText(1))};
    if (packLevel("bench", files, p) != Refusal::None) return {};
    if (packedBytes) {
        *packedBytes = 0;
        for (int i = 1; i <= kMaxChunks; ++i)
            if (auto it = p.find(chunkKey(i)); it != p.end())
                *packedBytes += it->second.bytes()->data.size();
    }
    return p;
}

std::unique_ptr<World> makeWorld() {
    WorldOptions options;
    options.name = "customlevel-bench";
    auto world = std::make_unique<World>(options);
    registerGameComponents(world->componentTypes());
    editor::installEditorContent(*world, editor::builtInContentRoot());
    return world;
}

double millisecondsSince(std::chrono::steady_clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
        .count();
}

void BM_UnpackAndCheck(benchmark::State& state) {
    size_t packed = 0;
    const net::PropertyMap p = packedLevel(static_cast<int>(state.range(0)), &packed);
    if (p.empty()) return state.SkipWithError("the level does not fit a room");
    auto world = makeWorld();
    for (auto _ : state) {
        LayerFiles files;
        editor::EditorLevel level;
        addPalette(*world, level);
        if (unpackLevel(p, files) != Refusal::None ||
            loadCheckedLevel(files, level) != Refusal::None)
            return state.SkipWithError("refused");
        benchmark::DoNotOptimize(level.itemCount(1));
    }
    state.counters["packed_bytes"] = static_cast<double>(packed);
}
BENCHMARK(BM_UnpackAndCheck)->Arg(1000)->Arg(5000)->Arg(18000)->Unit(benchmark::kMillisecond);

// Building, then the first two frames (the items' first frame and the walls' tiling), then the
// mean of 60 frames of the standing level.
void BM_BuildAndFrames(benchmark::State& state) {
    const int items = static_cast<int>(state.range(0));
    const editor::EditorLevel level = makeLevel(items);
    double buildMs = 0, settleMs = 0, frameMs = 0;
    for (auto _ : state) {
        auto world = makeWorld();
        GameObject& camera = world->createObject("Main Camera");
        camera.addComponent<Camera>().setOrthographicSize(6.5f);
        camera.setTag("MainCamera");
        auto look = std::make_unique<LevelLook>();
        auto begin = std::chrono::steady_clock::now();
        if (!buildLevel(*world, level, *look)) return state.SkipWithError("no level");
        buildMs += millisecondsSince(begin);
        begin = std::chrono::steady_clock::now();
        look->draw(*world);
        world->runFrames(2, 1.0 / 60);
        settleMs += millisecondsSince(begin);
        begin = std::chrono::steady_clock::now();
        for (int i = 0; i < 60; ++i) {
            camera.transform().setPosition(Vec3{2.0f + 0.5f * static_cast<float>(i), 6, -10});
            world->runFrame(1.0 / 60);
            look->draw(*world);
        }
        frameMs += millisecondsSince(begin) / 60;
    }
    const double runs =
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["build_ms"] = buildMs / runs;
    state.counters["settle_ms"] = settleMs / runs;
    state.counters["frame_ms"] = frameMs / runs;
}
BENCHMARK(BM_BuildAndFrames)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(18000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
}  // namespace hh::customlevel

int main(int argc, char** argv) {
    return hh::bench::runWithSummary("customlevel_bench", argc, argv);
}
