/*
 * Decides whether a pair of layer files makes a playable level, using the editor's own decoding
 * and loading. The palette goes into the level first, then both layers are loaded, and the first
 * damaged one ends the check. Only then is a start point looked for.
 */
#include "LevelCheck.h"

#include "editor/model/EditorLevel.h"
#include "editor/model/LayerFile.h"
#include "editor/model/LengthPrefixedText.h"
#include "editor/model/LevelFiles.h"
#include "editor/model/PaletteTemplates.h"

namespace hh::customlevel {

void addPalette(editor::EditorLevel& level, const std::vector<std::string>& palette) {
    for (const std::string& name : palette) level.addTemplate(name);
}

bool addPalette(World& world, editor::EditorLevel& level) {
    const auto* palette = world.findService<editor::PaletteTemplates>();
    if (!palette || palette->names.empty()) return false;
    addPalette(level, palette->names);
    return true;
}

Refusal loadCheckedLevel(const LayerFiles& files, editor::EditorLevel& level, std::string* detail) {
    // Callers add the palette before this call, so it relies on clear() keeping the templates.
    level.clear();
    for (int layer = 0; layer < editor::kLayerCount; ++layer) {
        const std::string_view name = editor::kLayerFileNames[layer];
        // A copy, because decoding rewrites the text in place and the caller's files must stay as
        // they are.
        std::string text = files[layer];
        if (!editor::isWholeLengthPrefixed(text) || !editor::decodeLengthPrefixedInPlace(text)) {
            if (detail) *detail = std::string(name) + ": 文件损坏";
            return Refusal::Damaged;
        }
        const editor::LayerLoadReport report = level.loadText(layer, text);
        if (report.damaged()) {
            if (detail) *detail = editor::skippedEntriesWarning(name, report).value_or("");
            return Refusal::Damaged;
        }
    }
    bool start = false;
    // Only layer 0 is searched; one item of kind "008" is enough, and later items cannot undo the
    // match.
    level.forEachItem(0, [&](int, int, std::string_view item) {
        start = start || editor::kindOf(item) == "008";
    });
    return start ? Refusal::None : Refusal::NoStart;
}

}  // namespace hh::customlevel

namespace hh::customlevel {

Refusal checkLevelFiles(World& world, const LayerFiles& files, std::string* detail) {
    // This level serves the check alone and is dropped on return.
    editor::EditorLevel level;
    if (!addPalette(world, level)) {
        if (detail) *detail = "没有编辑器的物品模板";
        return Refusal::Damaged;
    }
    return loadCheckedLevel(files, level, detail);
}

}  // namespace hh::customlevel
