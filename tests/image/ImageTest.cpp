/*
 * Checks the pixel container on small images whose results can be worked out by hand. Coordinates
 * start at the bottom left although the bytes are stored from the top row down, so many of the
 * checks place one odd pixel in a corner and look where it ends up.
 */
#include <gtest/gtest.h>

#include "platform/image/Image.h"

namespace hh {
namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

TEST(Image, OriginIsBottomLeftAndBoundsAreSafe) {
    Image img(3, 2);
    img.setPixel(0, 0, kRed);  // bottom-left
    EXPECT_EQ(img.pixel(0, 0), kRed);
    // Stored top row first: the bottom-left pixel is the first of the second row.
    EXPECT_EQ(img.data()[3 * 4], 255);
    // Both writes lie outside the 3 by 2 image and must be dropped; a read from outside gives
    // transparent black.
    img.setPixel(-1, 0, kBlue);
    img.setPixel(3, 1, kBlue);
    EXPECT_EQ(img.pixel(7, 7), (Color32{0, 0, 0, 0}));
    auto bottomUp = img.pixelsBottomUp();
    EXPECT_EQ(bottomUp.front(), kRed);
    // Six pixels are needed, so a list of one is refused.
    EXPECT_FALSE(img.setPixelsBottomUp({kRed}));
}

TEST(Image, OversizedOrNegativeSizeGivesAnEmptyImage) {
    EXPECT_TRUE(Image(-1, 5).empty());
    EXPECT_TRUE(Image(Image::kMaxSide + 1, 1).empty());
}

TEST(Image, BilinearSamplingBlendsNeighboursAndClampsAtEdges) {
    Image img(2, 1);
    img.setPixel(0, 0, {0, 0, 0, 255});
    img.setPixel(1, 0, {200, 0, 0, 255});
    // The two pixel centres lie at 0.25 and 0.75, so 0.5 mixes 0 and 200 equally into 100.
    EXPECT_NEAR(img.sampleBilinear(0.5f, 0.5f).r, 100 / 255.0f, 1e-5);  // half way
    EXPECT_NEAR(img.sampleBilinear(0.0f, 0.5f).r, 0, 1e-5);             // left edge clamps
    EXPECT_NEAR(img.sampleBilinear(1.0f, 0.5f).r, 200 / 255.0f, 1e-5);
}

TEST(Image, ResizeKeepsAFlatColourAndTheLayoutOfHalves) {
    Image img(120, 100, kRed);
    img.fillRect(60, 0, 60, 100, kBlue);  // right half blue
    Image big = img.resizedBilinear(360, 300);
    ASSERT_EQ(big.width(), 360);
    ASSERT_EQ(big.height(), 300);
    // The samples stay far from the seam at x = 180, where blending mixes the colours.
    EXPECT_EQ(big.pixel(10, 150), kRed);
    EXPECT_EQ(big.pixel(350, 150), kBlue);
    EXPECT_EQ(big.pixel(10, 299), kRed);
}

TEST(Image, SubImageAndMirror) {
    Image img(4, 4, kRed);
    img.setPixel(0, 3, kBlue);  // top-left
    // Row 3 of the source becomes row 1 here, because the cut starts at row 2.
    Image top = img.subImage(0, 2, 2, 2);
    EXPECT_EQ(top.pixel(0, 1), kBlue);
    EXPECT_EQ(img.flippedHorizontally().pixel(3, 3), kBlue);
}

}  // namespace
}  // namespace hh
