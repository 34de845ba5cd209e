#pragma once

#include <array>
#include <filesystem>

#include "EditorLevel.h"
#include "LayerFile.h"

namespace hh::editor {

struct LayerLoad {
    LayerFileState state = LayerFileState::Missing;
    LayerLoadReport report;
};

// Loads layer 0 from MapInfoDataOne.txt and layer 1 from MapInfoDataTwo.txt in `folder` into an
// empty level. Records are not yet handed to items (that is gameInitialize).
std::array<LayerLoad, kLayerCount> loadLevelFiles(EditorLevel& level,
                                                  const std::filesystem::path& folder);

bool saveLayerFile(const EditorLevel& level, int layer, const std::filesystem::path& folder);
// Saves both layers; false when either could not be written.
bool saveLevelFiles(const EditorLevel& level, const std::filesystem::path& folder);

}  // namespace hh::editor
