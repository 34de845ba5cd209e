/*
 * Drives a paint canvas through strokes, fills, erasing and undo, and judges it by the pixels of
 * the picture it returns. Each test builds its own canvas from an image that also serves as the
 * template the eraser restores, so the tests share only the colour constants. Colour and brush
 * radius are set first; a stroke then runs from beginStroke, through continueStroke if the pointer
 * moves, to endStroke.
 */
#include <gtest/gtest.h>

#include "paint/PaintCanvas.h"

namespace hh::test {
namespace {

using paint::PaintCanvas;
constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

Image templateWithStripe() {
    Image image(40, 30, kWhite);
    image.fillRect(0, 10, 40, 1, {0, 0, 0, 255});  // a black line across: two regions
    return image;
}

TEST(PaintCanvas, AFastStrokeLeavesNoGapsBetweenItsSamples) {
    PaintCanvas canvas(Image(60, 40, kWhite));
    canvas.setColor(kRed);
    canvas.setBrushRadius(0);
    canvas.beginStroke(PaintCanvas::Tool::Brush, 2, 5);
    canvas.continueStroke(50, 30);  // one sample far from the first
    canvas.endStroke();
    // Every column between the two samples holds a painted pixel near the straight line.
    for (int x = 2; x <= 50; ++x) {
        // The straight line falls 25 rows over 48 columns, in whole numbers: at x = 26 it is 5 +
        // 24 * 25 / 48 = 17, and rows 16 to 18 are accepted.
        int expectY = 5 + (x - 2) * 25 / 48;
        bool painted = false;
        for (int y = expectY - 1; y <= expectY + 1; ++y)
            painted |= canvas.picture().pixel(x, y) == kRed;
        EXPECT_TRUE(painted) << x;
    }
    EXPECT_EQ(canvas.picture().pixel(50, 5), kWhite);
}

TEST(PaintCanvas, FillStaysInsideItsRegionAndTheEraserBringsTheTemplateBack) {
    PaintCanvas canvas(templateWithStripe());
    canvas.setColor(kBlue);
    canvas.fill(5, 20);
    EXPECT_EQ(canvas.picture().pixel(39, 29), kBlue);
    EXPECT_EQ(canvas.picture().pixel(5, 5), kWhite);  // the other side of the line
    EXPECT_EQ(canvas.picture().pixel(5, 10), (Color32{0, 0, 0, 255}));

    canvas.setBrushRadius(2);
    canvas.beginStroke(PaintCanvas::Tool::Eraser, 20, 20);
    // The stroke crosses the black line at row 10. The eraser has to give back black there and
    // white elsewhere, so painting plain white would fail.
    canvas.continueStroke(20, 8);
    canvas.endStroke();
    EXPECT_EQ(canvas.picture().pixel(20, 20), kWhite);                   // template white
    EXPECT_EQ(canvas.picture().pixel(20, 10), (Color32{0, 0, 0, 255}));  // template line
    EXPECT_EQ(canvas.picture().pixel(30, 20), kBlue);                    // untouched
}

TEST(PaintCanvas, UndoGoesBackAtLeastTwentySteps) {
    PaintCanvas canvas(Image(30, 10, kWhite));
    canvas.setBrushRadius(0);
    const Image start = canvas.picture();
    // Each stroke marks its own column, 0 to 24, so undoing stroke i must clear column i.
    for (int i = 0; i < 25; ++i) {
        canvas.setColor({static_cast<uint8_t>(i * 10), 0, 0, 255});
        canvas.beginStroke(PaintCanvas::Tool::Brush, i, 5);
        canvas.endStroke();
    }
    EXPECT_GE(canvas.undoDepth(), 20u);
    for (int i = 24; i >= 0 && canvas.undoDepth() > 0; --i) {
        EXPECT_NE(canvas.picture().pixel(i, 5), kWhite) << i;
        ASSERT_TRUE(canvas.undo());
        EXPECT_EQ(canvas.picture().pixel(i, 5), kWhite) << i;
    }
    EXPECT_FALSE(canvas.undo());
    static_assert(PaintCanvas::kUndoSteps >= 25, "all 25 strokes above are undone");
    EXPECT_EQ(canvas.picture(), start);
}

}  // namespace
}  // namespace hh::test
