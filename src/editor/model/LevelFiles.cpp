#include "LevelFiles.h"

namespace hh::editor {

std::array<LayerLoad, kLayerCount> loadLevelFiles(EditorLevel& level,
                                                  const std::filesystem::path& folder) {
    std::array<LayerLoad, kLayerCount> loads;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        std::string text;
        loads[layer].state = readLayerFile(layerFilePath(folder, kLayerFileNames[layer]), text);
        if (loads[layer].state == LayerFileState::Read)
            loads[layer].report = level.loadText(layer, text);
    }
    return loads;
}

bool saveLayerFile(const EditorLevel& level, int layer, const std::filesystem::path& folder) {
    if (!isLayer(layer)) return false;
    return writeLayerFile(layerFilePath(folder, kLayerFileNames[layer]), level.saveText(layer));
}

bool saveLevelFiles(const EditorLevel& level, const std::filesystem::path& folder) {
    bool ok = true;
    for (int layer = 0; layer < kLayerCount; ++layer)
        ok = saveLayerFile(level, layer, folder) && ok;
    return ok;
}

}  // namespace hh::editor
