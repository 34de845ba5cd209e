#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hh {

class World;

// The project's content folder, read once at start:
//   project.json            layer names, the start scene
//   scenes/*.scene.json     {"name": "...", "objects": [...]}
//   templates/*.tpl.json    one object; its "name" is the template name
//   anim/*.anim.json        animation clips (read by the animation library)
// Files are UTF-8 JSON meant to be written by people: layers may be given by name, a node may
// say "repeat": {"count": n, "var": "i"} and use ${i} in its strings, and object references
// are paths; "repeat" may carry "step": {"position": [dx, dy]} to lay copies out in a row.
// A template instance may change things inside the template with
//   "set": {"Body#SpriteRenderer.sprite": "look01.active", "NickName.active": false}
// (child path, optional #Type, then the field or header key); such an instance is written out
// in full from the template's file, so it keeps everything but the template name. Every file is
// checked as it is read; a broken file is reported and skipped.
struct ContentReport {
    int scenes = 0;
    int templates = 0;
    std::vector<std::string> errors;
};

class ContentLibrary {
  public:
    bool readProject(const std::filesystem::path& contentDir, std::string* error = nullptr);
    const std::string& startScene() const { return startScene_; }
    const std::map<std::string, int>& layers() const { return layers_; }

    // Adds every scene and template under the folder to the World's registries.
    ContentReport loadInto(World& world, const std::filesystem::path& contentDir);

    // The expanded form of one content node (layer names to numbers, repeats unrolled), as the
    // World's builders read it. Errors are appended.
    nlohmann::json expand(const nlohmann::json& node, std::vector<std::string>& errors) const;

  private:
    nlohmann::json inlineInstance(const nlohmann::json& node,
                                  std::vector<std::string>& errors) const;

    std::map<std::string, int> layers_;
    std::map<std::string, nlohmann::json> templateTrees_;
    std::string startScene_;
};

// Files with `suffix` directly in `dir`, sorted by name.
std::vector<std::filesystem::path> contentFiles(const std::filesystem::path& dir,
                                                const std::string& suffix);
// Null JSON (with the reason) when the file cannot be read or parsed.
nlohmann::json readJsonFile(const std::filesystem::path& file, std::string* error);

}  // namespace hh
