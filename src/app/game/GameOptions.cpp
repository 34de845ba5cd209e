/*
 * Builds the GameOptions in layers, each overwriting the one before: built-in defaults, then the
 * settings file, then the command-line flags. The arguments are walked twice, since the settings
 * file has to be known and applied before the flags that override it. A bad settings file only
 * adds warnings and parsing goes on, whereas a bad flag ends it with a message and no options.
 */
#include "GameOptions.h"

#include <charconv>
#include <cstdlib>

#include "platform/content/ContentLibrary.h"
#include "platform/core/JsonRead.h"

namespace hh {
namespace {

// An XDG_CONFIG_HOME that is set but empty counts as unset. With neither variable usable, the path
// is relative to the current folder.
std::filesystem::path defaultSettingsFile() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "hookhammer" / "settings.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config/hookhammer/settings.json";
}

// The whole string has to be one number within min and max: "12x" stops before the end and fails,
// as do an empty string and a number too large for int. On failure out keeps its old value.
bool parseInt(const std::string& s, int& out, int min, int max) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < min || v > max) return false;
    out = v;
    return true;
}

// A damaged or wrongly typed settings file never stops the game: each problem is reported once
// and the defaults (or the values before it) stand.
void applySettingsFile(GameOptions& o) {
    std::error_code ec;
    // The error_code form does not throw, so a path that cannot be examined is treated like a
    // missing file.
    if (!std::filesystem::exists(o.settingsFile, ec)) return;  // defaults then
    std::string label = "settings file " + o.settingsFile.string();
    if (!std::filesystem::is_regular_file(o.settingsFile, ec)) {
        o.settingsWarnings.push_back(label + " is not a file; using the defaults");
        return;
    }
    std::string why;
    auto j = readJsonFile(o.settingsFile, &why);
    if (!j.is_object()) {
        o.settingsWarnings.push_back(label + ": " + (why.empty() ? "not a JSON object" : why) +
                                     "; using the defaults");
        return;
    }
    // The ranges for size and port are the same as those of --size and --room-port below; change
    // them together.
    JsonSettingsReader r(j, label);
    r.read("fullscreen", o.fullscreen);
    r.read("mute", o.mute);
    r.read("width", o.width, 64, 8192);
    r.read("height", o.height, 64, 8192);
    r.read("contentDir", o.contentDir);
    r.read("generatedDir", o.generatedDir);
    r.read("font", o.fontFile);
    r.read("roomPort", o.roomPort, 1, 65535);
    for (auto& p : r.problems()) o.settingsWarnings.push_back(p);
}

}  // namespace

// The default port is taken from its constant, but the other defaults in this text are typed by
// hand and have to follow GameOptions and defaultSettingsFile().
std::string gameUsage() {
    return "usage: hookhammer [options]\n"
           "  --headless             run without window and audio\n"
           "  --screenshot FILE      render offscreen, write the last frame as PNG, exit\n"
           "  --capture FILE         with a window: save its last frame as PNG at exit\n"
           "  --frames N             run N frames, then exit\n"
           "  --scene NAME           start in scene NAME instead of the start scene\n"
           "  --editor               open the level editor\n"
           "  --level NAME           play level NAME in this machine's local room (every game\n"
           "                         started so joins the same room; the first hosts it)\n"
           "  --fullscreen           desktop fullscreen (F11 toggles)\n"
           "  --size WxH             window or screenshot size (default 1280x720)\n"
           "  --mute                 no sound\n"
           "  --record FILE          write the local player's input in the level to FILE (for\n"
           "                         hookhammer-sim --replay)\n"
           "  --settings FILE        settings file (default ~/.config/hookhammer/settings.json)\n"
           "  --content DIR          content folder\n"
           "  --generated DIR        generated art and sound folder\n"
           "  --font FILE            CJK font file\n"
           "  --room-port N          UDP port of the local room service (default " +
           std::to_string(net::kDefaultRoomPort) + ")\n";
}

std::optional<GameOptions> parseGameOptions(const std::vector<std::string>& args,
                                            std::string* error) {
    GameOptions o;
    o.contentDir = HH_DEFAULT_CONTENT_DIR;
    o.generatedDir = HH_DEFAULT_GENERATED_DIR;
    o.settingsFile = defaultSettingsFile();
    // First pass, looking for --settings only; the last one given wins. A --settings at the very
    // end has no value and is passed over here, so that the main loop can report it.
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--settings") o.settingsFile = args[i + 1];
    applySettingsFile(o);

    auto fail = [error](std::string why) -> std::optional<GameOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Taking a value moves i onto it, so the loop does not read the value as an option of its
        // own. The next argument is taken whatever it looks like, even if it starts with dashes.
        auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            // The switches can only turn things on: a fullscreen or mute set to true in the
            // settings file cannot be undone by a flag.
            o.fullscreen = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--editor") {
            o.scene = "LevelEditor";
        } else if (a == "--help" || a == "-h") {
            // Parsing continues after a help flag, so a bad option later on the line still fails.
            o.showHelp = true;
        } else if (a == "--screenshot" || a == "--capture" || a == "--frames" || a == "--scene" ||
                   a == "--level" || a == "--size" || a == "--settings" || a == "--content" ||
                   a == "--generated" || a == "--font" || a == "--room-port" || a == "--record") {
            const std::string* v = value();
            if (!v) return fail(a + " needs a value");
            if (a == "--screenshot") o.screenshot = *v;
            if (a == "--capture") o.capture = *v;
            if (a == "--record") o.record = *v;
            if (a == "--scene") o.scene = *v;
            // A level is also the scene to start in, so both are set; setUpGameWorld() checks each
            // of them.
            if (a == "--level") o.level = o.scene = *v;
            if (a == "--content") o.contentDir = *v;
            if (a == "--generated") o.generatedDir = *v;
            if (a == "--font") o.fontFile = *v;
            if (a == "--room-port" && !parseInt(*v, o.roomPort, 1, 65535))
                return fail("--room-port needs a port number from 1 to 65535");
            if (a == "--frames" && !parseInt(*v, o.frames, 0, 1000000))
                return fail("--frames needs a whole number from 0 to 1000000");
            if (a == "--size") {
                // "1280x720" splits at index 4 into "1280" and "720". Only the first x splits, so
                // "1x2x3" leaves "2x3" for the height and fails, and "1280x" fails on an empty
                // height.
                auto x = v->find('x');
                if (x == std::string::npos || !parseInt(v->substr(0, x), o.width, 64, 8192) ||
                    !parseInt(v->substr(x + 1), o.height, 64, 8192))
                    return fail("--size needs WIDTHxHEIGHT, e.g. 1280x720");
            }
        } else {
            return fail("unknown option " + a);
        }
    }
    if (o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192)
        return fail("window size out of range");
    // The default of -1 runs until closed, which would never reach the last frame a screenshot is
    // taken from, so one frame is run. An explicit --frames stays as given, 0 included.
    if (o.screenshot && o.frames < 0) o.frames = 1;
    return o;
}

}  // namespace hh
