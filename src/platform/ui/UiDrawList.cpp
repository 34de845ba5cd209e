/*
 * Flattens the enabled canvases of a world into one ordered list of quads and texts, where the
 * order of the items is the order of drawing. appendUiDrawList sorts the canvases and hands each
 * outermost one to a UiCollector, which walks the tree depth first: an object is placed, its
 * enabled pictures and texts are added, then its children follow. The clip rectangle is passed
 * down by value, so a change reaches only the subtree below it. Input state comes in through
 * Selectable, which tints pictures on its own object, and through the focused field, which changes
 * the text shown.
 */
#include "UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "EventSystem.h"
#include "InputField.h"
#include "RawImage.h"
#include "RectTransform.h"
#include "ScrollList.h"
#include "Selectable.h"
#include "UiImage.h"
#include "UiText.h"
#include "platform/input/Input.h"
#include "platform/render/RenderAssets.h"

namespace hh {
namespace {

// The first enabled Selectable that is blocked or pressed decides. Being not interactable is
// tested before being pressed, so a blocked widget looks faded even while a finger is on it. The
// tint is multiplied in, and only the faded one also halves the alpha.
Color stateTint(const GameObject& o) {
    for (Selectable* s : o.getComponents<Selectable>()) {
        if (!s->enabled()) continue;
        if (!s->interactable()) return {0.78f, 0.78f, 0.78f, 0.5f};
        if (s->isPressed()) return {0.78f, 0.78f, 0.78f, 1};
    }
    return Color::white();
}

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Upright box around the four transformed corners, since a clip cannot be turned. For a rotated
// object it is larger than the object itself: a 100 by 100 square turned by 45 degrees gives about
// 141 by 141.
Rect screenBounds(const UiPlacement& p) {
    const Rect& r = p.rect;
    Vec2 c[4] = {p.toScreen.apply({r.x, r.y}), p.toScreen.apply({r.x + r.width, r.y}),
                 p.toScreen.apply({r.x + r.width, r.y + r.height}),
                 p.toScreen.apply({r.x, r.y + r.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

class UiCollector {
  public:
    UiCollector(World& world, DrawList& out) : world_(world), out_(out) {
        // Without an event system focused_ stays null, and no text gets a caret.
        if (auto* es = world.findService<EventSystem>()) focused_ = es->focused();
    }

    // An inactive object, or one that cannot be placed, ends the walk here, so its whole subtree
    // is left out.
    void visit(GameObject& o, std::optional<Rect> clip) {
        if (!o.activeInHierarchy()) return;
        auto placed = placeUi(o, out_.screen);
        if (!placed) return;
        Color tint = stateTint(o);
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* img = dynamic_cast<UiImage*>(c.get()))
                addImage(*img, *placed, tint, clip);
            else if (auto* raw = dynamic_cast<RawImage*>(c.get()))
                addRaw(*raw, *placed, tint, clip);
            else if (auto* text = dynamic_cast<UiText*>(c.get()))
                addText(*text, *placed, clip);
        }
        // Set after the object's own components were added, so the list clips its children but not
        // its own background.
        if (o.getComponent<ScrollList>()) clip = screenBounds(*placed);
        for (Transform* child : o.transform().children()) visit(child->gameObject(), clip);
    }

  private:
    // Corners and uvs run in the same order around the rectangle, so entry i of one belongs to
    // entry i of the other. A null texture is passed on and stands for a flat colour.
    void quad(const UiPlacement& p, Rect r, std::shared_ptr<const Texture2D> tex,
              std::array<Vec2, 4> uvs, Color color, std::optional<Rect> clip) {
        if (color.a <= 0) return;
        DrawQuad q;
        q.texture = std::move(tex);
        q.corners = {p.toScreen.apply({r.x, r.y}), p.toScreen.apply({r.x + r.width, r.y}),
                     p.toScreen.apply({r.x + r.width, r.y + r.height}),
                     p.toScreen.apply({r.x, r.y + r.height})};
        q.uvs = uvs;
        q.color = color;
        q.clip = clip;
        out_.items.push_back(std::move(q));
    }

    void addImage(UiImage& img, const UiPlacement& p, Color tint, std::optional<Rect> clip) {
        Color color = mul(img.color(), tint);
        if (const Material* m = world_.service<RenderAssets>().material(img.material()))
            color = mul(color, m->color);
        Rect r = p.rect;
        float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
        auto sprite = img.sprite();
        std::shared_ptr<const Texture2D> tex;
        if (sprite && sprite->texture) {
            tex = sprite->texture;
            float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
            // Sprite rectangles are in texture pixels, uvs run from 0 to 1. In a texture 256 wide,
            // x 64 and width 128 give u0 = 0.25 and u1 = 0.75.
            u0 = sprite->rect.x / tw, v0 = sprite->rect.y / th;
            u1 = (sprite->rect.x + sprite->rect.width) / tw;
            v1 = (sprite->rect.y + sprite->rect.height) / th;
        }
        // Rectangle and uvs shrink by the same factor, so a gauge is cut off rather than squeezed.
        // With f = 0.5 and u from 0.25 to 0.75, half the width shows u from 0.25 to 0.5. Without a
        // fill method the amount has no effect.
        float f = img.fillAmount();
        if (img.fillMethod() == UiImage::Fill::Horizontal) {
            r.width *= f;
            u1 = u0 + (u1 - u0) * f;
        } else if (img.fillMethod() == UiImage::Fill::Vertical) {
            r.height *= f;
            v1 = v0 + (v1 - v0) * f;
        }
        if (r.width <= 0 || r.height <= 0) return;
        quad(p, r, tex, {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}}, color, clip);
    }

    // Unlike an image without a sprite, a raw image without a texture draws nothing.
    void addRaw(RawImage& raw, const UiPlacement& p, Color tint, std::optional<Rect> clip) {
        auto tex = raw.texture();
        if (!tex) return;
        quad(p, p.rect, tex, {Vec2{0, 0}, Vec2{1, 0}, Vec2{1, 1}, Vec2{0, 1}},
             mul(raw.color(), tint), clip);
    }

    void addText(UiText& t, const UiPlacement& p, std::optional<Rect> clip) {
        std::string shown = t.text();
        if (focused_ && focused_->textComponent() == &t) {
            shown += world_.service<Input>().composition();
            // A caret that blinks twice a second, by game frames so screenshots are stable.
            if ((world_.time().frameCount() / 30) % 2 == 0) shown += "|";
        }
        if (shown.empty() || t.color().a <= 0) return;
        // The determinant is the change in area, so its root is the mean change in length: a scale
        // of 2 both ways has determinant 4 and k = 2. A placement squashed to nothing has k = 0
        // and must stop here, before the divisions below.
        float k = std::sqrt(std::fabs(p.toScreen.determinant()));
        if (k <= 0) return;
        DrawText d;
        d.runs = t.richText() ? parseRichText(shown) : std::vector<TextRun>{{shown, {}}};
        d.color = t.color();
        // Glyphs are asked for in whole pixels, and the frame scales them back to the exact size.
        // Size 36 at k = 1.1 is 39.6, so fontPx is 40, m is 40 / 36 = 1.111 and inv is 0.9. A box
        // 200 wide is laid out as 222.2, and the frame brings it back to 200 before toScreen
        // applies.
        d.fontPx = std::round(t.fontSize() * k);
        float scale = d.fontPx / (t.fontSize() * k);  // the rounding, kept out of the layout
        float inv = 1 / (k * scale);
        d.frame = p.toScreen * Affine2{inv, 0, 0, inv, 0, 0};
        float m = k * scale;
        d.box = {p.rect.x * m, p.rect.y * m, p.rect.width * m, p.rect.height * m};
        d.alignment = t.alignment();
        d.clip = clip;
        out_.items.push_back(std::move(d));
    }

    World& world_;
    DrawList& out_;
    InputField* focused_ = nullptr;
};

}  // namespace

void appendUiDrawList(World& world, DrawList& out) {
    auto canvases = world.findAll<Canvas>();
    std::erase_if(canvases, [](Canvas* c) { return !c->enabled(); });
    // World canvases come before screen ones, and the sorting order counts only within one mode.
    // The sort is stable, so canvases with equal order stay in the order they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->mode() != b->mode()) return a->mode() == Canvas::Mode::World;
        return a->sortingOrder() < b->sortingOrder();
    });
    UiCollector collector(world, out);
    for (Canvas* c : canvases) {
        // A canvas inside another canvas is drawn with its parent.
        const Transform* parent = c->transform().parent();
        // The search starts at the parent, so a canvas does not find itself. Visiting a nested one
        // here as well would draw it twice.
        if (parent && parent->gameObject().getComponentInParent<Canvas>()) continue;
        collector.visit(c->gameObject(), std::nullopt);
    }
}

}  // namespace hh
