/*
 * Paints the login scene and its controls: a landscape, a title board, a mound, an input field, a
 * dialog panel and a green button. loginArt collects the images under their names. Each helper
 * works on its own image, with y growing upwards and later shapes covering earlier ones, so the
 * order of the drawing calls is what gives depth. Borders are made by laying a smaller rounded
 * rectangle over a larger one.
 */
#include "LoginArt.h"

#include <array>
#include <cmath>

#include "Raster.h"

namespace hh::assetgen {
namespace {

// A round tree: trunk and three stacked crowns, lighter towards the top.
void tree(Raster& r, float x, float ground, float size, Color32 leaf) {
    // size is a scale, not the height: with size 100 the trunk ends at 55 above the ground, the
    // lowest crown spans 33 to 117 and the top one ends at 149. The top crown keeps its own light
    // green whatever leaf is.
    r.roundRect({x - size * 0.08f, ground, size * 0.16f, size * 0.55f}, size * 0.04f,
                rgb(110, 75, 45));
    r.circle({x, ground + size * 0.75f}, size * 0.42f, darker(leaf, 0.8f));
    r.circle({x - size * 0.18f, ground + size * 0.95f}, size * 0.3f, leaf);
    r.circle({x + size * 0.16f, ground + size * 1.05f}, size * 0.28f, leaf);
    r.circle({x, ground + size * 1.25f}, size * 0.24f, rgb(150, 215, 110));
}

Image backdrop() {
    Image img(960, 540);
    Raster r(img);
    r.gradient(rgb(200, 235, 250), rgb(95, 170, 235));
    // A translucent halo goes first, then the solid disc of the sun over its middle.
    r.circle({800, 450}, 60, rgb(255, 240, 170, 120));
    r.circle({800, 450}, 44, rgb(255, 230, 120));
    for (auto [x, y, s] :
         {std::array<float, 3>{120, 440, 1.0f}, {420, 470, 0.7f}, {650, 400, 0.85f}}) {
        r.ellipse({x, y}, {70 * s, 26 * s}, rgb(255, 255, 255, 220));
        r.ellipse({x + 40 * s, y + 14 * s}, {50 * s, 28 * s}, rgb(255, 255, 255, 230));
        r.ellipse({x - 38 * s, y + 8 * s}, {42 * s, 22 * s}, rgb(255, 255, 255, 210));
    }
    // Far hills, near hills, then the meadow.
    r.ellipse({180, 150}, {360, 150}, rgb(140, 200, 150));
    r.ellipse({720, 140}, {420, 170}, rgb(125, 190, 140));
    // These trees must come between the far and near hills, since the near ones cover their feet.
    // The first stands at x = 40 on y = 150, where the hill painted next reaches about 170 and
    // hides the lowest 20 pixels of trunk.
    for (int i = 0; i < 9; ++i)
        tree(r, 40.0f + i * 112, 150 + 18 * std::sin(i * 1.7f), 70, rgb(95, 170, 95));
    r.ellipse({300, 40}, {520, 150}, rgb(110, 190, 80));
    r.ellipse({820, 30}, {420, 130}, rgb(100, 180, 72));
    tree(r, 70, 120, 150, rgb(80, 160, 70));
    tree(r, 890, 110, 170, rgb(85, 165, 75));
    // Grass tufts and flowers along the front.
    for (int i = 0; i < 40; ++i) {
        float x = 12.0f + i * 24.0f;
        float y = 14 + 10 * std::sin(i * 0.9f);
        r.polygon({{x - 6, y}, {x, y + 18}, {x + 6, y}}, rgb(70, 150, 60));
        // Every fifth tuft carries a flower, starting with the third, and the colours alternate:
        // pink at i = 2, 12, 22 and 32, yellow at 7, 17, 27 and 37. The blossom's centre is 30
        // above the tuft's base, so its petals just clear the tip at 18.
        if (i % 5 == 2) {
            Color32 petal = i % 10 == 2 ? rgb(255, 120, 140) : rgb(255, 220, 90);
            for (int k = 0; k < 5; ++k) {
                float a = k * 1.2566f;
                r.circle({x + 7 * std::cos(a), y + 30 + 7 * std::sin(a)}, 5, petal);
            }
            r.circle({x, y + 30}, 4, rgb(255, 250, 230));
        }
    }
    return img;
}

// The title board: a wooden sign hung from two ropes, with a hammer and a hook on it.
Image titleBoard() {
    Image img(1000, 240);
    Raster r(img);
    Color32 wood = rgb(190, 125, 60), dark = rgb(120, 70, 35);
    r.roundRect({20, 10, 960, 200}, 40, dark);
    r.roundRect({32, 22, 936, 176}, 32, wood);
    for (int i = 0; i < 4; ++i)
        r.line({60, 60.0f + i * 40}, {940, 56.0f + i * 40}, 3, rgb(170, 108, 52));
    // The ropes start on the board's upper edge, at 10 + 200 = 210, and lean inwards to just below
    // the top of the image.
    r.line({120, 210}, {160, 238}, 8, dark);
    r.line({880, 210}, {840, 238}, 8, dark);
    // Hammer on the left.
    r.line({70, 50}, {140, 150}, 12, rgb(140, 90, 50));
    r.roundRect({100, 130, 90, 60}, 12, rgb(120, 120, 135));
    r.roundRect({106, 136, 78, 48}, 10, rgb(175, 175, 190));
    // Hook on the right.
    r.line({900, 190}, {900, 90}, 8, rgb(90, 90, 100));
    for (int k = 0; k < 10; ++k) {
        // Ten short chords of 0.314 radians make half a turn, from 180 to 360 degrees. The arc
        // runs from (860, 90) through its lowest point near (880, 70) to (900, 90), where it meets
        // the shank.
        float a0 = 3.14159f + k * 0.314f, a1 = a0 + 0.314f;
        r.line({880 + 20 * std::cos(a0), 90 + 20 * std::sin(a0)},
               {880 + 20 * std::cos(a1), 90 + 20 * std::sin(a1)}, 8, rgb(90, 90, 100));
    }
    return img;
}

// A grassy mound the previews stand on.
Image stage() {
    Image img(420, 120);
    Raster r(img);
    // The soil reaches down to y = 2 and the grass only to 16, which leaves a brown rim along the
    // bottom.
    r.ellipse({210, 50}, {205, 48}, rgb(90, 60, 40));
    r.ellipse({210, 60}, {200, 44}, rgb(110, 190, 80));
    r.ellipse({210, 66}, {170, 30}, rgb(140, 210, 100));
    return img;
}

Image field() {
    Image img(240, 80);
    Raster r(img);
    r.roundRect({0, 0, 240, 80}, 18, rgb(170, 140, 110));
    r.roundRect({4, 4, 232, 72}, 15, rgb(255, 255, 255));
    return img;
}

Image dialog() {
    Image img(240, 200);
    Raster r(img);
    r.roundRect({0, 0, 240, 200}, 30, rgb(60, 110, 60, 240));
    r.roundRect({8, 8, 224, 184}, 24, rgb(250, 252, 240, 250));
    // The header band ends at 150 + 42 = 192, level with the top of the pale panel.
    r.roundRect({8, 150, 224, 42}, 20, rgb(120, 190, 90, 250));
    return img;
}

Image greenButton() {
    Image img(240, 160);
    Raster r(img);
    r.roundRect({0, 0, 240, 160}, 40, rgb(50, 130, 60));
    // The inset is 10 pixels below but 6 on the other sides, so the darker base shows as a thicker
    // lower edge.
    r.roundRect({6, 10, 228, 144}, 36, rgb(110, 200, 90));
    r.roundRect({20, 90, 200, 50}, 24, rgb(160, 230, 140, 160));
    return img;
}

}  // namespace

std::vector<std::pair<std::string, Image>> loginArt() {
    std::vector<std::pair<std::string, Image>> art;
    art.emplace_back("login.backdrop", backdrop());
    art.emplace_back("login.title", titleBoard());
    art.emplace_back("login.stage", stage());
    art.emplace_back("ui.field", field());
    art.emplace_back("ui.dialog", dialog());
    art.emplace_back("ui.button.green", greenButton());
    return art;
}

}  // namespace hh::assetgen
