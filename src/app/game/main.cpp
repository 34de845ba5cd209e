// hookhammer: the game client. Opens the window and runs the World at the display's rate, or
// runs headless, or renders a few frames offscreen into a PNG.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "GameOptions.h"
#include "GameSetup.h"
#include "InputRecorder.h"
#include "ServiceSettings.h"
#include "app/embedded/EmbeddedServices.h"
#include "app/localroom/LocalRoom.h"
#include "editor/scene/EditorContent.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/sdl/SdlMixerOutput.h"
#include "platform/audio/sdl/SdlVoiceDevice.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/render/sdl/SdlWindow.h"
#include "platform/voice/VoiceService.h"
#include "platform/web/Application.h"
#include "platform/web/sdl/SdlUrlOpener.h"

namespace {

// A volatile sig_atomic_t is a type that a signal handler may portably write, so the handler only
// sets this flag and the frame loops poll it.
volatile std::sig_atomic_t gStop = 0;  // set by SIGINT/SIGTERM (Ctrl-C in the terminal)
void onSignal(int) {
    gStop = 1;
}

using Clock = std::chrono::steady_clock;

int runScreenshot(hh::World& world, const hh::GameOptions& o) {
    world.service<hh::Screen>().setSize(o.width, o.height);
    // Runs at least one frame, even when the frame count is negative (no limit elsewhere) or 0.
    // The step is a fixed 1/60 s, so the simulated time does not depend on how fast this machine
    // runs.
    world.runFrames(std::max(o.frames, 1), 1.0 / 60);
    std::string error;
    auto target = hh::OffscreenTarget::create(
        o.width, o.height, world.service<hh::RenderAssets>().fontFile(), world.log(), &error);
    // The comma expression draws first and then saves, and it is reached only when the target
    // exists. Either failure leads to the same message.
    if (!target ||
        (target->draw(hh::composeFrame(world)), !target->savePng(*o.screenshot, &error))) {
        std::fprintf(stderr, "hookhammer: screenshot failed: %s\n", error.c_str());
        return 1;
    }
    std::printf("hookhammer: wrote %s (%dx%d, scene %s, %d frames)\n", o.screenshot->c_str(),
                o.width, o.height, world.scenes().activeName().c_str(), std::max(o.frames, 1));
    return 0;
}

// Runs one frame and lets the recorder (if any) see its input.
void runRecordedFrame(hh::World& world, double dt, hh::InputRecorder* recorder) {
    // Read before the frame runs, because running it can advance the count and the recorder needs
    // the value from before.
    long before = world.time().fixedStepCount();
    world.runFrame(dt);
    if (recorder) recorder->afterFrame(world, before);
}

// Plays at a steady 60 frames per second without a window. It ends on a signal, on a quit request
// from the application or after the given number of frames; a negative count means no limit.
int runHeadless(hh::World& world, const hh::GameOptions& o, hh::InputRecorder* recorder) {
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    world.service<hh::Screen>().setSize(o.width, o.height);
    const auto frame = std::chrono::microseconds(16667);
    auto next = Clock::now();
    auto& app = world.service<hh::Application>();
    for (long n = 0; !gStop && !app.quitRequested() && (o.frames < 0 || n < o.frames); ++n) {
        runRecordedFrame(world, 1.0 / 60, recorder);
        // The deadline moves on by a fixed 16667 µs from the previous deadline, not from the
        // present time. A frame that takes 20 ms therefore shortens the next sleep by about 3 ms,
        // and the average rate holds.
        next += frame;
        std::this_thread::sleep_until(next);
    }
    return 0;
}

// Opens the window, connects its sound, voice, links and clipboard to the World, then loops:
// events, World frame, drawing, present. Returns 1 if the window cannot be opened, otherwise 0,
// even when a capture fails.
int runWindow(hh::World& world, const hh::GameOptions& o, hh::InputRecorder* recorder) {
    hh::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.fullscreen = o.fullscreen;
    std::string error;
    auto window =
        hh::SdlWindow::open(wo, world.service<hh::RenderAssets>().fontFile(), world.log(), &error);
    if (!window) {
        std::fprintf(stderr, "hookhammer: %s (try --headless or --screenshot)\n", error.c_str());
        return 1;
    }
    // When muted, neither the mixer output nor the voice device factory is set here.
    if (!o.mute) {
        world.service<hh::AudioSystem>().setOutput(hh::openSdlMixerOutput(world.log()));
        world.service<hh::VoiceService>().setDeviceFactory(hh::makeSdlVoiceDevice);
    }
    auto& input = world.service<hh::Input>();
    auto& screen = world.service<hh::Screen>();
    auto& app = world.service<hh::Application>();
    app.setUrlOpener(hh::sdlUrlOpener());
    app.setClipboardWriter(hh::sdlClipboardWriter());
    // After the window and sound are up, so that Ctrl-C ends the loop whatever they installed.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    bool captured = false;
    auto capture = [&] {
        if (!hh::writePngFile(window->readImage(), *o.capture, &error))
            std::fprintf(stderr, "hookhammer: capture failed: %s\n", error.c_str());
        // Set even when writing failed, so the capture is tried once and the code after the loop
        // does not repeat it.
        captured = true;
    };
    auto last = Clock::now();
    for (long n = 0; (o.frames < 0 || n < o.frames) && !app.quitRequested() && !gStop; ++n) {
        // Events come first so that this frame sees the newest input. A false result ends the loop
        // before another World frame runs.
        if (!window->pumpEvents(input)) break;
        // Set again on each pass so that the World follows a resized window or a switch to
        // fullscreen.
        screen.setSize(window->drawableWidth(), window->drawableHeight());
        auto now = Clock::now();
        // The time since the same point of the previous pass, so it includes drawing and the wait
        // in present. The first pass measures only the short time since the loop was set up.
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        runRecordedFrame(world, dt, recorder);
        if (input.getKeyDown(hh::Key::F11)) window->setFullscreen(!window->fullscreen());
        window->followTextInput(input);
        window->draw(hh::composeFrame(world));
        // Taken between drawing and presenting. With a count of 5 this is the pass where n is 4.
        if (o.capture && o.frames >= 0 && n == o.frames - 1) capture();
        window->present();  // waits for the display when vsync is on
    }
    // Without --frames the capture is the last frame before the game ends.
    if (o.capture && !captured) {
        // Also reached when a run with a frame count ends early. The World is composed again
        // without running another frame, so the picture shows the state it stopped in.
        window->draw(hh::composeFrame(world));
        capture();
    }
    return 0;
}

}  // namespace

