#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace hh::editor {

inline constexpr std::string_view kLayerFileNames[] = {"MapInfoDataOne", "MapInfoDataTwo"};

enum class LayerFileState {
    Read,        // the file held one well-formed string
    Missing,     // no such file: an empty layer
    Damaged,     // a malformed length prefix or text that is not UTF-8: an empty layer
    Unreadable,  // the file exists but could not be read
};

// "{folder}/{name}.txt"
std::filesystem::path layerFilePath(const std::filesystem::path& folder, std::string_view name);

// Reads the length-prefixed string of a layer file; `text` is empty unless the state is Read.
LayerFileState readLayerFile(const std::filesystem::path& file, std::string& text);

// Writes `text` length-prefixed to a temporary file beside `file` and renames it over `file`, so a
// failed save leaves the previous level intact. False when any step failed.
bool writeLayerFile(const std::filesystem::path& file, std::string_view text);

std::string_view describe(LayerFileState state);

}  // namespace hh::editor
