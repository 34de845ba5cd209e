/*
 * Finds the levels saved on this machine and loads one into the form a room carries. savedLevels
 * lists the folders that hold a layer file; a chosen entry then goes to readSavedLevel, which
 * reads the layers from disk at that moment and judges them as they are then. Filesystem errors
 * while listing are not reported: they only shorten the list.
 */
#include "LevelShelf.h"

#include <algorithm>
#include <system_error>

#include "editor/model/EditorGrid.h"
#include "editor/model/LayerFile.h"
#include "editor/model/LengthPrefixedText.h"

namespace hh::customlevel {

namespace {

bool holdsLayerFile(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::string_view name : editor::kLayerFileNames)
        if (std::filesystem::is_regular_file(editor::layerFilePath(folder, name), ec)) return true;
    return false;
}

}  // namespace

std::vector<SavedLevel> savedLevels(const std::filesystem::path& data) {
    std::vector<SavedLevel> levels;
    if (holdsLayerFile(data)) levels.push_back({kOwnLevelName, data});
    std::vector<SavedLevel> shelf;
    std::error_code ec;
    // Without a shelf folder the iterator's constructor sets ec and the body never runs.
    for (std::filesystem::directory_iterator it(data / kShelfFolder, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_directory(ec) || !holdsLayerFile(it->path())) continue;
        std::string name = it->path().filename().string();
        if (isPlainName(name)) shelf.push_back({std::move(name), it->path()});
    }
    // Directory order is unspecified, so the shelf is sorted apart and then appended, which keeps
    // the player's own level first.
    std::sort(shelf.begin(), shelf.end(),
              [](const SavedLevel& a, const SavedLevel& b) { return a.name < b.name; });
    levels.insert(levels.end(), shelf.begin(), shelf.end());
    return levels;
}

Refusal readSavedLevel(const SavedLevel& level, LayerFiles& files) {
    // A refusal at the second layer leaves the first already written to files, so use them only on
    // None.
    for (int layer = 0; layer < editor::kLayerCount; ++layer) {
        std::string text;
        const auto state = editor::readLayerFile(
            editor::layerFilePath(level.folder, editor::kLayerFileNames[layer]), text);
        if (state == editor::LayerFileState::Damaged || state == editor::LayerFileState::Unreadable)
            return Refusal::Damaged;
        if (text.size() > kMaxFileBytes) return Refusal::TooLarge;
        files[layer] = editor::encodeLengthPrefixed(text);
    }
    return Refusal::None;
}

}  // namespace hh::customlevel
