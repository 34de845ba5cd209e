/*
 * Draws a blast sequence, a balloon, two projectiles, a spiked ball and a cross from flat shapes.
 * Each helper creates an image of fixed size, paints it through a Raster from back to front, and
 * returns it. blastArt pairs every image with the name it is to be known by. The helpers share no
 * state, so one can change without touching the others.
 */
#include "BlastArt.h"

#include <cmath>
#include <string>

#include "Raster.h"

namespace hh::assetgen {
namespace {

constexpr float kPi = 3.14159265f;

// One frame of a blast: a fireball that swells and fades into a ring of smoke.
Image blastFrame(int i) {
    Image img(160, 160);
    Raster r(img);
    // Sized for i = 0 to 4: the last frame has grow 0.99, so the smoke reaches about 75 of the 80
    // pixels to the edge, and fade 95. At i = 5 the radius would be 87, and from i = 7 fade is
    // negative.
    float grow = 0.35f + 0.16f * static_cast<float>(i);
    int fade = 255 - 40 * i;
    Vec2 c{80, 80};
    r.circle(c, 76 * grow, rgb(120, 110, 100, fade * 2 / 3));
    for (int k = 0; k < 8; ++k) {
        // The eight lobes sit 45 degrees apart, and each frame turns them by 0.3 radians so the
        // fire seems to churn.
        float a = kPi * 2 * static_cast<float>(k) / 8 + 0.3f * static_cast<float>(i);
        Vec2 at{c.x + std::cos(a) * 52 * grow, c.y + std::sin(a) * 52 * grow};
        r.circle(at, 22 * grow, rgb(250, 140, 40, fade));
    }
    r.circle(c, 52 * grow, rgb(255, 190, 60, fade));
    if (i < 3) r.circle(c, 30 * grow, rgb(255, 250, 210, fade));
    return img;
}

Image balloon() {
    Image img(90, 120);
    Raster r(img);
    r.polygon({{40, 4}, {50, 4}, {45, 14}}, rgb(200, 40, 60));
    r.ellipse({45, 66}, {40, 52}, rgb(230, 60, 80));
    r.ellipse({32, 84}, {10, 16}, rgb(255, 200, 210, 200));
    return img;
}

Image projectile(Color32 body) {
    Image img(96, 48);
    Raster r(img);
    // It flies towards −x: the tip on the left.
    r.roundRect({16, 8, 70, 32}, 16, body);
    // The nose is as tall as the body and covers its rounded left end.
    r.polygon({{26, 8}, {2, 24}, {26, 40}}, darker(body, 0.8f));
    r.ellipse({60, 30}, {18, 5}, rgb(255, 255, 255, 150));
    return img;
}

Image spikyBall() {
    Image img(128, 128);
    Raster r(img);
    Vec2 c{64, 64};
    for (int k = 0; k < 12; ++k) {
        float a = kPi * 2 * static_cast<float>(k) / 12;
        Vec2 tip{c.x + std::cos(a) * 62, c.y + std::sin(a) * 62};
        Vec2 l{c.x + std::cos(a - 0.25f) * 40, c.y + std::sin(a - 0.25f) * 40};
        Vec2 rr{c.x + std::cos(a + 0.25f) * 40, c.y + std::sin(a + 0.25f) * 40};
        r.polygon({l, tip, rr}, rgb(90, 90, 100));
    }
    // Painted after the spikes: radius 42 hides their bases, which lie at 40.
    r.circle(c, 42, rgb(150, 60, 170));
    r.circle({50, 78}, 10, rgb(230, 200, 240, 200));
    return img;
}

Image cross() {
    Image img(80, 120);
    Raster r(img);
    r.roundRect({32, 4, 16, 112}, 4, rgb(230, 200, 90));
    r.roundRect({8, 70, 64, 16}, 4, rgb(230, 200, 90));
    return img;
}

}  // namespace

std::vector<std::pair<std::string, Image>> blastArt() {
    std::vector<std::pair<std::string, Image>> out;
    for (int i = 0; i < 5; ++i) out.emplace_back("explosion" + std::to_string(i), blastFrame(i));
    out.emplace_back("balloon", balloon());
    out.emplace_back("bullet.red", projectile(rgb(220, 50, 50)));
    out.emplace_back("bullet.green", projectile(rgb(60, 190, 80)));
    out.emplace_back("ciqiu", spikyBall());
    out.emplace_back("daoju.cross", cross());
    return out;
}

}  // namespace hh::assetgen
