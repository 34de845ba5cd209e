#pragma once

#include <filesystem>
#include <string>

namespace hh::assetgen {

// Writes every placeholder picture as <name>.png into `dir`, plus sprites.json with the
// pivots. Returns the number of pictures, or -1 when the folder cannot be written.
int generateArt(const std::filesystem::path& dir, std::string* error);

}  // namespace hh::assetgen
