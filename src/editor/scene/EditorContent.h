#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace hh {
class ComponentTypes;
class World;
}  // namespace hh

namespace hh::editor {

inline constexpr const char* kEditorSceneName = "LevelEditor";

void registerEditorComponents(ComponentTypes& types);

// Registers the editor's components, its item templates, the "LevelEditor" scene of
// `contentRoot`/editor and the palette's template names (PaletteTemplates) with the World; false
// (with `error`) when a file is missing or unreadable.
bool installEditorContent(World& world, const std::filesystem::path& contentRoot,
                          std::string* error = nullptr);

// The template names of the editor scene's palette, tab 0 then tab 1, as far as the item template
// file defines them: what the editor can place, without building its scene. False (with `error`)
// when a file is missing or unreadable.
bool readPaletteTemplates(const std::filesystem::path& contentRoot, std::vector<std::string>& names,
                          std::string* error = nullptr);

// The content folder of the source tree this program was built from.
std::filesystem::path builtInContentRoot();

}  // namespace hh::editor
