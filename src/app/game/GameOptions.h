#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/protocol/Endpoints.h"

namespace hh {

// How the game was asked to run: command-line flags over the settings file over defaults.
struct GameOptions {
    bool headless = false;
    bool fullscreen = false;
    bool mute = false;
    int width = 1280;
    int height = 720;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::filesystem::path> capture;  // the window's last frame, read back
    int frames = -1;                               // -1: until closed
    std::string scene;                             // empty: the project's start scene
    std::string level;  // play this level in the local room (starts in it)
    std::optional<std::filesystem::path> record;  // the local player's input in the level
    std::filesystem::path contentDir;
    std::filesystem::path generatedDir;
    std::filesystem::path settingsFile;
    std::filesystem::path fontFile;
    int roomPort = net::kDefaultRoomPort;  // the local room's service on loopback
    bool showHelp = false;
    std::vector<std::string> settingsWarnings;  // settings-file problems; defaults kept
};

// Null with a message on a bad command line; settings-file problems only add warnings.
std::optional<GameOptions> parseGameOptions(const std::vector<std::string>& args,
                                            std::string* error);
std::string gameUsage();

}  // namespace hh
