/*
 * Draws small worlds into a 200 × 100 image and compares pixels with expected colours. Each test
 * builds objects in the fixture's world, turns them into a draw list, draws that on an
 * OffscreenTarget and probes the image read back. The list is built anew for each draw, so a
 * component changed between two draws shows its new state in the second. The text tests count
 * inked pixels, so they do not depend on one font's exact outlines.
 */
#include "RenderFixture.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/NightDarkness.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"

namespace hh::test {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// Renders the fixture World through the software renderer and probes pixels. World (x, y)
// maps to pixel (100 + 10x, 50 + 10y), bottom-left origin.
class OffscreenRender : public RenderFixture {
  protected:
    // Each call makes a fresh target, so nothing drawn earlier remains. If creation fails, the
    // test is marked failed and an empty image comes back; a fatal ASSERT cannot be used in a
    // function that returns a value.
    Image render() {
        std::string error;
        auto target = OffscreenTarget::create(200, 100, world.service<RenderAssets>().fontFile(),
                                              world.log(), &error);
        EXPECT_TRUE(target) << error;
        if (!target) return {};
        target->draw(buildWorldDrawList(world, {200, 100}));
        return target->readImage();
    }
    // The cast cuts off the fraction: (-5.5, 0.5) probes pixel (45, 55). Points should lie in the
    // visible 20 by 10 units, since no bounds are checked here.
    static Color32 at(const Image& img, Vec2 worldPoint) {
        return img.pixel(static_cast<int>(100 + 10 * worldPoint.x),
                         static_cast<int>(50 + 10 * worldPoint.y));
    }
    static int pixelsDifferentFrom(const Image& img, Color32 c, Rect area) {
        int n = 0;
        for (int y = static_cast<int>(area.y); y < area.y + area.height; ++y)
            for (int x = static_cast<int>(area.x); x < area.x + area.width; ++x)
                n += !(img.pixel(x, y) == c);
        return n;
    }
};

TEST_F(OffscreenRender, SpriteShowsWhereItStandsMirroredTintedAndHidden) {
    auto& r = spriteAt("S", {-5, 0}, halves());
    struct Case {
        const char* what;
        std::function<void()> change;
        Color32 leftProbe, rightProbe;
    };
    // The changes run in order on one sprite and add up, so a case must undo what an earlier one
    // set: the tint case puts the scale back to 1, and the last case puts the colour back to
    // white, leaving only the disabled renderer to explain the black.
    const std::vector<Case> cases = {
        {"as drawn", [] {}, kRed, kBlue},
        {"mirrored by negative x scale",
         [&] {
             r.transform().setLocalScale({-1, 1, 1});
         },
         kBlue, kRed},
        {"tinted green: the blue half goes black, the red half too",
         [&] {
             r.transform().setLocalScale({1, 1, 1});
             r.setColor({0, 1, 0, 1});
         },
         kBlack, kBlack},
        {"renderer disabled",
         [&] {
             r.setColor(Color::white());
             r.setEnabled(false);
         },
         kBlack, kBlack},
    };
    for (const Case& c : cases) {
        c.change();
        Image img = render();
        EXPECT_EQ(at(img, {-5.5f, 0.5f}), c.leftProbe) << c.what;
        EXPECT_EQ(at(img, {-4.5f, 0.5f}), c.rightProbe) << c.what;
        EXPECT_EQ(at(img, {-7.5f, 0.5f}), kBlack) << c.what << ": nothing outside the sprite";
    }
}

TEST_F(OffscreenRender, TintMultipliesAndAlphaBlendsOverTheBackground) {
    auto& r = spriteAt("White", {0, 0}, halves({255, 255, 255, 255}, {255, 255, 255, 255}));
    // Over black, red becomes 255 * 1 * 0.5 = 128 and green 255 * 0.5 * 0.5 = 64; the tolerance of
    // 3 allows for rounding.
    r.setColor({1, 0.5f, 0, 0.5f});
    Color32 p = at(render(), {0.2f, 0.2f});
    EXPECT_NEAR(p.r, 128, 3);
    EXPECT_NEAR(p.g, 64, 3);
    EXPECT_EQ(p.b, 0);
}

TEST_F(OffscreenRender, InactiveParentHidesAndSortingOrderDecidesOverlap) {
    GameObject& group = world.createObject("Group");
    auto& blue = spriteAt("Blue", {0, 0}, halves(kBlue, kBlue), &group.transform());
    auto& red = spriteAt("Red", {0, 0}, halves(kRed, kRed));
    blue.setSortingOrder(5);  // created first, drawn last
    EXPECT_EQ(at(render(), {0.5f, 0.5f}), kBlue);
    group.setActive(false);
    EXPECT_EQ(at(render(), {0.5f, 0.5f}), kRed);
    // Turned by 45 degrees, the two-unit square reaches only points with |x| + |y| up to about
    // 1.41, and 0.9 + 0.9 = 1.8 lies outside. Blue is still hidden by its parent, so the
    // background shows.
    red.gameObject().transform().setLocalEulerZ(45);  // rotated: a corner is cut off
    EXPECT_EQ(at(render(), {0.9f, 0.9f}), kBlack);
}

TEST_F(OffscreenRender, ChineseTextIsDrawnWithRealGlyphs) {
    ASSERT_FALSE(world.service<RenderAssets>().fontFile().empty()) << "no CJK font installed";
    GameObject& o = world.createObject("Label");
    auto& text = o.addComponent<TextMesh>();
    text.setColor({1, 1, 1, 1});
    text.setCharacterSize(2.5f);  // 25 pixels
    const Rect area{60, 30, 80, 40};
    text.setText("你");
    Image a = render();
    text.setText("好");
    Image b = render();
    int inkA = pixelsDifferentFrom(a, kBlack, area);
    EXPECT_GT(inkA, 20);
    EXPECT_GT(pixelsDifferentFrom(b, kBlack, area), 20);
    // A missing glyph would draw the same box for both characters.
    int differing = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 60; x < 140; ++x) differing += !(a.pixel(x, y) == b.pixel(x, y));
    EXPECT_GT(differing, 10);
    text.setText("<color=#FF0000>红</color>");
    Image red = render();
    // Counts strong red with little green, so text left white by an ignored tag would not pass.
    int redInk = 0;
    for (int y = 30; y < 70; ++y)
        for (int x = 60; x < 140; ++x) redInk += red.pixel(x, y).r > 128 && red.pixel(x, y).g < 60;
    EXPECT_GT(redInk, 10);
}

