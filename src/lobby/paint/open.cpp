/*
 * Turns a file picked by the player into the picture for the stamp tool. Both actions open the
 * same file dialog, and its answer goes to usePicture, which checks size, reading and decoding in
 * that order. A refusal at any of these steps logs the detail and shows the player a short text
 * before the icon or the stamp is touched. An accepted picture is shown in the icon, then handed
 * to Tools, and the stamp panel is opened.
 */
#include "lobby/paint/open.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "lobby/SceneObjects.h"
#include "lobby/paint/Tools.h"
#include "platform/core/World.h"
#include "platform/desktop/FileDialog.h"
#include "platform/image/PictureImport.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hh {

namespace {

const ActionTable<open>& actions() {
    using O = open;
    static const ActionTable<O> table{{
        {"OpenDirectory", [](O& o, const std::string& a) { o.OpenDirectory(a); }},
        {"changephoto", [](O& o, const std::string& a) { o.changephoto(a); }},
    }};
    return table;
}

constexpr PictureImportLimits kLimits{};

// The size text spells out its numbers instead of reading them from kLimits, so a change of the
// limits needs a change here too. None gives an empty text.
std::string refusalText(PictureImportRefusal r) {
    switch (r) {
        case PictureImportRefusal::TooLarge:
            return "图片太大了，请选择不超过 4096 × 4096 像素、32 MB 以内的图片";
        case PictureImportRefusal::NotPicture:
            return "只能导入 PNG 或 JPG 图片";
        case PictureImportRefusal::Damaged:
            return "图片已损坏，无法读取";
        case PictureImportRefusal::None:
            break;
    }
    return {};
}

}  // namespace

bool open::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

void open::visitFields(FieldVisitor& v) {
    v.field("myhead", myhead);
    v.field("myicon", myicon);
    v.field("tools", tools);
}

void open::OpenDirectory(const std::string&) {
    choose();
}

void open::changephoto(const std::string&) {
    choose();
}

void open::choose() {
    FileDialog::Request request;
    request.title = "选择文件";
    request.filterName = "文件(*.png;*.jpg;*.PNG;*.JPG)";
    request.patterns = {"*.png", "*.jpg", "*.jpeg", "*.PNG", "*.JPG", "*.JPEG"};
    if (const char* home = std::getenv("HOME")) request.startFolder = home;
    // The callback holds a Ref and tests it before use instead of relying on a bare this pointer;
    // if it yields nothing, the chosen path is dropped.
    Ref<open> self(this);
    bool started = world().service<FileDialog>().openFile(
        request, [self](std::optional<std::filesystem::path> chosen) {
            // A cancelled dialog changes nothing.
            if (open* o = self.get(); o && chosen) o->usePicture(*chosen);
        });
    if (!started)
        if (Tools* t = tools.get()) t->tell("无法打开选择文件的窗口");
}

bool open::usePicture(const std::filesystem::path& file) {
    Tools* t = tools.get();
    // Returns false so that each failed check can log, notify and leave in a single return
    // statement.
    auto refuse = [&](const std::string& text, const std::string& detail) {
        world().log().info("picture not imported: " + file.string() + " (" + detail + ")");
        if (t) t->tell(text);
        return false;
    };
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) return refuse("无法读取这个文件", ec.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kLimits.maxFileBytes)
        return refuse(refusalText(PictureImportRefusal::TooLarge), std::to_string(size) + " bytes");
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // This also catches a file that could not be opened, or that became shorter after its size was
    // taken.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
        return refuse("无法读取这个文件", "short read");
    // The frame the picture has to fit is that of the current painting; 360 by 300 stands in when
    // there is no painting to ask.
    int w = 360, h = 300;
    if (t && t->paintable) {
        w = t->paintable->picture().width();
        h = t->paintable->picture().height();
    }
    ImportedPicture imported = importPicture(bytes, w, h, kLimits);
    if (!imported.picture) return refuse(refusalText(imported.refusal), imported.detail);
    if (UiImage* icon = myicon.get()) {
        icon->setSprite(Sprite::whole(std::make_shared<Texture2D>(*imported.picture)));
        icon->setColor(Color::white());
        // The picture keeps its proportions inside the icon's box.
        if (auto* rt = icon->gameObject().getComponent<RectTransform>()) {
            // The box is measured once, because setSizeDelta below overwrites it. In a 100 by 100
            // box a 200 by 100 picture gets k = 0.5 and makes the icon 100 by 50; measured again,
            // that smaller size would shrink a following 100 by 200 picture to 25 by 50 instead of
            // 50 by 100.
            if (iconBox_.x <= 0) iconBox_ = rt->sizeDelta();
            float k = std::min(iconBox_.x / imported.picture->width(),
                               iconBox_.y / imported.picture->height());
            rt->setSizeDelta({imported.picture->width() * k, imported.picture->height() * k});
        }
    }
    if (t) {
        // The move comes after the icon is done, since the icon code still reads the picture and
        // its size.
        t->setStampPicture(std::move(*imported.picture));
        t->selectTool(Tools::Tool::Picture);
    }
    setActive(myhead, true);
    return true;
}

}  // namespace hh
