/*
 * Paints the editor's pictures pixel by pixel and hands them to RenderAssets as named sprites.
 * registerEditorArt walks kTemplates: a wall gets its colours from wallLook and its pictures from
 * wallPiece, while other templates go to zonePicture or objectPicture by the first three
 * characters of their name. These functions draw on a Painter and return its image, and add()
 * turns the image into a texture and a sprite unless the name is taken. Later shapes cover earlier
 * ones, so the order of the drawing calls is part of a picture, and y grows upwards.
 */
#include "EditorArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/image/Image.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"

namespace hh::editor {

namespace {

constexpr int kCell = 64;  // one grid cell at 100 pixels per unit

Color32 rgba(int r, int g, int b, int a = 255) {
    return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
            static_cast<uint8_t>(a)};
}

// Scales the colour and keeps the alpha. The clamp comes before the cast because a factor above 1
// can leave the byte range: 220 at 1.4 gives 308, which is capped at 255.
Color32 shade(Color32 c, float k) {
    auto f = [k](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * k, 0.0f, 255.0f)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

// Small filled shapes on a cell picture, enough for clear placeholders.
struct Painter {
    Image image{kCell, kCell};

    void rect(int x, int y, int w, int h, Color32 c) { image.fillRect(x, y, w, h, c); }
    // The four strips lie inside the picture, so `width` is taken from the cell's own area and
    // nothing reaches into a neighbouring cell.
    void frame(int width, Color32 c) {
        rect(0, 0, kCell, width, c);
        rect(0, kCell - width, kCell, width, c);
        rect(0, 0, width, kCell, c);
        rect(kCell - width, 0, width, kCell, c);
    }
    void disc(float cx, float cy, float r, Color32 c) {
        shape(c, [&](float x, float y) { return std::hypot(x - cx, y - cy) <= r; });
    }
    // `r` is the outer radius and the band grows inwards: r 20 with width 4 fills the distances 16
    // to 20 from the centre.
    void ring(float cx, float cy, float r, float width, Color32 c) {
        shape(c, [&](float x, float y) {
            float d = std::hypot(x - cx, y - cy);
            return d <= r && d >= r - width;
        });
    }
    // Projects the pixel onto the line from a to b and clamps the result to the segment, so beyond
    // either end the distance is measured to the end point and the bar gets round caps that reach
    // width / 2 further. The ends must differ, as the squared length is the divisor.
    void bar(Vec2 a, Vec2 b, float width, Color32 c) {
        shape(c, [&](float x, float y) {
            Vec2 ab = b - a, ap = Vec2{x, y} - a;
            float t = std::clamp(Vec2::dot(ap, ab) / Vec2::dot(ab, ab), 0.0f, 1.0f);
            return Vec2::distance(Vec2{x, y}, a + ab * t) <= width / 2;
        });
    }
    // A pixel is inside unless it lies on opposite sides of two edges. Looking for mixed signs
    // instead of one fixed sign accepts corners in either turning direction, and the pictures
    // below use both. A pixel exactly on an edge gives 0 and counts as inside.
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color32 colour) {
        auto side = [](Vec2 p, Vec2 q, Vec2 r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        shape(colour, [&](float x, float y) {
            Vec2 p{x, y};
            float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
            bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
            return !(neg && pos);
        });
    }
    // Tests all 64 x 64 pixels at their centres, hence the 0.5, so a disc around (32, 32) comes
    // out symmetric: pixels 31 and 32 lie equally far from its centre. A pixel is either set or
    // left as it was, with no smoothing at the rim.
    void shape(Color32 c, const std::function<bool(float, float)>& inside) {
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                if (inside(x + 0.5f, y + 0.5f)) image.setPixel(x, y, c);
    }
};

// A zone: a translucent field with a solid border, marked by a symbol.
Painter zone(Color32 colour) {
    Painter p;
    p.rect(0, 0, kCell, kCell, rgba(colour.r, colour.g, colour.b, 110));
    // The border replaces the fill beneath it, so it must be painted second; it uses the colour as
    // passed, without the lowered alpha.
    p.frame(3, colour);
    return p;
}

void cross(Painter& p, Color32 c) {
    p.bar({16, 16}, {48, 48}, 7, c);
    p.bar({16, 48}, {48, 16}, 7, c);
}

// Chooses by the three-character kind, not by the full template name. A kind that matches none of
// the tests gets the last picture, so a new zone needs its own branch.
Image zonePicture(std::string_view kind) {
    const Color32 white = rgba(255, 255, 255);
    if (kind == "000") {
        Painter p = zone(rgba(40, 110, 220));
        for (int i = 0; i < 3; ++i) p.rect(10, 14 + i * 14, 44, 4, white);
        return p.image;
    }
    if (kind == "001") {
        Painter p = zone(rgba(60, 170, 80));
        p.bar({14, 14}, {50, 50}, 5, white);
        p.ring(50, 50, 8, 4, white);
        return p.image;
    }
    if (kind == "002") {
        Painter p = zone(rgba(210, 50, 50));
        p.ring(32, 32, 20, 4, white);
        cross(p, white);
        return p.image;
    }
    if (kind == "003") {
        Painter p = zone(rgba(230, 130, 30));
        p.rect(20, 36, 24, 12, white);
        p.rect(29, 12, 6, 26, white);
        cross(p, rgba(120, 30, 20));
        return p.image;
    }
    if (kind == "004") {
        Painter p = zone(rgba(140, 70, 200));
        // The tip lies at y 8, below its base at y 24, so this arrow points down; the one for
        // "005" has its tip at y 52 and points up.
        p.bar({32, 52}, {32, 18}, 7, white);
        p.triangle({18, 24}, {46, 24}, {32, 8}, white);
        return p.image;
    }
    if (kind == "005") {
        Painter p = zone(rgba(30, 180, 190));
        p.triangle({14, 30}, {50, 30}, {32, 52}, white);
        p.rect(26, 12, 12, 18, white);
        return p.image;
    }
    if (kind == "006") {
        // Points along local +x, the way the wind pushes once the zone is turned.
        Painter p = zone(rgba(120, 200, 230));
        for (int i = 0; i < 3; ++i) p.bar({10, 16.0f + i * 16}, {44, 16.0f + i * 16}, 4, white);
        p.triangle({42, 20}, {42, 44}, {56, 32}, white);
        return p.image;
    }
    if (kind == "007") {
        Painter p = zone(rgba(230, 100, 160));
        p.rect(26, 14, 12, 36, white);
        p.rect(14, 26, 36, 12, white);
        return p.image;
    }
    if (kind == "008") {
        Painter p = zone(rgba(40, 170, 60));
        p.rect(18, 8, 5, 48, white);
        p.triangle({23, 56}, {23, 34}, {50, 45}, rgba(250, 220, 60));
        return p.image;
    }
    if (kind == "009") {
        Painter p = zone(rgba(60, 60, 60));
        // Squares of 12 pixels from 8 to 56 in both directions; those with an even x + y are
        // painted, 8 of the 16.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if ((x + y) % 2 == 0) p.rect(8 + x * 12, 8 + y * 12, 12, 12, white);
        return p.image;
    }
    Painter p = zone(rgba(230, 190, 40));  // "010" respawn point
    p.ring(32, 32, 20, 6, white);
    p.disc(32, 32, 7, white);
    return p.image;
}

// The flags select the extra marks and the body shape in wallPiece. They follow the colours in the
// order hookable, oneWay, passThrough, which the positional initialisers in wallLook depend on.
struct WallLook {
    Color32 body, edge, detail;
    bool hookable = false;
    bool oneWay = false;
    bool passThrough = false;
};

// Compares full names because 100Rock and 100Snow share the prefix 100. An unknown name gets the
// rock colours.
WallLook wallLook(std::string_view templateName) {
    if (templateName == "100Snow")
        return {rgba(235, 242, 250), rgba(150, 175, 210), rgba(200, 215, 235)};
    if (templateName == "101Grab")
        return {rgba(150, 150, 165), rgba(90, 90, 105), rgba(210, 210, 220), true};
    if (templateName == "102Pass")
        return {rgba(160, 130, 210, 120),
                rgba(120, 90, 180, 200),
                rgba(200, 180, 240, 160),
                false,
                false,
                true};
    if (templateName == "103OneW")
        return {rgba(190, 140, 80), rgba(120, 80, 40), rgba(220, 180, 120), false, true};
    return {rgba(140, 105, 75), rgba(80, 150, 60), rgba(110, 80, 55)};  // 100Rock
}

// One piece of a wall run. `open` tells which sides continue into a neighbour: left, right,
// bottom, top.
Image wallPiece(const WallLook& look, std::array<bool, 4> open, int variant) {
    Painter p;
    // A one-way wall has a body in the top 24 rows alone, y 40 to 63; the rows below stay
    // unpainted.
    const int bodyBottom = look.oneWay ? 40 : 0;
    p.rect(0, bodyBottom, kCell, kCell - bodyBottom, look.body);
    for (int i = 0; i < 3; ++i) {
        // Places three specks by fixed arithmetic, so a variant looks the same on every run.
        // Variant 2, speck 1 gives x = 57 % 52 + 4 = 9 and, for a full body, y = 41 % 52 + 2 = 43;
        // with a body starting at 40 the modulus is 12 and y = 40 + 5 + 2 = 47.
        int x = (variant * 17 + i * 23) % 52 + 4;
        int y = bodyBottom + (variant * 11 + i * 19) % std::max(8, 52 - bodyBottom) + 2;
        p.rect(x, std::min(y, kCell - 10), 6, 4, look.detail);
    }
    const int e = 6;
    // An edge is drawn where the run ends and left out where it continues, so that neighbouring
    // pieces join without a line between them. Edges come after the specks and cover them where
    // they meet.
    if (!open[0]) p.rect(0, bodyBottom, e, kCell - bodyBottom, look.edge);
    if (!open[1]) p.rect(kCell - e, bodyBottom, e, kCell - bodyBottom, look.edge);
    if (!open[2]) p.rect(0, bodyBottom, kCell, e, look.edge);
    if (!open[3]) p.rect(0, kCell - e - 2, kCell, e + 2, look.edge);
    if (look.hookable) {
        p.disc(14, 14, 4, look.detail);
        p.disc(50, 50, 4, look.detail);
    }
    if (look.passThrough)
        for (int x = 0; x < kCell; x += 12) p.rect(x, 30, 6, 4, look.edge);
    return p.image;
}

Image objectPicture(std::string_view kind) {
    Painter p;
    if (kind == "104") {
        p.triangle({10, 8}, {54, 8}, {32, 60}, rgba(235, 90, 30));
        p.triangle({20, 8}, {44, 8}, {32, 40}, rgba(255, 210, 60));
    } else if (kind == "105") {
        const Color32 ice = rgba(120, 210, 250);
        // Three bars through the centre at 0, 60 and 120 degrees give six arms of length 26.
        for (int i = 0; i < 3; ++i) {
            float a = static_cast<float>(i) * 3.14159f / 3;
            Vec2 d{std::cos(a) * 26, std::sin(a) * 26};
            p.bar(Vec2{32, 32} - d, Vec2{32, 32} + d, 6, ice);
        }
        p.disc(32, 32, 7, rgba(230, 250, 255));
    } else if (kind == "106") {
        for (int i = 0; i < 5; ++i) {
            // Five discs, 72 degrees apart, on a circle of radius 16 around (32, 36).
            float a = static_cast<float>(i) * 6.2832f / 5;
            p.disc(32 + std::cos(a) * 16, 36 + std::sin(a) * 16, 10, rgba(250, 220, 40));
        }
        p.disc(32, 36, 9, rgba(120, 60, 200));
        p.bar({32, 4}, {32, 22}, 5, rgba(60, 150, 60));
    } else if (kind == "107") {
        p.rect(24, 6, 16, 26, rgba(240, 225, 200));
        p.disc(32, 34, 26, rgba(220, 50, 50));
        // Wipes rows 0 to 31 to full transparency, which leaves the upper part of the disc as a
        // cap. The stem has to be painted after this, since the wipe goes over its area too.
        p.rect(0, 0, kCell, 32, rgba(0, 0, 0, 0));
        p.rect(24, 6, 16, 26, rgba(240, 225, 200));
        p.disc(20, 44, 5, rgba(255, 255, 255));
        p.disc(42, 48, 4, rgba(255, 255, 255));
    } else if (kind == "108") {
        const Color32 green = rgba(50, 150, 70);
        p.rect(24, 4, 16, 54, green);
        p.rect(8, 26, 16, 8, green);
        p.rect(8, 26, 8, 22, green);
        p.rect(40, 20, 16, 8, green);
        p.rect(48, 20, 8, 26, green);
        for (int y = 10; y < 56; y += 10) p.rect(30, y, 4, 2, rgba(240, 240, 200));
    } else if (kind == "109" || kind == "110") {
        // Both kinds share the rings; the colour and the mark in the centre tell them apart.
        Color32 c = kind == "109" ? rgba(160, 60, 220) : rgba(40, 120, 230);
        p.ring(32, 32, 28, 7, c);
        p.ring(32, 32, 16, 5, shade(c, 1.4f));
        if (kind == "109")
            p.disc(32, 32, 6, c);
        else
            p.triangle({24, 22}, {24, 42}, {42, 32}, c);
    } else {  // "111" mechanism carrier
        p.rect(2, 18, 60, 28, rgba(120, 125, 135));
        p.rect(2, 40, 60, 6, rgba(90, 95, 105));
        p.ring(18, 32, 9, 4, rgba(230, 200, 60));
        p.ring(46, 32, 9, 4, rgba(230, 200, 60));
    }
    return p.image;
}

// `wall` is stored because the leading digit does not tell: 103OneW is tiled as a wall, while
// 104Fire is a single picture.
struct TemplateArt {
    const char* name;
    bool wall;
};

constexpr std::array<TemplateArt, 24> kTemplates = {{
    {"000Pool", false}, {"001Long", false}, {"002NoGo", false}, {"003NoHm", false},
    {"004Grav", false}, {"005Jump", false}, {"006Wind", false}, {"007Heal", false},
    {"008Flag", false}, {"009Goal", false}, {"010Save", false}, {"100Rock", true},
    {"100Snow", true},  {"101Grab", true},  {"102Pass", true},  {"103OneW", true},
    {"104Fire", false}, {"105Snow", false}, {"106Elec", false}, {"107Mush", false},
    {"108Cact", false}, {"109TpIn", false}, {"110TpEx", false}, {"111Mech", false},
}};

void add(RenderAssets& assets, const std::string& name, Image image) {
    // Leaves before the texture is made, so a taken name costs neither a texture nor a sprite.
    if (assets.hasSprite(name)) return;
    auto texture = std::make_shared<Texture2D>(std::move(image), name);
    assets.addTexture(texture);
    assets.addSprite(Sprite::whole(texture, name));
}

void addTileSets(RenderAssets& assets, const std::string& name, const WallLook& look) {
    // Horizontal set: lone, neighbour to the left, two middles, neighbour to the right.
    add(assets, name + ".h0", wallPiece(look, {false, false, false, false}, 0));
    add(assets, name + ".h1", wallPiece(look, {true, false, false, false}, 1));
    // The two middles have the same open sides; the variant, and with it the place of the specks,
    // is their one difference.
    add(assets, name + ".h2", wallPiece(look, {true, true, false, false}, 2));
    add(assets, name + ".h3", wallPiece(look, {true, true, false, false}, 3));
    add(assets, name + ".h4", wallPiece(look, {false, true, false, false}, 4));
    // Vertical set: lone, neighbour below, two middles, neighbour above.
    add(assets, name + ".v0", wallPiece(look, {false, false, false, false}, 0));
    add(assets, name + ".v1", wallPiece(look, {false, false, true, false}, 1));
    add(assets, name + ".v2", wallPiece(look, {false, false, true, true}, 2));
    add(assets, name + ".v3", wallPiece(look, {false, false, true, true}, 3));
    add(assets, name + ".v4", wallPiece(look, {false, false, false, true}, 4));
}

}  // namespace

std::string itemSpriteName(std::string_view templateName) {
    return "editor." + std::string(templateName);
}

// With no name taken beforehand this adds 79 sprites: 24 template pictures, ten tiles for each of
// the five walls, two decorations, the marker, the highlight and the grid tile.
void registerEditorArt(RenderAssets& assets) {
    for (const TemplateArt& t : kTemplates) {
        const std::string name = t.name;
        const std::string kind = name.substr(0, 3);
        if (t.wall) {
            const WallLook look = wallLook(name);
            // The wall's own picture has no open side and variant 0, so it has the same pixels as
            // its .h0 and .v0 tiles.
            add(assets, itemSpriteName(name), wallPiece(look, {false, false, false, false}, 0));
            addTileSets(assets, itemSpriteName(name), look);
        } else {
            // A leading 0 means a zone here; the walls, which start with 1 like the objects, were
            // handled above.
            add(assets, itemSpriteName(name),
                kind[0] == '0' ? zonePicture(kind) : objectPicture(kind));
        }
    }
    Painter grass;
    // Blades 8 pixels wide at a step of 10, from x 8 to x 56.
    for (int i = 0; i < 5; ++i)
        grass.triangle({8.0f + i * 10, 0}, {16.0f + i * 10, 0}, {12.0f + i * 10, 18},
                       rgba(70, 170, 60));
    add(assets, "editor.deco.grass", grass.image);
    Painter flower;
    flower.bar({32, 0}, {32, 16}, 3, rgba(60, 150, 60));
    flower.disc(32, 18, 6, rgba(250, 120, 170));
    flower.disc(32, 18, 2.5f, rgba(255, 230, 80));
    add(assets, "editor.deco.flower", flower.image);

    Painter marker;
    marker.frame(5, rgba(255, 215, 0));
    add(assets, kMarkerSprite, marker.image);
    Painter highlight;
    highlight.frame(6, rgba(255, 200, 40));
    add(assets, kHighlightSprite, highlight.image);
    Painter grid;
    // Lines on the bottom and left sides alone: a tile's top and right lines come from its
    // neighbours, so the line between two tiles is one pixel wide and not two.
    grid.rect(0, 0, kCell, 1, rgba(255, 255, 255, 70));
    grid.rect(0, 0, 1, kCell, rgba(255, 255, 255, 70));
    add(assets, kGridTileSprite, grid.image);
}

}  // namespace hh::editor
