/*
 * Tests the software rasterizer and the cache of tinted texture copies, mostly on canvases of a
 * few pixels. Helpers build a quad and its texel mapping, rasterQuad draws it, and rows turns the
 * canvas into letters to compare with a picture written in the test. Canvas positions here count
 * down from the top while Image counts up from the bottom, and at converts between the two. The
 * blend test draws the same colours as a tinted texture, a flat quad and a tinted copy, and
 * expects one result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render/soft/Raster.h"
#include "platform/render/soft/TintedCopies.h"

namespace hh::test {
namespace {

constexpr Color32 kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};
constexpr PixelClip kAll{0, 0, 1 << 20, 1 << 20};

// Canvas pixel in rows from the top, as the rasterizer addresses it.
Color32 at(const Image& img, int x, int yDown) {
    return img.pixel(x, img.height() - 1 - yDown);
}

// y0 is the upper edge and y1 the lower one, because y runs down. The corner order is the one
// wholeTexture relies on.
RasterQuad rect(float x0, float y0, float x1, float y1, Color32 color) {
    RasterQuad q;
    q.corners = {Vec2{x0, y1}, Vec2{x1, y1}, Vec2{x1, y0}, Vec2{x0, y0}};
    q.color = color;
    return q;
}

// Texels of the whole texture for a rect quad's corners (bottom-left, bottom-right,
// top-right, top-left on screen).
void wholeTexture(RasterQuad& q, const Image& tex) {
    float w = static_cast<float>(tex.width()), h = static_cast<float>(tex.height());
    // The quad keeps a pointer to tex, so the image must outlive the draw. Texel y also runs down:
    // the bottom corners take h and the top corners 0, or the picture would appear upside down.
    q.texture = &tex;
    q.texels = {Vec2{0, h}, Vec2{w, h}, Vec2{w, 0}, Vec2{0, 0}};
}

// Two rows of two texels, from the top: red green / blue white.
Image fourTexels() {
    // setPixel counts y from the bottom, so y = 1 is the upper row.
    Image tex(2, 2);
    tex.setPixel(0, 1, kRed), tex.setPixel(1, 1, kGreen);
    tex.setPixel(0, 0, kBlue), tex.setPixel(1, 0, kWhite);
    return tex;
}

// A colour outside the five named ones becomes '?', so a wrongly blended pixel cannot pass for an
// expected letter.
std::vector<std::string> rows(const Image& img) {
    std::vector<std::string> out;
    for (int y = 0; y < img.height(); ++y) {
        std::string row;
        for (int x = 0; x < img.width(); ++x) {
            Color32 c = at(img, x, y);
            row += c == kBlack   ? '.'
                   : c == kRed   ? 'R'
                   : c == kGreen ? 'G'
                   : c == kBlue  ? 'B'
                   : c == kWhite ? 'W'
                                 : '?';
        }
        out.push_back(row);
    }
    return out;
}

TEST(Raster, DivisionBy255IsExactOverEveryProductOfTwoBytes) {
    // 255 * 255 = 65025 is the largest product of two bytes, so the loop tries the full input
    // range.
    for (uint32_t x = 0; x <= 255 * 255; ++x) ASSERT_EQ(div255(x), x / 255) << x;
}

TEST(Raster, PixelsWhoseCentresLieInsideAreCoveredAndNoOthers) {
    struct Case {
        const char* what;
        RasterQuad quad;
        PixelClip clip;
        std::vector<std::string> expected;
    };
    // In the snapping case 1.9 and 3.99 become 1 and 3, and 0.5 and 2.2 become 0 and 2, which
    // fills columns 1 and 2 of rows 0 and 1. A clip's right and lower ends are exclusive: {2, 1,
    // 4, 3} keeps columns 2 and 3 of rows 1 and 2. A NaN or infinite corner draws nothing, while a
    // huge finite quad is cut to the canvas.
    const std::vector<Case> cases = {
        {"whole pixels", rect(1, 1, 4, 3, kRed), kAll, {"......", ".RRR..", ".RRR..", "......"}},
        {"corners snap down to whole pixels",
         rect(1.9f, 0.5f, 3.99f, 2.2f, kRed),
         kAll,
         {".RR...", ".RR...", "......", "......"}},
        {"the clip keeps what is inside it",
         rect(0, 0, 6, 4, kRed),
         {2, 1, 4, 3},
         {"......", "..RR..", "..RR..", "......"}},
        {"partly off the canvas",
         rect(-3, -2, 2, 1, kRed),
         kAll,
         {"RR....", "......", "......", "......"}},
        {"wholly off the canvas",
         rect(7, 0, 9, 4, kRed),
         kAll,
         {"......", "......", "......", "......"}},
        {"no area", rect(2, 1, 2, 3, kRed), kAll, {"......", "......", "......", "......"}},
        {"not a number",
         rect(NAN, 1, 3, NAN, kRed),
         kAll,
         {"......", "......", "......", "......"}},
        {"far larger than the canvas",
         rect(-1e30f, -1e30f, 1e30f, 1e30f, kRed),
         kAll,
         {"RRRRRR", "RRRRRR", "RRRRRR", "RRRRRR"}},
        {"a corner at infinity is no finite quad",
         rect(1, 1, INFINITY, 3, kRed),
         kAll,
         {"......", "......", "......", "......"}},
    };
    for (const Case& c : cases) {
        Image img(6, 4, kBlack);
        rasterQuad(img, c.quad, c.clip);
        EXPECT_EQ(rows(img), c.expected) << c.what;
    }
}

TEST(Raster, TexturesAreSampledNearestScaledMirroredAndRotated) {
    const Image tex = fourTexels();
    struct Case {
        const char* what;
        std::array<Vec2, 4> corners;
        std::vector<std::string> expected;
    };
    // Corners bottom-left, bottom-right, top-right, top-left of the picture.
    const std::vector<Case> cases = {
        {"one texel a pixel",
         {Vec2{0, 2}, Vec2{2, 2}, Vec2{2, 0}, Vec2{0, 0}},
         {"RG..", "BW..", "....", "...."}},
        {"doubled",
         {Vec2{0, 4}, Vec2{4, 4}, Vec2{4, 0}, Vec2{0, 0}},
         {"RRGG", "RRGG", "BBWW", "BBWW"}},
        {"mirrored left to right",
         {Vec2{4, 4}, Vec2{0, 4}, Vec2{0, 0}, Vec2{4, 0}},
         {"GGRR", "GGRR", "WWBB", "WWBB"}},
        {"turned a quarter (top edge on the right)",
         {Vec2{0, 0}, Vec2{0, 4}, Vec2{4, 4}, Vec2{4, 0}},
         {"BBRR", "BBRR", "WWGG", "WWGG"}},
    };
    for (const Case& c : cases) {
        Image img(4, 4, kBlack);
        RasterQuad q;
        // This sets only the texture and texels, so changing the corners alone scales, mirrors or
        // turns the picture. In the quarter turn the picture's bottom-left corner goes to the
        // canvas's top-left, which puts blue there.
        wholeTexture(q, tex);
        q.corners = c.corners;
        rasterQuad(img, q, kAll);
        EXPECT_EQ(rows(img), c.expected) << c.what;
    }
}

TEST(Raster, ColourMultipliesAndAlphaBlendsOverWhatIsThere) {
    struct Case {
        const char* what;
        Color32 texel, tint, under, expected;
    };
    // Half over blue gives 255 * 128 / 255 = 128 red and 255 * 127 / 255 = 127 blue, and the
    // canvas stays opaque.
    const std::vector<Case> cases = {
        {"opaque replaces", kRed, kWhite, kBlue, kRed},
        {"clear leaves", {255, 0, 0, 0}, kWhite, kBlue, kBlue},
        {"half over blue", {255, 0, 0, 128}, kWhite, kBlue, {128, 0, 127, 255}},
        {"tint multiplies", kWhite, {255, 128, 0, 255}, kBlack, {255, 128, 0, 255}},
        {"tint alpha fades", kWhite, {255, 255, 255, 64}, kBlack, {64, 64, 64, 255}},
    };
    for (const Case& c : cases) {
        Image tex(1, 1, c.texel);
        Image img(2, 2, c.under);
        RasterQuad q = rect(0, 0, 2, 2, c.tint);
        wholeTexture(q, tex);
        rasterQuad(img, q, kAll);
        EXPECT_EQ(at(img, 1, 1), c.expected) << c.what;
        // A flat quad of the tinted texel's colour blends the same, four pixels at a time too.
        Image flat(7, 2, c.under);
        Color32 k{static_cast<uint8_t>(div255(c.texel.r * c.tint.r)),
                  static_cast<uint8_t>(div255(c.texel.g * c.tint.g)),
                  static_cast<uint8_t>(div255(c.texel.b * c.tint.b)),
                  static_cast<uint8_t>(div255(c.texel.a * c.tint.a))};
        // Width 7 is not a multiple of four, so the pixels left over after a group of four are
        // checked as well.
        rasterQuad(flat, rect(0, 0, 7, 2, k), kAll);
        for (int x = 0; x < 7; ++x) EXPECT_EQ(at(flat, x, 1), c.expected) << c.what << " (flat)";
        // A tinted copy drawn as it is shows what the tint drawn on the fly shows.
        Image copy = tintedImage(tex, c.tint);
        Image viaCopy(2, 2, c.under);
        // The tint is already in the copy, so this quad must be white or the tint would apply
        // twice.
        RasterQuad plain = rect(0, 0, 2, 2, kWhite);
        wholeTexture(plain, copy);
        rasterQuad(viaCopy, plain, kAll);
        EXPECT_EQ(at(viaCopy, 1, 1), c.expected) << c.what << " (tinted copy)";
    }
}

TEST(Raster, AStretchedMaskDarkensWhereItIsOpaqueAndFadesBetween) {
    Image mask(4, 1);
    for (int x = 0; x < 4; ++x)
        mask.setPixel(x, 0, {0, 0, 0, static_cast<uint8_t>(x < 2 ? 255 : 0)});
    // Four times the mask's width (the night's usual stretch) and another width.
    for (int width : {16, 14}) {
        Image img(width, 4, kWhite);
        rasterStretchedMask(img, mask, {0, 0, 0, 255});
        EXPECT_EQ(at(img, 0, 2), kBlack) << width;
        EXPECT_EQ(at(img, width - 1, 2), kWhite) << width;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            EXPECT_GE(at(img, x, 2).r, last)
                << "brightens steadily, column " << x << " of " << width;
            last = at(img, x, 2).r;
            EXPECT_EQ(at(img, x, 0), at(img, x, 3)) << "one mask row: every row alike";
        }
        EXPECT_GT(at(img, width / 2, 2).r, 60) << width;
        EXPECT_LT(at(img, width / 2, 2).r, 200) << "half way between dark and light, " << width;
    }
    // The fixed weights of the fourfold stretch are the general ones.
    Image ramp(4, 1);
    for (int x = 0; x < 4; ++x) ramp.setPixel(x, 0, {0, 0, 0, static_cast<uint8_t>(x * 85)});
    Image four(16, 1, kWhite);
    rasterStretchedMask(four, ramp, {0, 0, 0, 255});
    // Pixel x samples the mask at (x + 0.5) / 4 - 0.5, held between 0 and 3. For x = 2 that is
    // 0.125, so alpha is 85 * 0.125 = 10.6 and white under black keeps about 244.
    const int expected[16] = {255, 255, 244, 223, 202, 180, 159, 138,
                              117, 96,  74,  53,  32,  11,  0,   0};
    for (int x = 0; x < 16; ++x) EXPECT_NEAR(at(four, x, 0).r, expected[x], 1) << x;
}

TEST(TintedCopies, MadeOnlyWhereTheyPayKeptWhileUsedAndBounded) {
    auto big = std::make_shared<Texture2D>(64, 64, kWhite);
    const Color32 night{80, 90, 140, 255};
    TintedCopies copies(64 * 64 * 4 * 2);  // room for two copies of the big picture
    // Making a copy touches 4096 texels, so drawing 2048 pixels does not repay it, while the
    // 60,000 pixels asked for next do.
    EXPECT_EQ(copies.find(big, night, 64 * 64 / 2), nullptr) << "fewer pixels than texels";
    const Image* copy = copies.find(big, night, 300 * 200);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pixel(3, 3), (Color32{80, 90, 140, 255}));
    copies.endFrame();
    EXPECT_EQ(copies.find(big, night, 300 * 200), copy) << "the same copy next frame";
    Image changed(64, 64, kRed);
    big->setImage(changed);
    big->apply();
    copy = copies.find(big, night, 300 * 200);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->pixel(3, 3), (Color32{80, 0, 0, 255})) << "a changed texture is copied again";
    // The loop ends kKeepFrames + 1 frames without a find in between, one more than the keep
    // limit.
    for (uint64_t f = 0; f <= TintedCopies::kKeepFrames; ++f) copies.endFrame();
    EXPECT_EQ(copies.bytes(), 0u) << "unused copies go";
    ASSERT_NE(copies.find(big, night, 1e9f), nullptr);
    ASSERT_NE(copies.find(big, {1, 2, 3, 255}, 1e9f), nullptr);
    // Two copies of 64 * 64 * 4 = 16,384 bytes fill the budget. The third request gets null
    // instead of pushing out a copy found in the same frame.
    EXPECT_EQ(copies.find(big, {4, 5, 6, 255}, 1e9f), nullptr) << "over the budget";
    EXPECT_EQ(copies.bytes(), 64u * 64 * 4 * 2);
}

}  // namespace
}  // namespace hh::test
