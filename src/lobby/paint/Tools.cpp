/*
 * Runs the painting workshop's interface: buttons reach it by action name, and frameStep reads the
 * pointer and wheel each time it is called. The four tool panels themselves hold the chosen tool:
 * selectTool shows one of them and currentTool reads back which is visible. pointer follows a
 * single finger and turns its touches into strokes, fills or stamps on the PaintableTexture.
 * Saving writes that picture through LookFiles and ends in afterSave, which tidies the interface.
 * Colour and brush size are pushed to the canvas when they change, not read at each stroke.
 */
#include "lobby/paint/Tools.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "account/maidian.h"
#include "lobby/SceneObjects.h"
#include "lobby/paint/LoadAllPic.h"
#include "paint/LookFiles.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RichText.h"
#include "platform/render/Screen.h"
#include "platform/store/AnalyticsClient.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hh {

namespace {

// Maps the action names to calls. Most entries ignore the argument; Tool, BrushSize and
// ChangePaintColor use it.
const ActionTable<Tools>& actions() {
    using T = Tools;
    static const ActionTable<T> table{{
        {"savepng", [](T& t, const std::string&) { t.savepng(); }},
        {"savepng2", [](T& t, const std::string&) { t.savepng2(); }},
        {"ChangePaintColor", [](T& t, const std::string& a) { t.ChangePaintColor(a); }},
        {"Zoomin", [](T& t, const std::string&) { t.Zoomin(); }},
        {"Zoomout", [](T& t, const std::string&) { t.Zoomout(); }},
        {"left", [](T& t, const std::string&) { t.left(); }},
        {"right", [](T& t, const std::string&) { t.right(); }},
        {"up", [](T& t, const std::string&) { t.up(); }},
        {"down", [](T& t, const std::string&) { t.down(); }},
        {"Reset", [](T& t, const std::string&) { t.Reset(); }},
        {"SwitchSkin", [](T& t, const std::string&) { t.SwitchSkin(); }},
        {"SwitchSetting", [](T& t, const std::string&) { t.SwitchSetting(); }},
        {"NotNoticeAnyMore", [](T& t, const std::string&) { t.NotNoticeAnyMore(); }},
        {"backtologin", [](T& t, const std::string&) { t.backtologin(); }},
        {"Undo", [](T& t, const std::string&) { t.undo(); }},
        {"Tool",
         [](T& t, const std::string& a) {
             // "Drink", "Ease" and "Image" pick their tools, and any other word falls through to
             // the brush.
             t.selectTool(a == "Drink"   ? Tools::Tool::Fill
                          : a == "Ease"  ? Tools::Tool::Eraser
                          : a == "Image" ? Tools::Tool::Picture
                                         : Tools::Tool::Brush);
         }},
        {"BrushSize", [](T& t, const std::string& a) { t.setBrushSize(std::atoi(a.c_str())); }},
        {"TypedColor",
         [](T& t, const std::string&) {
             auto* f = t.colorField ? t.colorField->getComponent<InputField>() : nullptr;
             // ChangePaintColor returns false without touching the colour, so after this notice
             // the player goes on with the old one.
             if (f && !t.ChangePaintColor(f->text()))
                 t.tell("颜色要写成六位十六进制数，例如 FF8800");
         }},
        {"ModelBody",
         [](T& t, const std::string&) {
             if (auto* p = t.paintable.get()) p->setKind(PaintableTexture::Kind::Body);
         }},
        {"ModelHammer",
         [](T& t, const std::string&) {
             if (auto* p = t.paintable.get()) p->setKind(PaintableTexture::Kind::Hammer);
         }},
    }};
    return table;
}

void putText(const Ref<GameObject>& o, const std::string& text) {
    if (GameObject* g = o.get())
        if (auto* t = g->getComponentInChildren<UiText>(true)) t->setText(text);
}

}  // namespace

bool Tools::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

