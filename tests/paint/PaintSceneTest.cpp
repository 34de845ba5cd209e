// The workshop through its own controls: painting with the pointer, saving, the list of saved
// looks, reopening, overwriting, deleting, colours, the camera, undo and the first-time notice.
#include <fstream>

#include "PaintFixture.h"
#include "platform/core/Random.h"
#include "platform/ui/InputField.h"

namespace hh::test {
namespace {

// Buttons are pressed and the pointer is dragged as the fixture provides, and the results are read
// from three places: the picture in memory, the PNG files in the data folder, and the panels and
// texts on screen. Each test begins with a fresh World whose first-time notice is open. That
// notice keeps the pointer from painting, so tests call dismissGreeting before they rely on a
// stroke. Within a test the steps build on each other, since the canvas, the current look's name
// and the files carry over.
constexpr Color32 kRed{0xE0, 0x20, 0x20, 255};
constexpr Color32 kBlue{0x2F, 0x5F, 0xD0, 255};
constexpr Color32 kGreen{0x2E, 0x9E, 0x3E, 255};
constexpr Color32 kClear{0, 0, 0, 0};
// Ends in a slash so that control names can be appended; to reach the panel itself the slash has
// to be cut off again.
const std::string UI = "Canvas/PaintUI/";
const std::string kSave = "Canvas/PaintUI/TopBar/Save";
const std::string kList = "Canvas/PaintUI/TopBar/MySkins";
const std::string kRows = "Canvas/my_Skins/List/Content/";

class PaintScene : public PaintFixture {
  protected:
    // Button 4 gives kRed, 8 gives kGreen and 10 gives kBlue.
    void colour(int paletteIndex) { press(UI + "Palette/Color" + std::to_string(paletteIndex)); }
    void saveNew() {
        press(kSave);
        ASSERT_TRUE(shown("Canvas/save"));
        press("Canvas/save/Frame/Button0");
    }
    std::string rowName(int i) { return textOf(kRows + "Element" + std::to_string(i) + "/Name"); }
};

TEST_F(PaintScene, SaveListReopenOverwriteAndDeleteThroughTheScenesButtons) {
    dismissGreeting();
    colour(4);  // red
    // Samples far apart: the stroke between them has no gap.
    drag({{40, 60}, {320, 60}});
    for (int x : {40, 100, 180, 260, 320}) EXPECT_EQ(picture().pixel(x, 60), kRed) << x;
    EXPECT_EQ(picture().pixel(180, 200), kClear);

    saveNew();
    auto files = lookFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string first = files[0];
    EXPECT_EQ(first.rfind("My_Skin", 0), 0u) << first;
    EXPECT_EQ(fileImage(first), picture());
    // PNGName holds the file name without its extension.
    EXPECT_EQ(model().PNGName + ".png", first);
    EXPECT_TRUE(shown("Canvas/savesuccess"));
    EXPECT_FALSE(shown("Canvas/save"));
    EXPECT_EQ(textOf(UI + "TopBar/pngname"), first);
    // 70 frames at 1/60 s are about 1.17 s, after which the success panel must have closed by
    // itself.
    world().runFrames(70, 1.0 / 60);
    EXPECT_FALSE(shown("Canvas/savesuccess"));

    // Something else on the canvas, then the saved look reopened from the list.
    press(UI + "ToolsColumn/DrinkTool");
    colour(10);  // blue
    tap(10, 280);
    EXPECT_EQ(picture().pixel(10, 280), kBlue);
    // Emptied so that the name found after the reopen can only have come from the reopen, not from
    // the save before.
    model().PNGName.clear();
    press(kList);
    ASSERT_TRUE(shown("Canvas/my_Skins"));
    EXPECT_EQ(rowName(0), first);
    press(kRows + "Element0/Open");
    // The whole picture is compared, so any blue left from the fill would fail here.
    EXPECT_EQ(picture(), *fileImage(first));
    EXPECT_EQ(model().PNGName + ".png", first);
    EXPECT_FALSE(shown("Canvas/my_Skins"));
    EXPECT_TRUE(world().log().contains("替换材质完成"));

    // Overwritten: the same file, the new picture.
    press(UI + "ToolsColumn/PaintTool");
    colour(8);  // green
    tap(180, 150);
    press(kSave);
    press("Canvas/save/Frame/Button1");
    ASSERT_TRUE(shown("Canvas/ifoverrite"));
    EXPECT_NE(textOf("Canvas/ifoverrite/Frame/Question").find(first), std::string::npos);
    press("Canvas/ifoverrite/Frame/Button0");
    EXPECT_FALSE(shown("Canvas/ifoverrite"));
    EXPECT_EQ(lookFiles(), std::vector<std::string>{first});
    EXPECT_EQ(fileImage(first)->pixel(180, 150), kGreen);

    // Saved as new after a reopen: a fresh name beside the old file.
    saveNew();
    files = lookFiles();
    ASSERT_EQ(files.size(), 2u);
    // The order of the listed names is not relied on: the new file is whichever one is not the
    // first.
    std::string second = files[0] == first ? files[1] : files[0];
    EXPECT_EQ(second.rfind("My_Skin", 0), 0u);
    EXPECT_EQ(fileImage(second), fileImage(first));

    // Deleted from its row, after the row's question.
    press(kList);
    // The row is looked up by its name for the same reason, as either file may head the list.
    int row = rowName(0) == first ? 0 : 1;
    std::string r = kRows + "Element" + std::to_string(row);
    press(r + "/Delete");
    ASSERT_TRUE(shown(r + "/DeleteConfirm"));
    press(r + "/DeleteConfirm/Yes");
    EXPECT_EQ(lookFiles(), std::vector<std::string>{second});
    EXPECT_EQ(rowName(0), second);
    EXPECT_FALSE(object(kRows + "Element1")) << "the list was not rebuilt";
    // The picture being painted is not lost with the file.
    EXPECT_EQ(picture().pixel(180, 150), kGreen);
}

TEST_F(PaintScene, OverwriteAfterANewSaveReachesTheFileWrittenNotTheOneWhoseNameWasTaken) {
    dismissGreeting();
    // A copy of the World's generator: drawing from it leaves the World's own state alone, so the
    // save will draw the same number and run into the file placed here. This holds only while
    // nothing else draws a number before the save does.
    Random next = world().random();
    const std::string taken = "My_Skin" + std::to_string(next.range(0, 99999999)) + ".png";
    const auto other = encodePng(Image(4, 4, {9, 9, 9, 255}));
    ASSERT_TRUE(world().dataFolder().write(taken, std::string(other.begin(), other.end())));
    const auto before = world().dataFolder().read(taken);
    tap(100, 100);
    saveNew();
    ASSERT_EQ(lookFiles().size(), 2u);
    // Shows that the clash really happened; without it the test could pass with the two names
    // never having met.
    EXPECT_TRUE(world().log().contains("重名的名字是" + taken));
    const std::string written = model().PNGName + ".png";
    EXPECT_NE(written, taken);
    tap(200, 200);
    press(kSave);
    press("Canvas/save/Frame/Button1");
    press("Canvas/ifoverrite/Frame/Button0");
    // The older file must be unchanged byte for byte, while the new one holds both taps.
    EXPECT_EQ(world().dataFolder().read(taken), before);
    EXPECT_EQ(fileImage(written), picture());
}

// Without a current look the overwrite button shows a message instead of its question and writes
// nothing. A look just saved as new counts as current too, as the test above relies on.
TEST_F(PaintScene, OverwriteNeedsAReopenedLook) {
    dismissGreeting();
    tap(100, 100);
    press(kSave);
    press("Canvas/save/Frame/Button1");
    EXPECT_FALSE(shown("Canvas/ifoverrite"));
    EXPECT_TRUE(shown("Canvas/message"));
    EXPECT_TRUE(lookFiles().empty());
}

TEST_F(PaintScene, UndoGoesBackThirtyStepsAndNoFurther) {
    dismissGreeting();
    press(UI + "ToolsColumn/Paint/Size0");
    std::vector<Image> after;  // the picture after each stroke
    // Taps 8 pixels apart, from x = 10 to x = 274, so that each one changes the picture and is a
    // step of its own.
    for (int i = 0; i < 34; ++i) {
        tap(10 + i * 8, 100);
        after.push_back(picture());
    }
    for (int i = 0; i < 30; ++i) press(UI + "ToolsColumn/Undo");
    // The last stroke is after[33]; thirty steps back from it is after[3], the picture after the
    // fourth stroke.
    EXPECT_EQ(picture(), after[3]);
    press(UI + "ToolsColumn/Undo");
    EXPECT_EQ(picture(), after[3]);
}

TEST_F(PaintScene, ColoursFromThePaletteAndTyped) {
    dismissGreeting();
    struct Case {
        const char* typed;  // nullptr: palette button 11
        Color32 expected;
        bool refused;
    };
    // The order matters: a refused text must leave the colour as it was, so the last three cases
    // expect 00FF80 from the second one.
    const Case cases[] = {
        {nullptr, {0x7A, 0x3F, 0xC0, 255}, false},  {"00ff80", {0x00, 0xFF, 0x80, 255}, false},
        {"GGGGGG", {0x00, 0xFF, 0x80, 255}, true},  {"12345", {0x00, 0xFF, 0x80, 255}, true},
        {"#123456", {0x00, 0xFF, 0x80, 255}, true},
    };
    auto* field = object(UI + "Palette/colorField")->getComponent<InputField>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed ? c.typed : "palette");
        // A message from the case before could still be open and would make an accepted colour
        // look refused.
        object("Canvas/message")->setActive(false);
        if (c.typed) {
            field->setText(c.typed);
            press(UI + "Palette/TypedColor");
        } else {
            colour(11);
        }
        EXPECT_EQ(model().canvas().color(), c.expected);
        EXPECT_EQ(shown("Canvas/message"), c.refused);
        tap(180, 150);
        EXPECT_EQ(picture().pixel(180, 150), c.expected);
    }
}

