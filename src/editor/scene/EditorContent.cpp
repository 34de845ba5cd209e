#include "EditorContent.h"

#include <nlohmann/json.hpp>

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

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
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
    registerEditorComponents(world.componentTypes());
    registerEditorArt(world.service<RenderAssets>());
    world.service<EventSystem>();
    const std::filesystem::path folder = contentRoot / "editor";
    const auto templatesFile = folder / "EditorTemplates.json";
    auto templatesText = readWholeFile(templatesFile);
    if (!templatesText) return fail(error, "cannot read " + templatesFile.string());
    auto templates = nlohmann::json::parse(*templatesText, nullptr, false);
    if (!templates.is_object() || !templates["templates"].is_object())
        return fail(error, templatesFile.string() + " is not a template list");
    for (auto& [name, node] : templates["templates"].items()) {
        std::string why;
        if (!world.templates().addFromJson(name, node.dump(), &why))
            return fail(error, "template " + name + ": " + why);
    }
    const auto sceneFile = folder / (std::string(kEditorSceneName) + ".scene.json");
    auto sceneText = readWholeFile(sceneFile);
    if (!sceneText) return fail(error, "cannot read " + sceneFile.string());
    std::string why;
    if (!world.scenes().addFromJson(kEditorSceneName, *sceneText, &why))
        return fail(error, sceneFile.string() + ": " + why);
    return true;
}

std::filesystem::path builtInContentRoot() {
    return HOOKHAMMER_CONTENT_DIR;
}

}  // namespace hh::editor
