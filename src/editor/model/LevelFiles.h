#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "EditorLevel.h"
#include "LayerFile.h"

namespace hh::editor {

struct LayerLoad {
    LayerFileState state = LayerFileState::Missing;
    LayerLoadReport report;
    bool damaged = false;   // the file or entries in it were damaged
    bool copyKept = false;  // ...and a copy of the file was kept before anything is saved
};

// Loads layer 0 from MapInfoDataOne.txt and layer 1 from MapInfoDataTwo.txt in `folder` into an
// empty level, what can be read of a damaged file included. Records are not yet handed to items
// (that is gameInitialize).
std::array<LayerLoad, kLayerCount> loadLevelFiles(EditorLevel& level,
                                                  const std::filesystem::path& folder);

// The warnings the editor logs about a layer it loaded: a damaged or unreadable file, and entries
// it skipped; none when all went well.
std::optional<std::string> fileStateWarning(LayerFileState state,
                                            const std::filesystem::path& file);
std::optional<std::string> skippedEntriesWarning(std::string_view layerName,
                                                 const LayerLoadReport& report);
// Before a save: copies every damaged file aside (keepDamagedCopy) and notes it in `copyKept`.
void keepDamagedCopies(std::array<LayerLoad, kLayerCount>& loads,
                       const std::filesystem::path& folder);

bool saveLayerFile(const EditorLevel& level, int layer, const std::filesystem::path& folder);
// Saves both layers; for each whether it was written.
std::array<bool, kLayerCount> saveLayerFiles(const EditorLevel& level,
                                             const std::filesystem::path& folder);
// The same; false when either could not be written.
bool saveLevelFiles(const EditorLevel& level, const std::filesystem::path& folder);

}  // namespace hh::editor
