/*
 * Feeds a World with what the editor scene needs and reads the names its palette offers.
 * installEditorContent registers component types and pictures, then adds the item templates and
 * the scene from two JSON files, and last fills the World's PaletteTemplates through
 * readPaletteTemplates. That function parses the same files on its own and needs no World, so the
 * names can be had without installing anything. Failures travel as a false result plus an optional
 * message.
 */
#include "EditorContent.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "Create_Tool.h"
#include "DistantView.h"
#include "Drawing.h"
#include "EditorArt.h"
#include "GridBackdrop.h"
#include "GridData_Obj.h"
#include "LoadData.h"
#include "SpriteSwitch.h"
#include "UI_AttributePanel.h"
#include "UI_CreateLevel.h"
#include "editor/model/PaletteTemplates.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiComponents.h"
#include "sdasdsa.h"

namespace hh::editor {

namespace {

// The result is false in all cases, so that callers can write `return fail(...)`; a null `error`
// drops the message.
bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::optional<nlohmann::json> readJson(const std::filesystem::path& file, std::string* error) {
    auto text = readWholeFile(file);
    if (!text) {
        fail(error, "cannot read " + file.string());
        return std::nullopt;
    }
    // The false argument turns exceptions off: bad text comes back as a discarded value, which the
    // next test catches.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded()) {
        fail(error, file.string() + " is not JSON");
        return std::nullopt;
    }
    return json;
}

// The first component node of type `type` anywhere in a scene tree.
const nlohmann::json* findComponent(const nlohmann::json& node, std::string_view type) {
    // Searches depth first, a node before its children. The result points into the tree passed in,
    // so it is valid only while that tree lives.
    if (node.is_object()) {
        auto it = node.find("type");
        if (it != node.end() && it->is_string() && it->get_ref<const std::string&>() == type)
            return &node;
    }
    if (node.is_object() || node.is_array())
        for (const nlohmann::json& child : node)
            if (const nlohmann::json* found = findComponent(child, type)) return found;
    return nullptr;
}

}  // namespace

void registerEditorComponents(ComponentTypes& types) {
    // The editor's content also names the engine's own classes.
    registerRenderComponents(types);
    registerUiComponents(types);
    registerPhysicsComponents(types);
    types.add<Create_Tool>();
    types.add<DistantView>();
    types.add<Drawing>();
    types.add<GridBackdrop>();
    types.add<GridData_Obj>();
    types.add<LoadData>();
    types.add<SpriteSwitch>();
    types.add<UI_AttributePanel>();
    types.add<UI_CreateLevel>();
    types.add<sdasdsa>();
}

bool installEditorContent(World& world, const std::filesystem::path& contentRoot,
                          std::string* error) {
    // Types go in first, as the content added below refers to components by type name.
    registerEditorComponents(world.componentTypes());
    registerEditorArt(world.service<RenderAssets>());
    world.service<EventSystem>();
    const std::filesystem::path folder = contentRoot / "editor";
    const auto templatesFile = folder / "EditorTemplates.json";
    auto templatesText = readWholeFile(templatesFile);
    if (!templatesText) return fail(error, "cannot read " + templatesFile.string());
    auto templates = nlohmann::json::parse(*templatesText, nullptr, false);
    // A failed parse is no object and ends the test at once. On an object the non-const [] adds a
    // null for an absent key, so a missing list ends here too.
    if (!templates.is_object() || !templates["templates"].is_object())
        return fail(error, templatesFile.string() + " is not a template list");
    for (auto& [name, node] : templates["templates"].items()) {
        std::string why;
        // The first template refused ends the installation; what was added before it stays in the
        // World.
        if (!world.templates().addFromJson(name, node.dump(), &why))
            return fail(error, "template " + name + ": " + why);
    }
    const auto sceneFile = folder / (std::string(kEditorSceneName) + ".scene.json");
    auto sceneText = readWholeFile(sceneFile);
    if (!sceneText) return fail(error, "cannot read " + sceneFile.string());
    std::string why;
    if (!world.scenes().addFromJson(kEditorSceneName, *sceneText, &why))
        return fail(error, sceneFile.string() + ": " + why);
    return readPaletteTemplates(contentRoot, world.service<PaletteTemplates>().names, error);
}

bool readPaletteTemplates(const std::filesystem::path& contentRoot, std::vector<std::string>& names,
                          std::string* error) {
    // Cleared before a file is read, so a failure leaves an empty list and not the old names.
    names.clear();
    const std::filesystem::path folder = contentRoot / "editor";
    auto templates = readJson(folder / "EditorTemplates.json", error);
    if (!templates) return false;
    if (!templates->is_object() || !(*templates)["templates"].is_object())
        return fail(error, (folder / "EditorTemplates.json").string() + " is not a template list");
    auto scene = readJson(folder / (std::string(kEditorSceneName) + ".scene.json"), error);
    if (!scene) return false;
    const nlohmann::json* palette = findComponent(*scene, "UI_CreateLevel");
    if (!palette) return fail(error, std::string(kEditorSceneName) + " has no palette");
    const nlohmann::json& defined = (*templates)["templates"];
    for (int tab = 0; tab < 2; ++tab) {
        auto list = palette->find("createType." + std::to_string(tab) + ".objList");
        // A tab without a list is passed over and is no error.
        if (list == palette->end() || !list->is_array()) continue;
        // Keeps the order of the palette and any repeated names; an entry that is no string or has
        // no template is dropped without a message.
        for (const nlohmann::json& name : *list)
            if (name.is_string() && defined.contains(name.get_ref<const std::string&>()))
                names.push_back(name.get<std::string>());
    }
    return true;
}

std::filesystem::path builtInContentRoot() {
    // The macro is fixed when the program is compiled, so the path stays the same wherever the
    // program is moved later.
    return HOOKHAMMER_CONTENT_DIR;
}

}  // namespace hh::editor
