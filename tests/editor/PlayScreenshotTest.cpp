#include "OffscreenShot.h"
#include "TestPlayFixture.h"
#include "room/board/UIManager.h"

namespace hh::editor::testing {
namespace {

// Test play drawn offscreen (EDITOR_PLAY_SCREENSHOT names the file; otherwise
// level-editor-play.png next to the test's working folder).
TEST_F(TestPlay, ScreenshotShowsTheCharacterOnTheLevelWithTheHud) {
    world.service<RenderAssets>().loadFolder(HH_GENERATED_ART_DIR);
    buildLevel();
    for (int y = 4; y <= 7; ++y) drawing->_CreategGrid(1, 20, y, "101Grab");
    drawing->_CreategGrid(1, 10, 4, "104Fire");
    choose(Drawing::Type::Test);
    ASSERT_TRUE(runUntil([&] { return mainBody() && mainBody()->isGround; }, 300));
    UIManager::Instance(world)->right();
    world.runFrames(30, kFrame);
    UIManager::Instance(world)->none();
    world.runFrames(10, kFrame);
    Image shot = renderToPng(world, "EDITOR_PLAY_SCREENSHOT", "level-editor-play.png");
    ASSERT_EQ(shot.width(), 1920);

    // The character stands at the middle of the screen, which the camera keeps on it: some
    // pixel near the centre differs clearly from the sky around it.
    const Color32 sky = shot.pixel(960, 200);
    int differing = 0;
    for (int y = 440; y <= 640; y += 4)
        for (int x = 900; x <= 1020; x += 4) {
            Color32 p = shot.pixel(x, y);
            differing += std::abs(p.r - sky.r) + std::abs(p.g - sky.g) + std::abs(p.b - sky.b) > 90;
        }
    EXPECT_GT(differing, 20);
    // The jump button's grey face at the bottom right, against the blue sky above it (screen
    // pixels count from the bottom).
    const Color32 face = shot.pixel(1920 - 150 + 50, 140);
    const Color32 above = shot.pixel(1800, 360);
    EXPECT_LT(std::abs(face.b - face.r), 20);
    EXPECT_GT(above.b - above.r, 30);
}

}  // namespace
}  // namespace hh::editor::testing
