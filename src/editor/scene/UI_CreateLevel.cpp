/*
 * Drives the editor's palette: two tabs of item buttons, a row of tools and the save button.
 * Init() binds the fixed buttons, registers the templates of both tabs with the level and builds
 * one button per template. After that, clicks go to Select(), CreateState() and FunctionState(),
 * which set the drawing's template name, layer and tool and then update the highlights. Choosing
 * the test tool also hides the editing views and starts play, and choosing another tool ends it.
 */
#include "UI_CreateLevel.h"

#include <cstdio>

#include "Drawing.h"
#include "EditorArt.h"
#include "UI_AttributePanel.h"
#include "editor/model/EditorGrid.h"
#include "editor/model/EditorKinds.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hh::editor {

namespace {

// A widget's highlight is its second child.
void showHighlight(const Ref<GameObject>& button, bool shown) {
    if (!button) return;
    if (Transform* highlight = button->transform().child(1))
        highlight->gameObject().setActive(shown);
}

Button* buttonOf(const Ref<GameObject>& object) {
    return object ? object->getComponent<Button>() : nullptr;
}

std::string twoDigits(int k) {
    // Twelve characters hold the longest 32-bit int, "-2147483648", with its terminating zero.
    char text[12];
    std::snprintf(text, sizeof text, "%02d", k);
    return text;
}

}  // namespace

void UI_CreateLevel::visitFields(FieldVisitor& v) {
    v.field("createParent", createParent);
    v.field("background", background);
    v.field("saveButton", saveButton);
    v.field("saveNotice", saveNotice);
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
    // A Drawing on the same object comes first, and the World's shared one is the fallback. It may
    // still be null, so callers test it.
    if (auto* d = gameObject().getComponent<Drawing>()) return d;
    return Drawing::instance(world());
}

void UI_CreateLevel::Init() {
    Drawing* d = drawing();
    bindButtons();
    for (int i = 0; i < 2; ++i) {
        CreateType& tab = createType[i];
        // One flag per template, and its size is what CreateOpenShow() walks. It must be set
        // before the first Select() below.
        tab.buttonOpenList.assign(tab.objList.size(), false);
        for (const std::string& name : tab.objList) {
            if (d && !d->level().addTemplate(name))
                world().log().warning("编辑器模板名无效: " + name);
        }
        makeItemButtons(i);
    }
    // The order counts. Select() with true switches to tool 0, the next call changes that to tool
    // 2, and CreateState() then opens the first tab without touching the tool.
    Select(0, 0, true);
    FunctionState(2);
    CreateState(0);
}

void UI_CreateLevel::bindButtons() {
    // Listeners hold a Ref and not `this`, so a click arriving after the palette is gone does
    // nothing.
    Ref<UI_CreateLevel> self(this);
    auto call = [self](auto action) {
        return [self, action] {
            if (UI_CreateLevel* palette = self.get()) action(*palette);
        };
    };
    if (Button* save = buttonOf(saveButton))
        save->onClick.addListener(call([](UI_CreateLevel& p) {
            // Saving comes first because the notice reads lastSaveSucceeded.
            p.pressSave();
            p.showSaveResult();
        }));
    for (int i = 0; i < 2; ++i)
        if (Button* tab = buttonOf(createType[i].typeButton))
            tab->onClick.addListener(call([i](UI_CreateLevel& p) { p.CreateState(i); }));
    // The limit kToolCount keeps j within the range FunctionState() accepts, even if content lists
    // more buttons.
    for (int j = 0; j < static_cast<int>(function.buttonList.size()) && j < kToolCount; ++j)
        if (Button* tool = buttonOf(function.buttonList[j]))
            tool->onClick.addListener(call([j](UI_CreateLevel& p) { p.FunctionState(j); }));
}

