/*
 * Checks two scene components by running World frames: one moves an object along with a target at
 * a given speed, the other builds a sprite of 3 x 3 copies of a source. Fields are set first, then
 * a frame runs, and only then are results read.
 */
#include <gtest/gtest.h>

#include "TempFolder.h"
#include "editor/scene/DistantView.h"
#include "editor/scene/sdasdsa.h"
#include "platform/core/World.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor {
namespace {

class Presentation : public ::testing::Test {
  protected:
    // Must be declared before world, whose options point into it; it is then also destroyed after
    // world.
    testing::TempFolder folder;
    World world{folder.worldOptions()};
};

TEST_F(Presentation, ParallaxLayersFollowTheCameraByTheirSpeed) {
    GameObject& camera = world.createObject("Main Camera");
    GameObject& far = world.createObject("Far");
    GameObject& fixed = world.createObject("Fixed");
    auto& slow = far.addComponent<DistantView>();
    slow.target = &camera;
    slow.speedX = 0.5f;
    slow.isY = false;
    fixed.addComponent<DistantView>().target = &camera;
    // This frame runs with the camera still where it was created, so the later moves count as
    // distance from there. At speed 0.5 a camera at x = 4 puts the layer at 2, and at x = 6 at 3.
    // The layer with default settings follows one to one on both axes.
    world.runFrame(0.02);
    camera.transform().setPosition(Vec3{4, 2, -10});
    world.runFrame(0.02);
    EXPECT_FLOAT_EQ(far.transform().position().x, 2);
    EXPECT_FLOAT_EQ(far.transform().position().y, 0);
    EXPECT_FLOAT_EQ(fixed.transform().position().x, 4);
    EXPECT_FLOAT_EQ(fixed.transform().position().y, 2);
    camera.transform().setPosition(Vec3{6, 2, -10});
    world.runFrame(0.02);
    EXPECT_FLOAT_EQ(far.transform().position().x, 3);
}

TEST_F(Presentation, TilerRepeatsTheSourceThreeByThree) {
    auto texture = std::make_shared<Texture2D>(64, 64);
    // Red and green encode the pixel's column and row, up to 63 * 4 = 252, so no two pixels match
    // and a shifted tile shows.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            texture->setPixel(x, y,
                              {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 7, 255});
    GameObject& source = world.createObject("Tile");
    source.addComponent<SpriteRenderer>().setSprite(Sprite::whole(texture));
    GameObject& target = world.createObject("Background");
    auto& shown = target.addComponent<SpriteRenderer>();
    auto& tiler = world.createObject("Tiler").addComponent<sdasdsa>();
    tiler.texs = source.getComponent<SpriteRenderer>();
    tiler.ssss = &shown;
    world.runFrame(0.02);
    auto merged = shown.sprite();
    ASSERT_NE(merged, nullptr);
    ASSERT_EQ(merged->texture->width(), 192);
    ASSERT_EQ(merged->texture->height(), 192);
    EXPECT_EQ(merged->pivot, Vec2(0.5f, 0.5f));
    // The samples fall in different tiles, some right at a seam: (65, 3) must repeat source pixel
    // (1, 3), and (191, 64) pixel (63, 0).
    for (auto [x, y] : {std::pair{0, 0}, {65, 3}, {130, 191}, {191, 64}}) {
        Color32 expected = texture->getPixel(x % 64, y % 64);
        Color32 got = merged->texture->getPixel(x, y);
        EXPECT_EQ(got.r, expected.r) << x << "," << y;
        EXPECT_EQ(got.g, expected.g) << x << "," << y;
    }
}

}  // namespace
}  // namespace hh::editor
