/*
 * Paints the scenery pictures: two wide layers of hills and trees, and single trees, a bush,
 * flowers and a rock. Each helper fills its own image through a Raster, and levelArt returns them
 * all with their names. y grows upwards, so plants and rocks stand on the lower edge near y = 0.
 * Shapes are painted back to front, and dark outlines are simply larger shapes laid under the
 * coloured ones.
 */
#include "LevelArt.h"

#include <array>
#include <cmath>

#include "Raster.h"

namespace hh::assetgen {
namespace {

// Three rows of hills, lighter towards the back, on a transparent sky.
Image hills() {
    Image img(512, 256);
    Raster r(img);
    const Color32 rows[] = {rgb(150, 205, 140), rgb(110, 180, 100), rgb(80, 150, 75)};
    for (int row = 0; row < 3; ++row) {
        // The outline starts and ends on the lower edge, which closes the area under the ridge
        // into one filled polygon.
        std::vector<Vec2> outline{{0, 0}};
        for (int x = 0; x <= 512; x += 8) {
            // Each row sits 40 lower than the one behind it, and the row offsets shift the waves
            // so the ridges don't run parallel. Row 0 stays between 108 and 192, as the two sines
            // add at most 42 either way.
            float h = 150 - row * 40 + 28 * std::sin((x + row * 90) * 0.018f) +
                      14 * std::sin((x + row * 40) * 0.047f);
            outline.push_back({static_cast<float>(x), h});
        }
        outline.push_back({512, 0});
        r.polygon(outline, rows[row]);
    }
    return img;
}

void pine(Raster& r, float x, float base, float h, Color32 leaf) {
    Color32 outline = darker(leaf, 0.55f);
    r.roundRect({x - h * 0.05f, base, h * 0.1f, h * 0.25f}, 2, rgb(110, 75, 45));
    for (int tier = 0; tier < 3; ++tier) {
        // Each tier starts below the tip of the one before, so no trunk shows between them. With h
        // = 100 the tiers span 20 to 62, 42 to 84 and 64 to 106, so the tip ends slightly above h.
        float y = base + h * (0.2f + 0.22f * tier);
        float w = h * (0.38f - 0.09f * tier);
        r.polygon({{x - w - 3, y - 3}, {x, y + h * 0.42f + 3}, {x + w + 3, y - 3}}, outline);
        r.polygon({{x - w, y}, {x, y + h * 0.42f}, {x + w, y}}, leaf);
    }
}

// A tree line for the near parallax layer.
Image treeLine() {
    Image img(512, 256);
    Raster r(img);
    for (int i = 0; i < 9; ++i) {
        // Odd trees move 11 pixels right to break the even spacing, and heights vary between 110
        // and 190.
        float x = 28 + i * 57.0f + (i % 2) * 11;
        float h = 150 + 40 * std::sin(i * 1.7f);
        pine(r, x, 0, h, i % 3 ? rgb(60, 130, 70) : rgb(75, 145, 80));
    }
    return img;
}

Image roundTree() {
    Image img(192, 256);
    Raster r(img);
    r.roundRect({84, 0, 24, 110}, 6, rgb(80, 55, 35));
    r.roundRect({88, 0, 16, 106}, 5, rgb(120, 85, 50));
    Color32 leaf = rgb(80, 170, 70);
    // All the dark circles come before any leaf circle; outlining them one at a time would leave
    // dark arcs inside the crown. Naming the array type once is enough for the plain brace lists
    // after it.
    for (auto [x, y, rad] : {std::array<float, 3>{96, 170, 70}, {60, 140, 48}, {134, 140, 48}})
        r.circle({x, y}, rad + 4, darker(leaf, 0.55f));
    for (auto [x, y, rad] : {std::array<float, 3>{96, 170, 70}, {60, 140, 48}, {134, 140, 48}})
        r.circle({x, y}, rad, leaf);
    r.circle({80, 190}, 18, rgb(130, 210, 110));
    return img;
}

Image pineTree() {
    Image img(160, 256);
    Raster r(img);
    pine(r, 80, 0, 250, rgb(50, 120, 65));
    return img;
}

Image bush() {
    Image img(160, 96);
    Raster r(img);
    Color32 leaf = rgb(70, 160, 70);
    for (auto [x, y, rad] : {std::array<float, 3>{50, 40, 36}, {90, 50, 42}, {124, 36, 30}})
        r.circle({x, y}, rad + 3, darker(leaf, 0.55f));
    for (auto [x, y, rad] : {std::array<float, 3>{50, 40, 36}, {90, 50, 42}, {124, 36, 30}})
        r.circle({x, y}, rad, leaf);
    r.circle({70, 60}, 10, rgb(120, 200, 110));
    return img;
}

Image flowers() {
    Image img(128, 64);
    Raster r(img);
    const Color32 petals[] = {rgb(250, 120, 150), rgb(250, 220, 80), rgb(240, 240, 250)};
    for (int i = 0; i < 5; ++i) {
        float x = 14 + i * 25.0f, top = 30 + (i % 2) * 12.0f;
        r.line({x, 0}, {x, top}, 3, rgb(60, 140, 60));
        for (int p = 0; p < 5; ++p) {
            // 1.2566 radians is a fifth of a turn. Petals reach 12 pixels from the centre, so the
            // last flower, at x = 114, ends at 126 of 128.
            float a = p * 1.2566f;
            r.circle({x + 7 * std::cos(a), top + 7 * std::sin(a)}, 5, petals[i % 3]);
        }
        r.circle({x, top}, 4, rgb(240, 170, 40));
    }
    return img;
}

Image rock() {
    Image img(128, 80);
    Raster r(img);
    r.polygon({{6, 0}, {20, 52}, {60, 74}, {104, 60}, {122, 0}}, rgb(90, 90, 100));
    r.polygon({{14, 4}, {26, 48}, {60, 66}, {98, 54}, {114, 4}}, rgb(150, 150, 160));
    r.polygon({{30, 40}, {60, 60}, {80, 50}}, rgb(185, 185, 195));
    return img;
}

}  // namespace

std::vector<std::pair<std::string, Image>> levelArt() {
    return {{"bg.hills", hills()},     {"bg.trees", treeLine()}, {"deco.tree", roundTree()},
            {"deco.pine", pineTree()}, {"deco.bush", bush()},    {"deco.flowers", flowers()},
            {"deco.rock", rock()}};
}

}  // namespace hh::assetgen
