/*
 * Checks how textures load and resize, where sprites may be cut, whether a cloned object keeps a
 * sprite made at run time, and how a font file is found or refused. The texture tests build their
 * objects directly; the clone test needs RenderFixture's world, and the last font test makes a
 * World of its own.
 */
#include "RenderFixture.h"

namespace hh::test {
namespace {

TEST(Texture, LoadImageTakesThePicturesSizeAndRejectsGarbage) {
    Texture2D source(120, 100, {1, 2, 3, 255});
    auto png = source.encodeToPNG();
    Texture2D t(8, 8);
    uint64_t before = t.version();
    ASSERT_TRUE(t.loadImage(png));
    EXPECT_EQ(t.width(), 120);
    EXPECT_EQ(t.height(), 100);
    EXPECT_GT(t.version(), before);
    std::vector<uint8_t> junk{1, 2, 3};
    EXPECT_FALSE(t.loadImage(junk));
    EXPECT_EQ(t.width(), 120);  // unchanged
    t.resizeBilinear(360, 300);
    // A picture of one colour keeps it under bilinear blending, so the far corner can be compared
    // exactly.
    EXPECT_EQ(t.getPixel(359, 299), (Color32{1, 2, 3, 255}));
}

TEST(Texture, SpritesAreCutInsideTheirTexture) {
    auto tex = std::make_shared<Texture2D>(64, 64);
    EXPECT_TRUE(Sprite::create(tex, {0, 0, 64, 64}));
    // 32 + 64 = 96 reaches past the 64 texel width.
    EXPECT_FALSE(Sprite::create(tex, {32, 0, 64, 64}));
    EXPECT_FALSE(Sprite::create(nullptr, {0, 0, 1, 1}));
    auto s = Sprite::create(tex, {0, 0, 64, 32}, {0.5f, 0.5f}, 100);
    // 64 texels at 100 a unit make 0.64 units.
    EXPECT_NEAR(s->sizeInUnits().x, 0.64f, 1e-6);
}

using SpriteAssets = RenderFixture;

TEST_F(SpriteAssets, RuntimeSpritesGetANameThatSurvivesClones) {
    auto& r = spriteAt("Painted", {0, 0}, halves());
    ASSERT_FALSE(r.spriteName().empty());
    GameObject* copy = world.templates().clone(r.gameObject());
    ASSERT_NE(copy, nullptr);
    auto* copied = copy->getComponent<SpriteRenderer>();
    ASSERT_NE(copied, nullptr);
    // The clone must refer to the same Sprite object, so the pointers are compared.
    EXPECT_EQ(copied->sprite(), r.sprite());
}

// The Debian font the game asks for is also what fontconfig offers, so a machine with a CJK font
// under another name still draws text.
TEST(Fonts, FontconfigFindsAFontWithChineseGlyphs) {
    auto found = fontconfigCjkFont();
    ASSERT_FALSE(found.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(found)) << found;
}

TEST(Fonts, AnUnreadableFontFileKeepsTheFoundOneAndSaysSo) {
    World w;
    auto& assets = w.service<RenderAssets>();
    auto before = assets.fontFile();
    assets.setFontFile("/no/such/font.ttf");
    EXPECT_EQ(assets.fontFile(), before);
    EXPECT_TRUE(w.log().contains("/no/such/font.ttf"));
}

}  // namespace
}  // namespace hh::test