void Tools::visitFields(FieldVisitor& v) {
    v.field("Model", Model);
    v.field("paintable", paintable);
    v.field("pngname", pngname);
    v.field("color", color);
    v.field("paint", paint);
    v.field("drink", drink);
    v.field("ease", ease);
    v.field("image", image);
    v.field("Paint", Paint);
    v.field("Drink", Drink);
    v.field("Ease", Ease);
    v.field("Image", Image);
    v.field("paint_brush", paint_brush);
    v.field("paintinplatte", paintinplatte);
    v.field("save", save);
    v.field("savesuccess", savesuccess);
    v.field("my_Skins", my_Skins);
    v.field("Setting", Setting);
    v.field("NoticeforGHS", NoticeforGHS);
    v.field("load", load);
    v.field("message", message);
    v.field("colorField", colorField);
    v.field("brushSizeText", brushSizeText);
}

void Tools::start() {
    World& w = world();
    if (maidian* m = w.findFirst<maidian>(true))
        m->GameDataAcquires("EnterLevelPaint");
    else
        w.service<AnalyticsClient>().send("EnterLevelPaint");
    // The mere presence of the key counts, whatever its value.
    if (w.prefs().hasKey("NotNoticeAnymore")) setActive(NoticeforGHS, false);
    showColor();
    showName();
    // Passing the canvas its own radius changes nothing there, but brings the size label up to
    // date.
    if (PaintableTexture* p = paintable.get()) setBrushSize(p->canvas().brushRadius());
    // A tool panel already open in the scene is kept; the brush is only the fallback.
    if (!isActive(Paint) && !isActive(Drink) && !isActive(Ease) && !isActive(Image))
        selectTool(Tool::Brush);
}

// Saving.

void Tools::savepng() {
    // Saves the picture as a new file under a random name, while savepng2 writes over the file the
    // picture already has.
    PaintableTexture* p = paintable.get();
    if (!p || !p->gameObject().activeInHierarchy()) return;
    setActive(savesuccess, true);
    std::string name = "My_Skin" + std::to_string(world().random().range(0, 99999999));
    p->PNGName = name;
    paint::LookFiles files(world().dataFolder(), world().log());
    // The returned value is the full file name on success and empty on failure, in which case the
    // success notice shown above is taken down again.
    auto written = files.saveNew(name, p->encodeToPNG());
    if (!written) {
        setActive(savesuccess, false);
        tell("保存失败了，请检查存储空间");
        return;
    }
    // The name actually written: a later overwrite must reach this file, not the one whose
    // name was taken.
    p->PNGName = written->substr(0, written->size() - 4);
    afterSave(*written);
}

void Tools::savepng2() {
    PaintableTexture* p = paintable.get();
    // Without a name there is no file to overwrite, so a picture never saved or reopened is left
    // alone.
    if (!p || p->PNGName.empty() || !p->gameObject().activeInHierarchy()) return;
    std::string file = p->PNGName + ".png";
    paint::LookFiles files(world().dataFolder(), world().log());
    if (!files.overwrite(file, p->encodeToPNG())) {
        tell("保存失败了，请检查存储空间");
        return;
    }
    setActive(savesuccess, true);
    afterSave(file);
}

void Tools::afterSave(const std::string& fileName) {
    putText(savesuccess, "保存成功：" + fileName);
    showName();
    selectTool(Tool::Brush);
    setActive(save, false);
    // Only an open list is rebuilt here; a closed one is read afresh when SwitchSkin opens it.
    if (LoadAllPic* l = load.get(); l && isActive(my_Skins)) l->myskin();
    // A local copy lets the delayed step hold just the notice instead of this component.
    Ref<GameObject> notice = savesuccess;
    startSequence().wait(1.0f).then([notice] { setActive(notice, false); });
}

void Tools::showName() {
    PaintableTexture* p = paintable.get();
    putText(pngname, p && !p->PNGName.empty() ? p->PNGName + ".png" : "新形象（未保存）");
}

// Colour.

bool Tools::ChangePaintColor(const std::string& colorstring) {
    // Insisting on six characters turns away shorthand and forms with an alpha part before
    // parsing.
    if (colorstring.size() != 6) return false;
    auto c = parseHtmlColor("#" + colorstring);
    if (!c) return false;
    color = *c;
    showColor();
    return true;
}