TEST_F(PaintScene, CameraButtons) {
    Camera* camera = Camera::main(world());
    const float start = camera->orthographicSize();
    press(UI + "CameraBar/CamZoomin");
    // CamZoomin raises the orthographic size, which shows more of the world, and CamZoomout lowers
    // it.
    EXPECT_FLOAT_EQ(camera->orthographicSize(), start + 0.02f);
    // Enough presses to reach the lower limit; the one after them must change nothing.
    for (int i = 0; i < 20; ++i) press(UI + "CameraBar/CamZoomout");
    const float smallest = camera->orthographicSize();
    EXPECT_LT(smallest, 0.025f);
    press(UI + "CameraBar/CamZoomout");
    EXPECT_FLOAT_EQ(camera->orthographicSize(), smallest);
    press(UI + "CameraBar/Camleft");
    press(UI + "CameraBar/Camup");
    press(UI + "CameraBar/Camup");
    // Each press moves the camera by 0.01: one to the left gives x = -0.01, two up give y = 0.02.
    EXPECT_NEAR(camera->transform().position().x, -0.01f, 1e-6);
    EXPECT_NEAR(camera->transform().position().y, 0.02f, 1e-6);
    // Painting still lands under the pointer once the view moved and zoomed.
    dismissGreeting();
    // The tap computes its screen point through the camera as it now stands, so pixel (30, 40) is
    // hit only if the painting side uses the same view.
    tap(30, 40);
    EXPECT_NE(picture().pixel(30, 40), kClear);
    press(UI + "CameraBar/CamReset");
    EXPECT_EQ(camera->transform().position().x, 0);
    EXPECT_EQ(camera->transform().position().y, 0);
}

