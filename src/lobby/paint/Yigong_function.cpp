/*
 * Shows and hides the panels of the save dialog in answer to named actions, which runAction looks
 * up in one static table. No picture is written here: the methods toggle objects, and the
 * overwrite question takes its file name from the painting that tools leads to. The dialog and its
 * question are separate objects, so opening or closing the dialog also puts the question away.
 */
#include "lobby/paint/Yigong_function.h"

#include "lobby/SceneObjects.h"
#include "lobby/paint/Tools.h"
#include "platform/ui/UiText.h"

namespace hh {

namespace {

const ActionTable<Yigong_function>& actions() {
    using Y = Yigong_function;
    static const ActionTable<Y> table{{
        {"showsaveui", [](Y& y, const std::string&) { y.showsaveui(); }},
        {"hidesaveui", [](Y& y, const std::string&) { y.hidesaveui(); }},
        {"askoverwrite", [](Y& y, const std::string&) { y.askoverwrite(); }},
        {"hideoverwrite", [](Y& y, const std::string&) { y.hideoverwrite(); }},
        {"savesuccess", [](Y& y, const std::string&) { y.savesuccess(); }},
    }};
    return table;
}

}  // namespace

bool Yigong_function::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

void Yigong_function::visitFields(FieldVisitor& v) {
    v.field("Save_UI", Save_UI);
    v.field("ifoverrite", ifoverrite);
    v.field("savesuc", savesuc);
    v.field("tools", tools);
    v.field("overwriteQuestion", overwriteQuestion);
}

void Yigong_function::showsaveui() {
    setActive(ifoverrite, false);
    setActive(Save_UI, true);
}

void Yigong_function::hidesaveui() {
    setActive(ifoverrite, false);
    setActive(Save_UI, false);
}

void Yigong_function::askoverwrite() {
    Tools* t = tools.get();
    PaintableTexture* p = t ? t->paintable.get() : nullptr;
    // Opening a saved look sets PNGName without its extension, so an empty one means there is no
    // file to replace. With "cat" the question names "cat.png".
    if (!p || p->PNGName.empty()) {
        if (t) t->tell("这是新画的形象，请选择“保存为新形象”");
        return;
    }
    if (GameObject* q = overwriteQuestion.get())
        if (auto* text = q->getComponent<UiText>())
            text->setText("要用现在的画覆盖“" + p->PNGName + ".png”吗？");
    // The question is shown even when its text object is missing.
    setActive(ifoverrite, true);
}

void Yigong_function::hideoverwrite() {
    setActive(ifoverrite, false);
}

void Yigong_function::savesuccess() {
    setActive(savesuc, true);
}

}  // namespace hh
