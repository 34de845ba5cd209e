#pragma once

#include <filesystem>
#include <string>

namespace hh {
class ComponentTypes;
class World;
}  // namespace hh

namespace hh::editor {

inline constexpr const char* kEditorSceneName = "LevelEditor";

void registerEditorComponents(ComponentTypes& types);

// Registers the editor's components, its item templates and the "LevelEditor" scene of
// `contentRoot`/editor with the World; false (with `error`) when a file is missing or unreadable.
bool installEditorContent(World& world, const std::filesystem::path& contentRoot,
                          std::string* error = nullptr);

// The content folder of the source tree this program was built from.
std::filesystem::path builtInContentRoot();

}  // namespace hh::editor
