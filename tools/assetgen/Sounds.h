#pragma once

#include <filesystem>
#include <string>

namespace hh::assetgen {

// Writes the synthesised placeholder clips as <name>.wav (16-bit mono, 22050 Hz) into `dir`.
// Returns the number of clips, or -1 when the folder cannot be written.
int generateSounds(const std::filesystem::path& dir, std::string* error);

}  // namespace hh::assetgen
