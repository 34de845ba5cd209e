/*
 * Flattens a World into draw items in screen pixels, y pointing up. A Collector walks the object
 * tree from each root, turns enabled render components into entries using the main camera's view,
 * and gathers lights and darkness on the side. After the whole walk, finish sorts the entries and
 * moves them to the list, so it is called once and last.
 */
#include "WorldDrawList.h"

#include <algorithm>
#include <cmath>

#include "Camera.h"
#include "Light2D.h"
#include "LineRenderer.h"
#include "NightDarkness.h"
#include "RenderAssets.h"
#include "SpriteRenderer.h"
#include "TextMesh.h"
#include "platform/core/World.h"

namespace hh {
namespace {

struct Entry {
    int order;
    float z;
    size_t seq;
    DrawItem item;
};

// Tests the bounding box of the corners, so a rotated quad may be kept although it misses the
// screen, but a visible one is never dropped.
bool offScreen(const std::array<Vec2, 4>& c, Vec2 screen) {
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return x1 < 0 || y1 < 0 || x0 > screen.x || y0 > screen.y;
}

class Collector {
  public:
    Collector(World& world, const Camera& camera, Vec2 screen)
        : assets_(world.service<RenderAssets>()),
          screen_(screen),
          view_(camera.worldToScreenMatrix(screen)),
          ppu_(camera.pixelsPerUnit(screen)) {}

    // An inactive object ends the walk for its whole subtree, while a disabled component skips
    // only itself. If several NightDarkness components are enabled, the last one visited decides.
    void visit(GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) {
            if (!c->enabled()) continue;
            if (auto* s = dynamic_cast<SpriteRenderer*>(c.get()))
                addSprite(*s);
            else if (auto* l = dynamic_cast<LineRenderer*>(c.get()))
                addLine(*l);
            else if (auto* t = dynamic_cast<TextMesh*>(c.get()))
                addText(*t);
            else if (auto* light = dynamic_cast<Light2D*>(c.get()))
                addLight(*light);
            else if (auto* night = dynamic_cast<NightDarkness*>(c.get()))
                darkness_ = night->darkness();
        }
        for (Transform* child : o.transform().children()) visit(child->gameObject());
    }

    // Darkness goes in after the sorted entries, so it covers them whatever their sorting order.
    // Without darkness the gathered lights are not used.
    void finish(DrawList& out) {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            return a.seq < b.seq;
        });
        for (auto& e : entries_) out.items.push_back(std::move(e.item));
        if (darkness_) out.items.push_back(DrawDarkness{*darkness_, std::move(lights_)});
    }

  private:
    void addSprite(SpriteRenderer& r) {
        auto sprite = r.sprite();
        if (!sprite || !sprite->texture) return;
        Color color = r.color();
        // A material multiplies the sprite's colour channel by channel: alpha 0.5 on both gives
        // 0.25. The visibility test has to follow, as the material can bring alpha to 0.
        if (const Material* m = assets_.material(r.material())) {
            color = {color.r * m->color.r, color.g * m->color.g, color.b * m->color.b,
                     color.a * m->color.a};
        }
        if (color.a <= 0) return;
        Affine2 toScreen = view_ * r.transform().localToWorld();
        Vec2 size = sprite->sizeInUnits();
        // Places the pivot at the local origin: a 200 by 100 pixel rect at 100 pixels per unit
        // with a centred pivot spans -1 to 1 and -0.5 to 0.5.
        float x0 = -sprite->pivot.x * size.x, y0 = -sprite->pivot.y * size.y;
        float x1 = x0 + size.x, y1 = y0 + size.y;
        DrawQuad q;
        q.texture = sprite->texture;
        q.corners = {toScreen.apply({x0, y0}), toScreen.apply({x1, y0}), toScreen.apply({x1, y1}),
                     toScreen.apply({x0, y1})};
        float tw = static_cast<float>(sprite->texture->width());
        float th = static_cast<float>(sprite->texture->height());
        float u0 = sprite->rect.x / tw, v0 = sprite->rect.y / th;
        float u1 = (sprite->rect.x + sprite->rect.width) / tw;
        float v1 = (sprite->rect.y + sprite->rect.height) / th;
        q.uvs = {Vec2{u0, v0}, Vec2{u1, v0}, Vec2{u1, v1}, Vec2{u0, v1}};
        q.color = color;
        if (offScreen(q.corners, screen_)) return;
        push(r.sortingOrder(), r.transform().position().z, std::move(q));
    }

    void addLine(LineRenderer& l) {
        if (l.positionCount() < 2 || l.color().a <= 0) return;
        Affine2 toScreen = view_;
        if (!l.useWorldSpace()) toScreen = view_ * l.transform().localToWorld();
        DrawLine line;
        for (auto& p : l.positions()) line.points.push_back(toScreen.apply(p.xy()));
        // Keeps thin or distant lines at least one pixel wide.
        line.width = std::max(1.0f, l.width() * ppu_);
        line.color = l.color();
        push(l.sortingOrder(), l.transform().position().z, std::move(line));
    }

    void addText(TextMesh& t) {
        if (t.text().empty() || t.color().a <= 0) return;
        Affine2 toScreen = view_ * t.transform().localToWorld();
        // The determinant is the area scale, so its root is the mean scale: 20 by 80 pixels per
        // unit gives 40. The absolute value keeps mirrored text from yielding a negative.
        float pxPerUnit = std::sqrt(std::fabs(toScreen.determinant()));
        float fontPx = std::clamp(t.characterSize() * pxPerUnit, 4.0f, 256.0f);
        DrawText d;
        d.runs = t.richText() ? parseRichText(t.text()) : std::vector<TextRun>{{t.text(), {}}};
        d.color = t.color();
        d.fontPx = std::round(fontPx);
        // Local units per font pixel, which undoes the rounding and clamping of the font size.
        // With characterSize 0.5 at 1000 pixels per unit, the font is held at 256 and the frame
        // enlarges it back to 500.
        float k = t.characterSize() / d.fontPx;
        d.frame = toScreen * Affine2{k, 0, 0, k, 0, 0};
        d.alignment = t.anchor();
        push(t.sortingOrder(), t.transform().position().z, std::move(d));
    }

    void addLight(Light2D& light) {
        if (light.intensity() <= 0 || light.radius() <= 0) return;
        lights_.push_back({view_.apply(light.transform().position().xy()), light.radius() * ppu_,
                           light.intensity()});
    }

    // The entry count before insertion serves as seq, so full ties keep the order of the walk.
    void push(int order, float z, DrawItem item) {
        entries_.push_back({order, z, entries_.size(), std::move(item)});
    }

    RenderAssets& assets_;
    Vec2 screen_;
    Affine2 view_;
    float ppu_;
    std::vector<Entry> entries_;
    std::vector<LightSpot> lights_;
    std::optional<Color> darkness_;
};

}  // namespace

// The caller must have set out.screen, which the view depends on. Without a main camera the list
// stays untouched, clear colour included.
void appendWorldDrawList(World& world, DrawList& out) {
    Camera* camera = Camera::main(world);
    if (!camera) return;
    out.clearColor = camera->backgroundColor();
    Collector collector(world, *camera, out.screen);
    for (GameObject* root : world.roots()) collector.visit(*root);
    collector.finish(out);
}

DrawList buildWorldDrawList(World& world, Vec2 screen) {
    DrawList list;
    list.screen = screen;
    appendWorldDrawList(world, list);
    return list;
}

}  // namespace hh