TEST_F(PaintScene, TheWheelZoomsOverTheCanvasAndNotOverThePanels) {
    dismissGreeting();
    Camera* camera = Camera::main(world());
    Input& in = world().service<Input>();
    struct Turn {
        Vec2 at;
        float notches;
        float change;
    };
    // Only the sign of the notches counts: -2 changes the size by 0.02, just as -1 does.
    const Turn turns[] = {{{960, 540}, 1, -0.02f},
                          {{960, 540}, -1, 0.02f},
                          {{960, 540}, -2, 0.02f},
                          {{1700, 700}, 1, 0}};  // over the palette
    for (const Turn& t : turns) {
        const float before = camera->orthographicSize();
        in.mouseMove(t.at);
        in.scroll(t.notches);
        world().runFrame(1.0 / 60);
        EXPECT_NEAR(camera->orthographicSize() - before, t.change, 1e-5)
            << t.at.x << " " << t.notches;
    }
}

TEST_F(PaintScene, TheFirstTimeNoticeCanBeTurnedOffForGood) {
    EXPECT_TRUE(world().log().contains("EnterLevelPaint"));
    ASSERT_TRUE(shown("Canvas/NoticeforGHS"));
    // A press on the notice over the canvas paints nothing.
    tap(180, 150);
    EXPECT_EQ(picture().pixel(180, 150), kClear);
    // Closed once, it comes back with the next visit.
    press("Canvas/NoticeforGHS/Frame/Button0");
    // The scene is loaded again in the same World, so stored preferences survive. Button0 stores
    // nothing that hides the notice, while Button1 writes the "yes" that keeps it away.
    loadPaint();
    ASSERT_TRUE(shown("Canvas/NoticeforGHS"));
    press("Canvas/NoticeforGHS/Frame/Button1");
    EXPECT_EQ(world().prefs().getString("NotNoticeAnymore"), "yes");
    EXPECT_FALSE(shown("Canvas/NoticeforGHS"));
    loadPaint();
    EXPECT_FALSE(shown("Canvas/NoticeforGHS"));
}

