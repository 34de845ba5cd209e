// render_bench: the software renderer drawing real frames of the shipped levels at 1280 × 720.
// Each level's recorded two-player run is replayed once; every so often the first player's
// frame (world and interface) is kept as a draw list. A benchmark per level then draws its
// kept frames in turn; `build_ms` is the mean time it took to collect one frame's draw list.
// The run ends with a SUMMARY line.
//
//   render_bench [--levels Tutourial,Fire] [--pictures DIR] [benchmark flags]
//       --pictures writes every kept frame as DIR/<level>-<nn>.png (to compare two builds)
//   render_bench --compare DIR_A DIR_B [DIFF_DIR]
//       counts the pixels that differ between same-named pictures of two folders (and marks
//       them in DIFF_DIR)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SummaryReporter.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/image/Png.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/ui/UiDrawList.h"
#include "sim/Replay.h"
#include "sim/ScenarioRunner.h"
#include "sim/SimSession.h"

namespace hh {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kFramesPerLevel = 40;

// Each name is used as it stands in the recording's file name, the benchmark's name and the
// picture's name, so a changed spelling here no longer finds its recordings.
const char* const kLevels[] = {"Tutourial",  "PeiXunOne",  "PeiXunTwo", "PeiXunThree", "Terrist",
                               "YundongOne", "YundongTwo", "Fire",      "Winter"};

// What outlives a level's replay. The session is local to collect(), so the draw lists and the
// font path are kept here for the benchmark and the pictures.
struct LevelFrames {
    std::string name;
    std::vector<DrawList> frames;
    double buildMs = 0;
    fs::path fontFile;
};

bool readJson(const fs::path& file, nlohmann::json& out) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value. A file that did not open
    // leaves the stream failed, so both cases return false.
    out = nlohmann::json::parse(text.str(), nullptr, false);
    return in && !out.is_discarded();
}

// Replays the level's run and keeps kFramesPerLevel of its frames, spread over the run.
bool collect(const std::string& level, LevelFrames& out, std::string& error) {
    std::vector<nlohmann::json> recordings(2);
    for (int p = 0; p < 2; ++p) {
        // Both players' recordings are needed: for Fire these are Fire.p0.json and Fire.p1.json.
        fs::path file = fs::path(HH_RUNS_DIR) / (level + ".p" + std::to_string(p) + ".json");
        if (!readJson(file, recordings[p])) {
            error = "cannot read " + file.string();
            return false;
        }
    }
    auto scenario = sim::scenarioFromRecordings(recordings, error);
    if (!scenario) return false;
    sim::SimSession session(*scenario, HH_CONTENT_DIR);
    if (!session.start(error)) return false;
    World& w = session.world(0);
    // The art is loaded before the font path is asked for and before the first draw list is built.
    w.service<RenderAssets>().loadFolder(fs::path(HH_GENERATED_DIR) / "art");
    w.service<Screen>().setSize(kWidth, kHeight);
    out.name = level;
    out.fontFile = w.service<RenderAssets>().fontFile();
    // The step between kept frames, at least 1 so that the modulo below is valid for a very short
    // run. With 4100 steps in all it is 4100 / 40 = 102.
    const int every = std::max(1, (scenario->steps + sim::kReplayTailSteps) / kFramesPerLevel);
    double buildSum = 0;
    sim::runByFixedSteps(
        session, *scenario, [](const nlohmann::json&) {},
        [&](int frame) {
            // The division above rounds down, so a run can hold more multiples than wanted: 4100
            // frames counted from 0 contain 41 multiples of 102. The size test stops at 40.
            if (frame % every != 0 || static_cast<int>(out.frames.size()) >= kFramesPerLevel)
                return;
            DrawList list;
            list.screen = w.service<Screen>().size();
            // The clock covers just the two append calls; setting the screen size and storing the
            // list stay out of build_ms.
            auto began = Clock::now();
            // The world's items go into the list ahead of the interface's.
            appendWorldDrawList(w, list);
            appendUiDrawList(w, list);
            buildSum += std::chrono::duration<double, std::milli>(Clock::now() - began).count();
            out.frames.push_back(std::move(list));
        });
    out.buildMs = out.frames.empty() ? 0 : buildSum / static_cast<double>(out.frames.size());
    // A level without frames counts as a failure, because drawFrames() indexes frame 0 and divides
    // by the number of frames.
    return !out.frames.empty();
}

// The library may call this several times while it settles on an iteration count. Each call makes
// its own target and draws every frame once before timing starts.
void drawFrames(benchmark::State& state, const LevelFrames* level) {
    Log log;
    std::string error;
    auto target = OffscreenTarget::create(kWidth, kHeight, level->fontFile, log, &error);
    if (!target) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (const DrawList& frame : level->frames) target->draw(frame);  // warm the caches
    size_t next = 0;
    for (auto _ : state) {
        target->draw(level->frames[next]);
        // Going round the kept frames spreads the measured time over the whole level instead of
        // one view.
        next = (next + 1) % level->frames.size();
    }
    state.counters["build_ms"] = level->buildMs;
    // The mean number of draw items in a kept frame, to be read next to the frame time.
    state.counters["items"] = [&] {
        double sum = 0;
        for (auto& f : level->frames) sum += static_cast<double>(f.items.size());
        return sum / static_cast<double>(level->frames.size());
    }();
}

