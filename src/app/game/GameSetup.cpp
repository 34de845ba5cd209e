/*
 * Fills a World from the options, and afterwards turns its state into a draw list for each frame.
 * Setup runs in a fixed order: component types, art, project, animation, sound, text, scenes and
 * templates, then the editor's content. The requested scene and level are checked last, when the
 * World's scenes are known. A failure returns an empty string and leaves the World partly filled.
 */
#include "GameSetup.h"

#include <algorithm>

#include "app/registry/GameComponents.h"
#include "editor/scene/EditorContent.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/TextAssets.h"
#include "platform/core/World.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldDrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawList.h"

namespace hh {
namespace {

// Searches depth first through objects and arrays, so a component is found however deep it is
// nested. It matches any object whose "type" equals the name, and other values end the search of
// their branch.
bool hasComponent(const nlohmann::json& node, const std::string& type) {
    if (node.is_object()) {
        if (node.contains("type") && node["type"] == type) return true;
        for (const auto& [key, child] : node.items())
            if (hasComponent(child, type)) return true;
    } else if (node.is_array()) {
        for (const auto& child : node)
            if (hasComponent(child, type)) return true;
    }
    return false;
}

// Level scenes are the ones with the level board; the others (the title, the editor) are not
// played in a room. The custom level's scene has a board but no level of its own: a room brings
// it one.
std::vector<std::string> levelScenes(const std::filesystem::path& contentDir) {
    // The names come from the "name" inside each file, not from the file name. A file that cannot
    // be read as a JSON object is left out without a message.
    std::vector<std::string> levels;
    for (const auto& file : contentFiles(contentDir / "scenes", ".scene.json")) {
        std::string why;
        nlohmann::json scene = readJsonFile(file, &why);
        if (scene.is_object() && scene.contains("name") && scene["name"].is_string() &&
            hasComponent(scene, "UIManager") && !hasComponent(scene, "CustomLevel"))
            levels.push_back(scene["name"].get<std::string>());
    }
    return levels;
}

}  // namespace

std::string setUpGameWorld(World& world, const GameOptions& options, std::string* error) {
    // Scene files refer to components by type name, so the types are registered before any content
    // is loaded.
    registerGameComponents(world.componentTypes());
    world.service<EventSystem>();

    auto& assets = world.service<RenderAssets>();
    if (!options.fontFile.empty()) assets.setFontFile(options.fontFile);
    int pictures = assets.loadFolder(options.generatedDir / "art");
    world.log().info("art: " + std::to_string(pictures) + " sprites");

    ContentLibrary library;
    std::string why;
    // Without a readable project there is no start scene and nothing to play, so this ends the
    // setup.
    if (!library.readProject(options.contentDir, &why)) {
        if (error) *error = "content folder " + options.contentDir.string() + ": " + why;
        return {};
    }
    world.service<AnimationLibrary>().loadFolder(options.contentDir / "anim");
    int clips = world.service<AudioSystem>().loadFolder(options.generatedDir / "audio");
    world.log().info("audio: " + std::to_string(clips) + " clips");
    world.service<TextAssets>().loadFolder(options.contentDir / "text");
    ContentReport report = library.loadInto(world, options.contentDir);
    world.log().info("content: " + std::to_string(report.scenes) + " scenes, " +
                     std::to_string(report.templates) + " templates");
    // The level editor is a scene of its own with its own item templates.
    if (!editor::installEditorContent(world, options.contentDir, &why))
        world.log().warning("level editor: " + why);
    std::string scene = options.scene.empty() ? library.startScene() : options.scene;
    // The project's own start scene goes through the same check as one named on the command line.
    if (!world.scenes().has(scene)) {
        std::string known;
        for (auto& n : world.scenes().names()) known += " " + n;
        if (error) *error = "unknown scene \"" + scene + "\"; known:" + known;
        return {};
    }
    // Existing as a scene is not enough for a level: the title passes the check above but has no
    // board to play on. The message lists the names that would work.
    if (!options.level.empty()) {
        auto levels = levelScenes(options.contentDir);
        if (std::find(levels.begin(), levels.end(), options.level) == levels.end()) {
            std::string known;
            for (auto& n : levels) known += " " + n;
            if (error) *error = "\"" + options.level + "\" is not a level; levels:" + known;
            return {};
        }
    }
    return scene;
}

DrawList composeFrame(World& world) {
    DrawList list;
    list.screen = world.service<Screen>().size();
    // The world goes in before the interface; swapping the calls would put the world's entries
    // after those that belong over it.
    appendWorldDrawList(world, list);
    appendUiDrawList(world, list);
    return list;
}

}  // namespace hh
