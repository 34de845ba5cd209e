/*
 * Moves a level's layers between an EditorLevel and the layer files in a folder, and words the
 * warnings about what was lost on the way. Loading parses each file's text into the level and
 * returns one LayerLoad per layer; keepDamagedCopies later works from those results, so it needs
 * the same array and folder. Saving builds the text, begins the write and finishes it, and a layer
 * counts as saved only when both steps succeed.
 */
#include "LevelFiles.h"

#include <algorithm>

#include "LengthPrefixedText.h"

namespace hh::editor {

std::array<LayerLoad, kLayerCount> loadLevelFiles(EditorLevel& level,
                                                  const std::filesystem::path& folder) {
    std::array<LayerLoad, kLayerCount> loads;
    // One buffer for both files: the second reuses the pages the first one touched.
    LayerBytes bytes;
    for (int layer = 0; layer < kLayerCount; ++layer) {
        std::string_view text;
        const std::filesystem::path file = layerFilePath(folder, kLayerFileNames[layer]);
        LayerLoad& load = loads[layer];
        load.state = readLayerFileInto(file, bytes, text);
        // Decided by the text and not by the state, so what could be read of a damaged file is
        // loaded as well. The view is used up before the next pass reads into `bytes` again.
        if (!text.empty()) load.report = level.loadText(layer, text);
        load.damaged = load.state == LayerFileState::Damaged || load.report.damaged();
    }
    return loads;
}

void keepDamagedCopies(std::array<LayerLoad, kLayerCount>& loads,
                       const std::filesystem::path& folder) {
    // A layer with a copy is passed over, so repeated calls do not copy it again; a failed copy
    // leaves the flag false and the next call tries once more.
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
    // The dots tell that the list is shorter than the count: 5 skipped with 3 of them listed ends
    // in " ...".
    if (static_cast<size_t>(skipped) > report.damagedEntries.size()) line += " ...";
    return line;
}

namespace {

// The layer's text is written after room for its prefix, so the file's bytes are made in one
// buffer without a copy.
bool beginLayer(const EditorLevel& level, int layer, const std::filesystem::path& folder,
                PageString& buffer, LayerFileWrite& write) {
    // The zeros only hold the place: a text of 200 bytes needs two prefix bytes, so the file's
    // bytes then start at offset 3 of the buffer.
    buffer.assign(kLengthPrefixRoom, '\0');
    level.appendSaveText(layer, buffer);
    return write.begin(layerFilePath(folder, kLayerFileNames[layer]),
                       prefixInPlace(buffer.data(), buffer.size()));
}

}  // namespace

bool saveLayerFile(const EditorLevel& level, int layer, const std::filesystem::path& folder) {
    // Checked first because the layer indexes kLayerFileNames.
    if (!isLayer(layer)) return false;
    PageString buffer;
    // Declared after `buffer` and so destroyed before it: the bytes outlast the write.
    LayerFileWrite write;
    return beginLayer(level, layer, folder, buffer, write) && write.finish();
}

std::array<bool, kLayerCount> saveLayerFiles(const EditorLevel& level,
                                             const std::filesystem::path& folder) {
    // One buffer for both layers, the second reusing the pages the first one touched; the first
    // file is on its way to the disk while the second is put together.
    PageString buffer;
    std::array<LayerFileWrite, kLayerCount> writes;
    std::array<bool, kLayerCount> saved{};
    for (int layer = 0; layer < kLayerCount; ++layer)
        saved[layer] = beginLayer(level, layer, folder, buffer, writes[layer]);
    // finish() stands before the && so that it also runs for a layer whose begin failed.
    for (int layer = 0; layer < kLayerCount; ++layer)
        saved[layer] = writes[layer].finish() && saved[layer];
    return saved;
}

bool saveLevelFiles(const EditorLevel& level, const std::filesystem::path& folder) {
    const auto saved = saveLayerFiles(level, folder);
    return std::all_of(saved.begin(), saved.end(), [](bool ok) { return ok; });
}

}  // namespace hh::editor
