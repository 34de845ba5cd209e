#include "PropArt.h"

#include <cmath>

#include "Raster.h"

namespace hh::assetgen {
namespace {

Image banana() {
    Image img(64, 64);
    Raster r(img);
    std::vector<Vec2> outer, inner;
    for (int i = 0; i <= 12; ++i) {
        float a = 3.6f + i * 0.17f;
        outer.push_back({32 + 26 * std::cos(a), 44 + 26 * std::sin(a)});
        inner.push_back({32 + 16 * std::cos(a), 48 + 16 * std::sin(a)});
    }
    std::vector<Vec2> shape = outer;
    shape.insert(shape.end(), inner.rbegin(), inner.rend());
    r.polygon(shape, rgb(245, 215, 60));
    r.circle(outer.front(), 3, rgb(110, 80, 40));
    r.circle(outer.back(), 3, rgb(110, 80, 40));
    return img;
}

Image strawberry() {
    Image img(64, 64);
    Raster r(img);
    r.polygon({{10, 40}, {54, 40}, {32, 6}}, rgb(220, 40, 50));
    r.ellipse({32, 40}, {22, 12}, rgb(220, 40, 50));
    for (int i = 0; i < 7; ++i)
        r.circle({18.0f + (i % 4) * 9 + (i / 4) * 4, 36.0f - (i / 4) * 12}, 1.6f,
                 rgb(255, 230, 120));
    r.polygon({{20, 50}, {44, 50}, {32, 58}}, rgb(60, 160, 60));
    return img;
}

Image basketball() {
    Image img(64, 64);
    Raster r(img);
    r.circle({32, 32}, 30, rgb(230, 120, 40));
    r.line({2, 32}, {62, 32}, 2.5f, rgb(70, 40, 20));
    r.line({32, 2}, {32, 62}, 2.5f, rgb(70, 40, 20));
    r.line({12, 10}, {12, 54}, 2, rgb(70, 40, 20));
    r.line({52, 10}, {52, 54}, 2, rgb(70, 40, 20));
    return img;
}

Image hoop() {
    Image img(128, 64);
    Raster r(img);
    r.roundRect({0, 52, 128, 8}, 4, rgb(220, 60, 40));
    for (int i = 0; i < 6; ++i) {
        float x = 10.0f + i * 21.6f;
        r.line({x, 52}, {28 + i * 14.4f, 4}, 2, rgb(240, 240, 240, 220));
    }
    r.line({28, 4}, {100, 4}, 2, rgb(240, 240, 240, 220));
    return img;
}

Image chair() {
    Image img(100, 100);
    Raster r(img);
    r.roundRect({14, 40, 72, 14}, 4, rgb(170, 60, 160));
    r.roundRect({14, 54, 12, 42}, 4, rgb(150, 50, 140));
    r.roundRect({16, 4, 8, 38}, 3, rgb(110, 40, 100));
    r.roundRect({76, 4, 8, 38}, 3, rgb(110, 40, 100));
    return img;
}

// The dragon side-on, facing right; `wing` 0 up, 1 down, 2 folded (watching, head raised).
Image dragon(int wing) {
    Image img(200, 120);
    Raster r(img);
    Color32 body = rgb(70, 160, 90), belly = rgb(230, 210, 120), dark = darker(body, 0.7f);
    r.polygon({{10, 50}, {70, 56}, {70, 44}}, dark);  // tail
    r.ellipse({100, 50}, {46, 20}, body);
    r.ellipse({104, 42}, {34, 8}, belly);
    float headY = wing == 2 ? 88 : 66;
    r.line({136, 56}, {160, headY}, 12, body);
    r.ellipse({170, headY + 2}, {20, 12}, body);
    r.circle({176, headY + 6}, 3, rgb(20, 20, 20));
    r.polygon({{160, headY + 10}, {154, headY + 24}, {166, headY + 12}}, dark);  // horn
    if (wing == 0) r.polygon({{84, 64}, {120, 64}, {70, 116}}, dark);
    if (wing == 1) r.polygon({{84, 46}, {120, 46}, {76, 6}}, dark);
    if (wing == 2) r.polygon({{80, 62}, {124, 62}, {100, 80}}, dark);
    r.line({86, 32}, {80, 16}, 6, dark);
    r.line({116, 32}, {122, 16}, 6, dark);
    return img;
}

Image bone() {
    Image img(24, 24);
    Raster r(img);
    r.circle({12, 12}, 11, rgb(60, 40, 30));
    r.circle({9, 15}, 3, rgb(110, 80, 60));
    return img;
}

// A band of hills 960 × 270, transparent above them; `far` is paler and rounder.
Image hills(bool far) {
    Image img(960, 270);
    Raster r(img);
    Color32 c = far ? rgb(150, 185, 210) : rgb(110, 175, 110);
    int n = far ? 4 : 6;
    for (int i = 0; i <= n; ++i) {
        float x = i * 960.0f / n;
        float h = (far ? 190 : 130) + 40 * std::sin(i * 2.1f + (far ? 0.5f : 0));
        r.ellipse({x, 0}, {960.0f / n * 0.75f, h}, c);
    }
    r.roundRect({0, 0, 960, 40}, 0, c);
    return img;
}

}  // namespace

std::vector<std::pair<std::string, Image>> propArt() {
    std::vector<std::pair<std::string, Image>> out;
    out.emplace_back("fruit.banana", banana());
    out.emplace_back("fruit.strawberry", strawberry());
    out.emplace_back("ball.basket", basketball());
    out.emplace_back("ball.hoop", hoop());
    out.emplace_back("prop.chair", chair());
    for (int i = 0; i < 3; ++i) out.emplace_back("dragon" + std::to_string(i), dragon(i));
    out.emplace_back("braid.bone", bone());
    out.emplace_back("bg.hills.far", hills(true));
    out.emplace_back("bg.hills.near", hills(false));
    return out;
}

}  // namespace hh::assetgen