void UI_CreateLevel::makeItemButtons(int i) {
    CreateType& tab = createType[i];
    tab.buttonList.clear();
    tab.highlights.clear();
    GameObject* content = tab.content.get();
    if (!content) return;
    Ref<UI_CreateLevel> self(this);
    for (int k = 0; k < static_cast<int>(tab.objList.size()); ++k) {
        GameObject* item =
            world().templates().instantiate(kItemButtonTemplate, {}, 0, &content->transform());
        // The item template is expected to hold the clickable button as child 0 and its highlight
        // as child 1.
        Transform* first = item ? item->transform().child(0) : nullptr;
        if (!first) {
            world().log().warning(std::string("编辑器缺少按钮模板 ") + kItemButtonTemplate);
            // Giving up here leaves the button lists shorter than objList. CreateOpenShow() checks
            // the highlight list's size for that reason.
            return;
        }
        // Buttons stand side by side from the left: button k starts k button widths along, and the
        // content is widened below to hold them all.
        if (auto* place = item->getComponent<RectTransform>())
            place->setAnchoredPosition({k * kItemButtonSize, 0});
        GameObject& button = first->gameObject();
        button.setName(twoDigits(k));
        const std::string& name = tab.objList[k];
        if (auto* picture = button.getComponent<UiImage>())
            picture->setSprite(itemSpriteName(name));
        // The caption is changed only for a kind that findKind() knows; otherwise the template's
        // own text remains.
        if (auto* caption = button.getComponentInChildren<UiText>())
            if (const KindInfo* kind = findKind(kindOf(name))) caption->setText(kind->name);
        if (auto* clickable = button.getComponent<Button>())
            clickable->onClick.addListener([self, i, k] {
                // The indices i and k are captured by value, as the loop has moved on by the time
                // of a click.
                if (UI_CreateLevel* palette = self.get()) palette->Select(i, k, true);
            });
        tab.buttonList.push_back(&button);
        Transform* highlight = item->transform().child(1);
        // A missing highlight is stored as null so that position k still belongs to template k.
        tab.highlights.push_back(highlight ? &highlight->gameObject() : nullptr);
    }
    if (auto* place = content->getComponent<RectTransform>())
        place->setSizeDelta(
            {static_cast<float>(tab.objList.size()) * kItemButtonSize, kItemButtonSize});
}

void UI_CreateLevel::showSaveResult() {
    GameObject* notice = saveNotice.get();
    if (!notice) return;
    if (auto* text = notice->getComponent<UiText>())
        text->setText(lastSaveSucceeded ? "关卡已保存" : "保存失败，请检查存储空间");
    // Re-activating restarts the notice's timer.
    notice->setActive(false);
    notice->setActive(true);
}

void UI_CreateLevel::Select(int layer, int index, bool isFunction) {
    if (layer < 0 || layer >= 2) return;
    CreateType& tab = createType[layer];
    if (index < 0 || index >= static_cast<int>(tab.objList.size())) return;
    // nameID is the template name the drawing works with from now on.
    if (Drawing* d = drawing()) d->nameID = tab.objList[index];
    CreateOpenShow(layer, index);
    // Picking an item returns to tool 0. CreateState() passes false so that changing tabs keeps
    // the current tool.
    if (isFunction) FunctionState(0);
}

void UI_CreateLevel::CreateOpenShow(int id, int index) {
    CreateType& tab = createType[id];
    for (size_t k = 0; k < tab.buttonOpenList.size(); ++k) {
        // The flags are kept even where a highlight is missing, and exactly one is set when index
        // is in range.
        tab.buttonOpenList[k] = static_cast<int>(k) == index;
        if (k < tab.highlights.size() && tab.highlights[k])
            tab.highlights[k]->setActive(tab.buttonOpenList[k]);
    }
}

void UI_CreateLevel::FunctionState(int index) {
    if (index < 0 || index >= kToolCount) return;
    Drawing* d = drawing();
    // "-2" closes the attribute panel without saving its rows.
    if (d && d->panel) d->panel->PanelShow("-2");
    FunctionOpenShow(index);
    if (d) d->type = static_cast<Drawing::Type>(index);
    const bool testing = index == static_cast<int>(Drawing::Type::Test);
    if (createParent) createParent->setActive(!testing);
    // This runs before startPlay(), and the palette's createParent is hidden by then.
    if (testing && d) d->GameInitialize();
    // Any tool other than Test asks to stop play, even when none is running.
    if (d) testing ? d->startPlay() : d->stopPlay();
    if (background) background->setActive(!testing);
}

void UI_CreateLevel::FunctionOpenShow(int index) {
    for (int j = 0; j < kToolCount; ++j) {
        // The flag is set for each tool up to kToolCount, while only tools that have a button get
        // a highlight.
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
    // The new tab begins with its first item. If the tab is empty, Select() returns early and the
    // drawing keeps its earlier template name.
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
    // Without a drawing nothing is saved and the result counts as a failure.
    lastSaveSucceeded = d && d->Save();
    return lastSaveSucceeded;
}

}  // namespace hh::editor
