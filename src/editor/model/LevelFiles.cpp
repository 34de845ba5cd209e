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

std::optional<std::string> fileStateWarning(LayerFileState state,
                                            const std::filesystem::path& file) {
    if (state != LayerFileState::Damaged && state != LayerFileState::Unreadable)
        return std::nullopt;
    return "关卡文件" + std::string(describe(state)) + ": " + file.string();
}

std::optional<std::string> skippedEntriesWarning(std::string_view layerName,
                                                 const LayerLoadReport& report) {
    if (!report.skippedCells && !report.skippedRecords) return std::nullopt;
    return std::string(layerName) + ": 跳过损坏的条目 " +
           std::to_string(report.skippedCells + report.skippedRecords);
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