TEST_F(PaintScene, ToolPanelsTryOnAndWayOut) {
    dismissGreeting();
    // PaintTool comes last so that the brush is active for the tap after the loop.
    const std::pair<const char*, Tools::Tool> buttons[] = {{"DrinkTool", Tools::Tool::Fill},
                                                           {"EaseTool", Tools::Tool::Eraser},
                                                           {"ImageTool", Tools::Tool::Picture},
                                                           {"PaintTool", Tools::Tool::Brush}};
    for (auto [button, tool] : buttons) {
        press(UI + "ToolsColumn/" + button);
        EXPECT_EQ(tools().currentTool(), tool) << button;
        // One tool panel and its cursor at a time.
        int panels = 0, cursors = 0;
        for (const char* p : {"Paint", "Drink", "Ease", "Image"})
            panels += shown(UI + "ToolsColumn/" + p);
        for (const char* c : {"paint", "drink", "ease", "image"})
            cursors += shown("Canvas/" + std::string(c));
        EXPECT_EQ(panels, 1);
        EXPECT_EQ(cursors, 1);
    }
    tap(50, 50);
    press(UI + "TopBar/TryOn");
    EXPECT_TRUE(shown("Canvas/AR"));
    EXPECT_FALSE(shown(UI.substr(0, UI.size() - 1)));
    press("Canvas/AR/BackToPaint");
    EXPECT_FALSE(shown("Canvas/AR"));
    EXPECT_NE(picture().pixel(50, 50), kClear) << "the picture was lost on the way back";
    press(UI + "TopBar/Back");
    // A scene change takes effect across frames; press has already run one, and this is the
    // second.
    world().runFrame(1.0 / 60);
    EXPECT_EQ(world().scenes().activeName(), "Login");
}

}  // namespace
}  // namespace hh::test
