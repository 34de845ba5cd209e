#include "EditorSceneFixture.h"
#include "OffscreenShot.h"

namespace hh::editor::testing {
namespace {

// The editor drawn offscreen with a small level on it, written as a PNG for review
// (EDITOR_SCREENSHOT names the file; otherwise it goes next to the test's working folder).
class EditorScreenshot : public EditorScene {
  protected:
    Image render() { return renderToPng(world, "EDITOR_SCREENSHOT", "level-editor.png"); }
    static int distance(Color32 a, Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
};

TEST_F(EditorScreenshot, ShowsItemsTilesPaletteAndPanel) {
    world.service<RenderAssets>().loadFolder(HH_GENERATED_ART_DIR);
    openEditor();
    for (int x = 14; x <= 24; ++x) drawing->_CreategGrid(1, x, 8, "100Rock");
    for (int y = 9; y <= 12; ++y) drawing->_CreategGrid(1, 24, y, "101Grab");
    drawing->_CreategGrid(0, 15, 9, "008Flag");
    drawing->_CreategGrid(0, 22, 9, "009Goal");
    drawing->_CreategGrid(1, 18, 9, "104Fire");
    drawing->_CreategGrid(1, 20, 9, "107Mush");
    for (int x = 17; x <= 19; ++x)
        for (int y = 11; y <= 12; ++y) drawing->_CreategGrid(0, x, y, "000Pool");
    world.runFrames(10, kFrame);
    tapAt(screenOf(20, 9));  // select the mushroom: marker and panel
    world.runFrames(2, kFrame);
    Image shot = render();
    ASSERT_EQ(shot.width(), 1920);

    auto at = [&](Vec2 p) { return shot.pixel(static_cast<int>(p.x), static_cast<int>(p.y)); };
    // A wall cell shows the rock's brown body, a pool its blue, the flag zone its green.
    EXPECT_LT(distance(at(screenOf(16, 8)), {140, 105, 75, 255}), 60);
    EXPECT_GT(at(screenOf(18, 11)).b, at(screenOf(18, 11)).r + 40);
    // The palette's panel and the open attribute panel are much darker than the sky.
    auto brightness = [&](Vec2 p) { return at(p).r + at(p).g + at(p).b; };
    const int sky = brightness({900, 1000});
    EXPECT_LT(brightness({1700, 60}), sky - 200);
    EXPECT_LT(brightness({1600, 300}), sky - 200);
}

}  // namespace
}  // namespace hh::editor::testing
