#include "LevelFiles.h"

namespace hh::editor {

std::array<LayerLoad, kLayerCount> loadLevelFiles(EditorLevel& level,
                                                  const std::filesystem::path& folder) {
    std::array<LayerLoad, kLayerCount> loads;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        std::string text;
        const std::filesystem::path file = layerFilePath(folder, kLayerFileNames[layer]);
        LayerLoad& load = loads[layer];
        load.state = readLayerFile(file, text);
        if (!text.empty()) load.report = level.loadText(layer, text);
        load.damaged = load.state == LayerFileState::Damaged || load.report.damaged();
    }
    return loads;
}

void keepDamagedCopies(std::array<LayerLoad, kLayerCount>& loads,
                       const std::filesystem::path& folder) {
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (loads[layer].damaged && !loads[layer].copyKept)
            loads[layer].copyKept = keepDamagedCopy(layerFilePath(folder, kLayerFileNames[layer]));
}

std::optional<std::string> fileStateWarning(LayerFileState state,
                                            const std::filesystem::path& file) {
    if (state != LayerFileState::Damaged && state != LayerFileState::Unreadable)
        return std::nullopt;
    return "关卡文件" + std::string(describe(state)) + ": " + file.string();
}

std::optional<std::string> skippedEntriesWarning(std::string_view layerName,
                                                 const LayerLoadReport& report) {
    int skipped = report.skippedCells + report.skippedRecords + report.refused +
                  report.duplicateCells + report.longRecords + report.droppedRecords;
    if (!skipped) return std::nullopt;
    std::string line = std::string(layerName) + ": 跳过损坏的条目 " + std::to_string(skipped);
    for (size_t i = 0; i < report.damagedEntries.size(); ++i)
        line += (i ? ", " : ": ") + report.damagedEntries[i];
    if (static_cast<size_t>(skipped) > report.damagedEntries.size()) line += " ...";
    return line;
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