// Other players' text reaches the renderer: an 80,000-character line is drawn cut to a bounded
// width instead of asking for a surface of hundreds of megabytes.
TEST_F(OffscreenRender, AHugePeerLineIsDrawnCutToABoundedWidth) {
    ASSERT_FALSE(world.service<RenderAssets>().fontFile().empty()) << "no CJK font installed";
    GameObject& o = world.createObject("Bubble");
    auto& text = o.addComponent<TextMesh>();
    text.setColor({1, 1, 1, 1});
    text.setCharacterSize(2.5f);
    std::string huge;
    for (int i = 0; i < 80000; ++i) huge += i % 2 ? "好" : "a";
    text.setText(huge);
    std::string error;
    auto target = OffscreenTarget::create(200, 100, world.service<RenderAssets>().fontFile(),
                                          world.log(), &error);
    ASSERT_TRUE(target) << error;
    target->draw(buildWorldDrawList(world, {200, 100}));
    EXPECT_GT(pixelsDifferentFrom(target->readImage(), kBlack, {0, 0, 200, 100}), 20);
    EXPECT_LE(target->widestTextPixels(), kMaxTextLinePixels);
    text.setText(std::string(5000, '\n') + huge);  // and thousands of lines: a bounded block
    target->draw(buildWorldDrawList(world, {200, 100}));
    EXPECT_LE(target->widestTextPixels(), kMaxTextLinePixels);
}

TEST_F(OffscreenRender, LinesAndNightLights) {
    GameObject& o = world.createObject("Aim");
    auto& line = o.addComponent<LineRenderer>();
    line.setPositions({{-8, -3, 0}, {8, -3, 0}});
    line.setWidth(0.4f);
    line.setColor({0, 1, 0, 1});
    Image img = render();
    // A width of 0.4 units is 4 pixels around row 20, so the probe two units higher sees only
    // background.
    EXPECT_EQ(at(img, {0, -3}), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(at(img, {0, -1}), kBlack);

    // Scaled by 10 and 5, the two-unit square covers the 20 by 10 unit view, giving the darkness a
    // white surface to dim.
    spriteAt("Wall", {0, 0}, halves({255, 255, 255, 255}, {255, 255, 255, 255}))
        .transform()
        .setLocalScale({10, 5, 1});
    world.createObject("Night").addComponent<NightDarkness>().setDarkness({0, 0, 0, 0.9f});
    GameObject& lamp = world.createObject("Lamp");
    lamp.transform().setPosition(Vec2{-4, 0});
    // The light reaches x from -7 to -1; the probe at x = 4 is 8 units away, where 0.9 darkness
    // leaves about 255 * 0.1 = 26.
    lamp.addComponent<Light2D>().setRadius(3);
    img = render();
    EXPECT_GT(at(img, {-4, 0}).r, 200) << "lit near the lamp";
    EXPECT_LT(at(img, {4, 0}).r, 60) << "dark away from it";
}

}  // namespace
}  // namespace hh::test
