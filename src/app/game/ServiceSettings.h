#pragma once

#include <filesystem>
#include <string>

namespace hh {

class World;

// Reads the "services" part of the settings file into the World's service addresses:
//   "services": {"realtime1": "HOST:PORT", "realtime2": "HOST:PORT",
//                "accounts": "http://HOST:PORT", "update": "http://HOST:PORT",
//                "links": {"download": URL, ...}}
// Returns true when the game should run its embedded services: no server is configured.
bool applyServiceSettings(World& world, const std::filesystem::path& settingsFile,
                          std::string* error);

}  // namespace hh