bool writePictures(const LevelFrames& level, const fs::path& dir, std::string& error) {
    Log log;
    auto target = OffscreenTarget::create(kWidth, kHeight, level.fontFile, log, &error);
    if (!target) return false;
    fs::create_directories(dir);
    for (size_t i = 0; i < level.frames.size(); ++i) {
        target->draw(level.frames[i]);
        char name[32];
        // Two digits keep the names in frame order when sorted: Fire-02.png comes before
        // Fire-10.png.
        std::snprintf(name, sizeof name, "-%02zu.png", i);
        if (!target->savePng(dir / (level.name + name), &error)) return false;
    }
    return true;
}

std::optional<Image> readPng(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    return decodePng(bytes);
}

// Per picture: pixels that differ at all, and those off by more than 2 in some channel. With
// `diffs`, a picture per differing pair shows where: red where they differ by more than 2.
int compare(const fs::path& a, const fs::path& b, const fs::path& diffs) {
    // The names come from folder a, and b must hold a picture for each of them.
    std::vector<fs::path> files;
    for (auto& entry : fs::directory_iterator(a))
        if (entry.path().extension() == ".png") files.push_back(entry.path().filename());
    // A directory iterator promises no order; sorting makes the printed report the same from run
    // to run.
    std::sort(files.begin(), files.end());
    long total = 0, differ = 0, far = 0;
    int worst = 0;
    for (auto& name : files) {
        auto x = readPng(a / name), y = readPng(b / name);
        if (!x || !y || x->width() != y->width() || x->height() != y->height()) {
            std::printf("%s: missing or of another size\n", name.c_str());
            // One missing, unreadable or differently sized picture ends the whole comparison with
            // exit code 1, before any totals are printed.
            return 1;
        }
        long d = 0, f = 0;
        int most = 0;
        // Starts as b's picture, so the red pixels appear in their surroundings.
        Image marked = *y;
        for (int py = 0; py < x->height(); ++py)
            for (int px = 0; px < x->width(); ++px) {
                Color32 p = x->pixel(px, py), q = y->pixel(px, py);
                // The largest difference among red, green and blue; alpha is not compared. Between
                // (10, 20, 30) and (12, 20, 27) it is max(2, 0, 3) = 3, which counts in both d and
                // f and is marked red. A difference of 1 or 2 counts in d alone.
                int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                d += m > 0;
                f += m > 2;
                if (m > 2) marked.setPixel(px, py, {255, 0, 0, 255});
                most = std::max(most, m);
            }
        if (d)
            std::printf("%s: %ld pixels differ, %ld by more than 2, most %d\n", name.c_str(), d, f,
                        most);
        std::string error;
        // Pictures whose differences all stay within 2 get no marked copy, since nothing in it
        // would be red.
        if (f && !diffs.empty()) {
            fs::create_directories(diffs);
            writePngFile(marked, diffs / name, &error);
        }
        total += static_cast<long>(x->width()) * x->height();
        differ += d, far += f, worst = std::max(worst, most);
    }
    std::printf("%zu pictures, %ld of %ld pixels differ (%.4f%%), %ld by more than 2, most %d\n",
                files.size(), differ, total, total ? 100.0 * differ / total : 0.0, far, worst);
    // Differing pixels do not change the exit code; a caller has to read the printed totals.
    return 0;
}

}  // namespace
}  // namespace hh

int main(int argc, char** argv) {
    using namespace hh;
    // Handled before everything else, so a comparison replays no level and starts no benchmark.
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--compare") == 0)
        return compare(argv[2], argv[3], argc == 5 ? argv[4] : "");
    std::vector<std::string> levels(std::begin(kLevels), std::end(kLevels));
    fs::path pictures;
    // Arguments not taken here go on to the benchmark library, which expects the program name
    // first.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Without a value after it, --levels falls through to the arguments passed on, and so does
        // --pictures.
        if (arg == "--levels" && i + 1 < argc) {
            levels.clear();
            std::stringstream list(argv[++i]);
            for (std::string name; std::getline(list, name, ',');) levels.push_back(name);
        } else if (arg == "--pictures" && i + 1 < argc) {
            pictures = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    // The registered benchmarks hold raw pointers to these objects. Owning each through a
    // unique_ptr keeps its address when the vector grows, and the vector has to live until the run
    // below is over.
    std::vector<std::unique_ptr<LevelFrames>> kept;
    for (auto& level : levels) {
        auto frames = std::make_unique<LevelFrames>();
        std::string error;
        std::fprintf(stderr, "replaying %s...\n", level.c_str());
        // Every level is replayed before the first benchmark runs, so one bad recording or a
        // failed picture ends the program without measurements.
        if (!collect(level, *frames, error) ||
            (!pictures.empty() && !writePictures(*frames, pictures, error))) {
            std::fprintf(stderr, "%s: %s\n", level.c_str(), error.c_str());
            return 1;
        }
        benchmark::RegisterBenchmark(("Frame/" + level).c_str(), drawFrames, frames.get())
            ->Unit(benchmark::kMillisecond);
        kept.push_back(std::move(frames));
    }
    int restCount = static_cast<int>(rest.size());
    return bench::runWithSummary("render_bench", restCount, rest.data());
}
