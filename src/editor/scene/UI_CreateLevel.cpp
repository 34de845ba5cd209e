#include "UI_CreateLevel.h"

#include "Drawing.h"
#include "UI_AttributePanel.h"
#include "platform/core/World.h"

namespace hh::editor {

namespace {

// A widget's highlight is its second child.
void showHighlight(const Ref<GameObject>& button, bool shown) {
    if (!button) return;
    if (Transform* highlight = button->transform().child(1))
        highlight->gameObject().setActive(shown);
}

}  // namespace

void UI_CreateLevel::visitFields(FieldVisitor& v) {
    v.field("createParent", createParent);
    v.field("background", background);
    v.field("saveButton", saveButton);
    v.field("function.buttonList", function.buttonList);
    for (int i = 0; i < 2; ++i) {
        const std::string prefix = "createType." + std::to_string(i) + ".";
        v.field(prefix + "typeButton", createType[i].typeButton);
        v.field(prefix + "parentObj", createType[i].parentObj);
        v.field(prefix + "content", createType[i].content);
        v.field(prefix + "objList", createType[i].objList);
    }
}

Drawing* UI_CreateLevel::drawing() const {
    if (auto* d = gameObject().getComponent<Drawing>()) return d;
    return Drawing::instance(world());
}

void UI_CreateLevel::Init() {
    Drawing* d = drawing();
    for (int i = 0; i < 2; ++i) {
        CreateType& tab = createType[i];
        tab.buttonOpenList.assign(tab.objList.size(), false);
        for (const std::string& name : tab.objList) {
            if (d && !d->level().addTemplate(name))
                world().log().warning("编辑器模板名无效: " + name);
        }
    }
    Select(0, 0, true);
    FunctionState(2);
    CreateState(0);
}

void UI_CreateLevel::Select(int layer, int index, bool isFunction) {
    if (layer < 0 || layer >= 2) return;
    CreateType& tab = createType[layer];
    if (index < 0 || index >= static_cast<int>(tab.objList.size())) return;
    if (Drawing* d = drawing()) d->nameID = tab.objList[index];
    CreateOpenShow(layer, index);
    if (isFunction) FunctionState(0);
}

void UI_CreateLevel::CreateOpenShow(int id, int index) {
    CreateType& tab = createType[id];
    for (size_t k = 0; k < tab.buttonOpenList.size(); ++k)
        tab.buttonOpenList[k] = static_cast<int>(k) == index;
}

void UI_CreateLevel::FunctionState(int index) {
    if (index < 0 || index >= kToolCount) return;
    Drawing* d = drawing();
    if (d && d->panel) d->panel->PanelShow("-2");
    FunctionOpenShow(index);
    if (d) d->type = static_cast<Drawing::Type>(index);
    const bool testing = index == static_cast<int>(Drawing::Type::Test);
    if (createParent) createParent->setActive(!testing);
    if (testing && d) d->GameInitialize();
    if (background) background->setActive(!testing);
}

void UI_CreateLevel::FunctionOpenShow(int index) {
    for (int j = 0; j < kToolCount; ++j) {
        function.buttonOpenList[j] = j == index;
        if (j < static_cast<int>(function.buttonList.size()))
            showHighlight(function.buttonList[j], j == index);
    }
}

void UI_CreateLevel::CreateState(int id) {
    if (id < 0 || id >= 2) return;
    Drawing* d = drawing();
    if (d && d->panel) d->panel->PanelShow("-2");
    if (d) d->create_Layer = static_cast<Drawing::Create_Layer>(id);
    Select(id, 0, false);
    for (int i = 0; i < 2; ++i) {
        createType[i].pageShown = i == id;
        createType[i].typeButtonOpen = i == id;
        if (createType[i].parentObj) createType[i].parentObj->setActive(i == id);
        if (createType[i].typeButton)
            if (Transform* open = createType[i].typeButton->transform().find("Open"))
                open->gameObject().setActive(i == id);
    }
}

bool UI_CreateLevel::pressSave() {
    Drawing* d = drawing();
    lastSaveSucceeded = d && d->Save();
    return lastSaveSucceeded;
}

}  // namespace hh::editor