void Tools::showColor() {
    // Clamps before scaling, then rounds: 0.5 gives 127.5 and so 128, while 1.2 gives 255 rather
    // than overflowing the byte.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); };
    if (PaintableTexture* p = paintable.get())
        p->canvas().setColor({byte(color.r), byte(color.g), byte(color.b), 255});
    for (auto* o : {&paint_brush, &paintinplatte})
        if (GameObject* g = o->get())
            if (auto* img = g->getComponent<UiImage>()) img->setColor(color);
}

// Camera.

void Tools::Zoomin() {
    // A larger orthographic size takes in more of the scene, so the canvas looks smaller after
    // Zoomin and larger after Zoomout.
    if (Camera* c = Camera::main(world())) c->setOrthographicSize(c->orthographicSize() + 0.02f);
}

void Tools::Zoomout() {
    Camera* c = Camera::main(world());
    // The limit is above the step so that the size stays positive: from 0.025 one step still
    // leaves 0.005, while 0.024 is refused.
    if (c && c->orthographicSize() >= 0.025f) c->setOrthographicSize(c->orthographicSize() - 0.02f);
}

namespace {
// Shifts the camera, not the canvas, so the picture appears to slide the opposite way. The depth
// is kept.
void moveCamera(World& w, float dx, float dy) {
    if (Camera* c = Camera::main(w)) {
        Vec3 p = c->transform().position();
        c->transform().setPosition(Vec3(p.x + dx, p.y + dy, p.z));
    }
}
}  // namespace

void Tools::left() {
    moveCamera(world(), -0.01f, 0);
}
void Tools::right() {
    moveCamera(world(), 0.01f, 0);
}
void Tools::up() {
    moveCamera(world(), 0, 0.01f);
}
void Tools::down() {
    moveCamera(world(), 0, -0.01f);
}

// Centres the view again but leaves the zoom as it is.
void Tools::Reset() {
    if (Camera* c = Camera::main(world())) {
        Vec3 p = c->transform().position();
        c->transform().setPosition(Vec3(0, 0, p.z));
    }
}

// Panels and notices.

void Tools::SwitchSkin() {
    bool open = !isActive(my_Skins);
    setActive(my_Skins, open);
    // Reading the folder on each opening picks up looks saved while the list was closed.
    if (LoadAllPic* l = load.get(); l && open) l->myskin();
}

void Tools::SwitchSetting() {
    setActive(Setting, !isActive(Setting));
}

void Tools::NotNoticeAnyMore() {
    // start looks for this key and then hides the notice on later visits.
    world().prefs().setString("NotNoticeAnymore", "yes");
    setActive(NoticeforGHS, false);
}

void Tools::backtologin() {
    world().scenes().load("Login");
}

void Tools::tell(const std::string& text) {
    putText(message, text);
    if (GameObject* m = message.get()) {
        // Shown again, so its timer starts again.
        m->setActive(false);
        m->setActive(true);
    }
}

// Tools.

void Tools::selectTool(Tool t) {
    // Each panel is set from the same value, so choosing one tool closes the other three.
    setActive(Paint, t == Tool::Brush);
    setActive(Drink, t == Tool::Fill);
    setActive(Ease, t == Tool::Eraser);
    setActive(Image, t == Tool::Picture);
}

Tools::Tool Tools::currentTool() const {
    // A panel hidden with the whole paint interface (the try-on panel is open) is no tool.
    auto shown = [](const Ref<GameObject>& o) { return o && o->activeInHierarchy(); };
    if (shown(Paint)) return Tool::Brush;
    if (shown(Drink)) return Tool::Fill;
    if (shown(Ease)) return Tool::Eraser;
    if (shown(Image)) return Tool::Picture;
    return Tool::None;
}

bool Tools::undo() {
    PaintableTexture* p = paintable.get();
    return p && p->undo();
}

void Tools::setBrushSize(int radius) {
    PaintableTexture* p = paintable.get();
    if (!p) return;
    // The radius is held between 0 and 40. The label shows the width across, with the centre pixel
    // counted: radius 0 reads 1, radius 3 reads 7, radius 40 reads 81.
    p->canvas().setBrushRadius(std::clamp(radius, 0, 40));
    putText(brushSizeText, "笔刷 " + std::to_string(p->canvas().brushRadius() * 2 + 1));
}

// Pointer.

