#include "PaintArt.h"

#include "Raster.h"

namespace hh::assetgen {

namespace {

constexpr int kCursor = 64;

// Each cursor's tip sits at its top-left corner, where the pointer is.
Image brushCursor() {
    Image img(kCursor, kCursor);
    Raster r(img);
    r.line({10, 54}, {52, 12}, 9, rgb(150, 100, 60));
    r.line({6, 58}, {16, 48}, 10, rgb(40, 40, 40));
    r.circle({4, 60}, 4, rgb(20, 20, 20));
    return img;
}

Image bucketCursor() {
    Image img(kCursor, kCursor);
    Raster r(img);
    r.polygon({{20, 10}, {56, 10}, {60, 44}, {16, 44}}, rgb(90, 120, 200));
    r.roundRect({14, 40, 48, 8}, 3, rgb(60, 80, 150));
    r.circle({6, 58}, 6, rgb(40, 140, 230));
    r.line({8, 54}, {18, 42}, 5, rgb(40, 140, 230));
    return img;
}

Image eraserCursor() {
    Image img(kCursor, kCursor);
    Raster r(img);
    r.polygon({{4, 60}, {24, 60}, {60, 24}, {40, 24}}, rgb(240, 130, 150));
    r.polygon({{40, 24}, {60, 24}, {60, 8}, {40, 8}}, rgb(200, 200, 220));
    r.circle({4, 60}, 3, rgb(60, 60, 60));
    return img;
}

Image pictureCursor() {
    Image img(kCursor, kCursor);
    Raster r(img);
    r.roundRect({12, 8, 48, 40}, 4, rgb(250, 250, 250));
    r.roundRect({15, 11, 42, 34}, 3, rgb(130, 200, 240));
    r.polygon({{15, 11}, {32, 32}, {44, 20}, {57, 11}}, rgb(80, 170, 80));
    r.circle({46, 36}, 4, rgb(250, 220, 80));
    r.circle({4, 60}, 4, rgb(40, 40, 40));
    return img;
}

// Light and lighter squares: what is left unpainted shows through on the character.
Image checker() {
    Image img(360, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 360; ++x)
            img.setPixel(x, y, ((x / 20 + y / 20) % 2) ? rgb(236, 236, 236) : rgb(252, 252, 252));
    return img;
}

Image swatch() {
    Image img(64, 64);
    Raster r(img);
    r.roundRect({0, 0, 64, 64}, 12, rgb(255, 255, 255));
    return img;
}

}  // namespace

std::vector<std::pair<std::string, Image>> paintArt() {
    return {{"paint.cursor.brush", brushCursor()},
            {"paint.cursor.fill", bucketCursor()},
            {"paint.cursor.eraser", eraserCursor()},
            {"paint.cursor.picture", pictureCursor()},
            {"paint.checker", checker()},
            {"paint.swatch", swatch()}};
}

}  // namespace hh::assetgen