// Sets up the World, the services and the room, then hands over to one of the three run modes.
// Exit status 2 means that the options, the World setup or the requested level's room failed; 1
// means that the window or the screenshot failed.
int main(int argc, char** argv) {
    std::string error;
    auto options = hh::parseGameOptions({argv + 1, argv + argc}, &error);
    if (!options) {
        std::fprintf(stderr, "hookhammer: %s\n%s", error.c_str(), hh::gameUsage().c_str());
        return 2;
    }
    for (auto& w : options->settingsWarnings) std::fprintf(stderr, "hookhammer: %s\n", w.c_str());
    if (options->showHelp) {
        std::printf("%s", hh::gameUsage().c_str());
        return 0;
    }
    hh::WorldOptions wo;
    wo.name = "game";
    wo.echoLog = true;
    hh::World world(wo);
    // Returns the name of the scene to load first; an empty name signals failure.
    std::string scene = hh::setUpGameWorld(world, *options, &error);
    if (scene.empty()) {
        std::fprintf(stderr, "hookhammer: %s\n", error.c_str());
        return 2;
    }
    // With no server configured, the services run in this process on loopback.
    bool embedded = hh::applyServiceSettings(world, options->settingsFile, &error);
    // Only a warning: the game goes on with whatever settings were accepted.
    if (!error.empty()) std::fprintf(stderr, "hookhammer: %s\n", error.c_str());
    // Declared after the World because both are built on a reference to it. Locals are destroyed
    // in reverse order, so the room and the services go while the World still exists.
    std::unique_ptr<hh::EmbeddedServices> services;
    std::unique_ptr<hh::LocalRoom> room;
    // A level given on the command line and the editor each use a LocalRoom instead, so the
    // embedded services start for neither of them.
    if (options->level.empty() && scene != hh::editor::kEditorSceneName && embedded) {
        hh::EmbeddedServices::Ports ports;
        ports.room1 = static_cast<uint16_t>(options->roomPort);
        services = std::make_unique<hh::EmbeddedServices>(world, ports);
        // Not fatal: the first scene still loads.
        if (!services->start(error))
            std::fprintf(stderr, "hookhammer: services: %s\n", error.c_str());
    }
    if (!options->level.empty()) {
        room = std::make_unique<hh::LocalRoom>(world, options->level, options->roomPort);
        // Fatal here, since the requested level is played through this room. The editor below
        // carries on without one.
        if (!room->start(error)) {
            std::fprintf(stderr, "hookhammer: %s\n", error.c_str());
            return 2;
        }
    } else if (scene == hh::editor::kEditorSceneName) {
        // The editor's test play runs in a local room of its own, without leaving the editor.
        room = std::make_unique<hh::LocalRoom>(world, "自定义关卡", options->roomPort,
                                               hh::LocalRoom::Mode::KeepScene);
        if (!room->start(error))
            std::fprintf(stderr, "hookhammer: test play offline: %s\n", error.c_str());
    }
    world.scenes().load(scene);
    // Returns before a recorder is made, so screenshot runs are not recorded.
    if (options->screenshot) return runScreenshot(world, *options);
    std::unique_ptr<hh::InputRecorder> recorder;
    if (options->record)
        recorder = std::make_unique<hh::InputRecorder>(*options->record, wo.randomSeed);
    int status = options->headless ? runHeadless(world, *options, recorder.get())
                                   : runWindow(world, *options, recorder.get());
    // Runs after either loop has ended, whatever its status. A failed save is reported but leaves
    // the exit status unchanged.
    if (recorder) {
        if (recorder->save(error))
            std::printf("hookhammer: recorded %d inputs to %s\n", recorder->inputCount(),
                        options->record->c_str());
        else
            std::fprintf(stderr, "hookhammer: recording not written: %s\n", error.c_str());
    }
    return status;
}