void Tools::frameStep() {
    // Input is handled before the cursors are placed, and at most one cursor picture is shown, the
    // one of the current tool.
    pointer();
    wheel();
    Tool t = currentTool();
    follow(paint, t == Tool::Brush);
    follow(drink, t == Tool::Fill);
    follow(ease, t == Tool::Eraser);
    follow(image, t == Tool::Picture);
}

void Tools::wheel() {
    Input& in = world().service<Input>();
    float notches = in.axis("Mouse ScrollWheel");
    // Over a panel the wheel scrolls it (the saved-looks list), not the view.
    if (notches == 0 || world().service<EventSystem>().isPointerOverUI(in.mousePosition())) return;
    // A turn is one press of the camera buttons; turned away, the canvas comes nearer.
    if (notches > 0)
        Zoomout();
    else
        Zoomin();
}

void Tools::follow(Ref<GameObject>& cursor, bool shown) {
    GameObject* g = cursor.get();
    if (!g) return;
    // Switches the object only on a real change, not on every frame.
    if (g->activeSelf() != shown) g->setActive(shown);
    if (!shown) return;
    auto* rt = g->getComponent<RectTransform>();
    if (!rt) return;
    // Its corner is the hot spot: the picture hangs below and right of the pointer.
    Vec2 screen = world().service<Screen>().size();
    float scale = Canvas::scaleFor(screen);
    Vec2 p = world().service<Input>().mousePosition();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0, 1});
    // Anchored at the bottom-left corner, the position counts in canvas units, so screen pixels
    // are divided by the scale: a pointer at (600, 300) with scale 2 gives (300, 150).
    rt->setAnchoredPosition({p.x / scale, p.y / scale});
}

// Follows one finger from press to release. finger_ is -1 while none is followed; once set, other
// touches are ignored until that finger is lifted.
void Tools::pointer() {
    PaintableTexture* p = paintable.get();
    if (!p || !p->gameObject().activeInHierarchy()) return;
    Input& input = world().service<Input>();
    const Touch* touch = nullptr;
    if (finger_ >= 0) {
        touch = input.touchById(finger_);
    } else {
        // Only a touch that has just begun can be taken up, so a press that started on a panel or
        // beside the picture does not turn into a stroke by sliding onto it.
        for (const Touch& t : input.touches())
            if (t.phase == TouchPhase::Began) {
                touch = &t;
                break;
            }
    }
    // The followed touch can vanish without an end phase; the stroke is closed here so that it
    // does not stay open.
    if (!touch) {
        if (stroking_) p->endStroke();
        finger_ = -1;
        stroking_ = false;
        return;
    }
    if (touch->phase == TouchPhase::Began) {
        // A press on a button or panel is not painting.
        if (world().service<EventSystem>().isPointerOverUI(touch->position)) return;
        // A press must land inside the picture, hence pixelAt. The later steps use pixelUnder,
        // which lets the stroke cross the edge and return.
        auto at = p->pixelAt(touch->position);
        if (!at) return;
        finger_ = touch->fingerId;
        switch (currentTool()) {
            case Tool::Brush:
                p->beginStroke(paint::PaintCanvas::Tool::Brush, *at);
                break;
            case Tool::Eraser:
                p->beginStroke(paint::PaintCanvas::Tool::Eraser, *at);
                break;
            case Tool::Fill:
                p->fill(*at);
                break;
            case Tool::Picture:
                // stamp_ is the chosen picture; until there is one, a press only brings up the
                // notice asking for it.
                if (stamp_)
                    p->stamp(*stamp_, *at);
                else
                    tell("先选择一张图片");
                break;
            case Tool::None:
                break;
        }
        // Fill and stamp are done with the press itself. Their finger is still followed until it
        // lifts, but its movement paints nothing.
        stroking_ = currentTool() == Tool::Brush || currentTool() == Tool::Eraser;
        return;
    }
    if (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled) {
        if (stroking_) {
            // Draws up to the point of release first, since the finger may have moved since the
            // last step.
            if (auto at = p->pixelUnder(touch->position)) p->continueStroke(*at);
            p->endStroke();
        }
        finger_ = -1;
        stroking_ = false;
        return;
    }
    if (stroking_ && touch->phase == TouchPhase::Moved)
        if (auto at = p->pixelUnder(touch->position)) p->continueStroke(*at);
}

}  // namespace hh
