#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "LevelPack.h"

namespace hh::customlevel {

// A level the player saved with the editor: a folder holding its two layer files.
struct SavedLevel {
    std::string name;
    std::filesystem::path folder;
};

// The editor's own level in the data folder, named kOwnLevelName, then every folder under
// `data`/levels that holds a layer file (levels kept aside, for instance with
// `hookhammer-editor --data`), by name; folders whose name could not travel are left out.
// Only levels with at least one layer file are listed.
inline constexpr const char* kOwnLevelName = "我的关卡";
inline constexpr const char* kShelfFolder = "levels";
std::vector<SavedLevel> savedLevels(const std::filesystem::path& data);

// The level's two files as the editor reads them: a missing one is an empty layer; a damaged or
// unreadable one refuses the whole level (Damaged), as the editor would not save it unchanged.
Refusal readSavedLevel(const SavedLevel& level, LayerFiles& files);

}  // namespace hh::customlevel
