// The workshop's states drawn offscreen at 1920 x 1080 into paint-<state>.png in the test's
// working folder, for review; each state must look different from the one before.
#include <fstream>

#include "PaintFixture.h"
#include "Screenshot.h"
#include "lobby/paint/open.h"
#include "platform/render/RenderAssets.h"

namespace hh::test {
namespace {

// A single test walks the workshop through its states, shooting the screen after each step and
// comparing the shot with the one before it. No stored reference pictures are involved: a state
// passes when it differs from its predecessor. The steps therefore depend on their order, as do
// the saved look and the dialogs that later steps open.
class PaintScreenshots : public PaintFixture {
  protected:
    void SetUp() override {
        // The base creates the World, so it has to run before a service can be asked for.
        PaintFixture::SetUp();
        world().service<RenderAssets>().loadFolder(HH_GENERATED_ART_DIR);
    }
    Image shoot(const std::string& state) {
        // One more frame lets changes made since the last one reach the screen before the shot.
        world().runFrame(1.0 / 60);
        return shootScreen(world(), "paint-" + state + ".png");
    }
    void expectNew(const Image& shot) {
        EXPECT_FALSE(shot == last_) << "nothing changed on screen";
        last_ = shot;
    }
    Image last_;
};

TEST_F(PaintScreenshots, EveryStateOfTheWorkshop) {
    expectNew(shoot("greeting"));
    press("Canvas/NoticeforGHS/Frame/Button0");
    expectNew(shoot("empty"));
    // A little character: a filled body, two eyes, a smile.
    const std::string ui = "Canvas/PaintUI/";
    press(ui + "Palette/Color5");
    press(ui + "ToolsColumn/Paint/Size2");
    std::vector<std::pair<int, int>> ring;
    // The angle runs from 0 to 6.4, slightly more than a full turn of about 6.28, so the ends
    // overlap: the ring starts at (275, 120) and ends at (274, 129). A gap would let the fill
    // below run out over the canvas.
    for (int a = 0; a <= 64; ++a)
        ring.push_back({180 + static_cast<int>(95 * std::cos(a * 0.1f)),
                        120 + static_cast<int>(85 * std::sin(a * 0.1f))});
    drag(ring);
    press(ui + "ToolsColumn/DrinkTool");
    press(ui + "Palette/Color6");
    tap(180, 120);
    press(ui + "ToolsColumn/PaintTool");
    press(ui + "Palette/Color0");
    tap(150, 150);
    tap(210, 150);
    drag({{140, 95}, {160, 80}, {200, 80}, {220, 95}});
    expectNew(shoot("painted"));
    press(ui + "TopBar/Save");
    expectNew(shoot("save-dialog"));
    press("Canvas/save/Frame/Button0");
    expectNew(shoot("saved"));
    world().runFrames(70, 1.0 / 60);
    press(ui + "TopBar/MySkins");
    expectNew(shoot("list"));
    press("Canvas/my_Skins/List/Content/Element0/Delete");
    expectNew(shoot("delete-question"));
    // "No" keeps the file, so Element0 can still be opened, and the overwrite question needs an
    // opened or saved look.
    press("Canvas/my_Skins/List/Content/Element0/DeleteConfirm/No");
    press("Canvas/my_Skins/List/Content/Element0/Open");
    press(ui + "TopBar/Save");
    press("Canvas/save/Frame/Button1");
    expectNew(shoot("overwrite-question"));
    press("Canvas/ifoverrite/Frame/Button1");
    press("Canvas/save/Frame/Button2");

    // A picture of the player's: a striped flag.
    Image flag(120, 80, {255, 255, 255, 255});
    // y / 16 numbers five bands from 0 to 4; bands 0, 2 and 4 turn blue, 1 and 3 stay white.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if ((y / 16) % 2 == 0) flag.setPixel(x, y, {40, 110, 220, 255});
    auto path = world().dataFolder().path() / "flag-picture.png";
    auto bytes = encodePng(flag);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(world().findFirst<hh::open>(true)->usePicture(path));
    tap(300, 250);
    expectNew(shoot("import"));
    auto cut = bytes;
    // Half of the bytes still begin like a PNG but end too early, so the picture must be refused
    // and the screen must show a change.
    cut.resize(cut.size() / 2);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(cut.data()), static_cast<std::streamsize>(cut.size()));
    EXPECT_FALSE(world().findFirst<hh::open>(true)->usePicture(path));
    expectNew(shoot("import-refused"));

    press(ui + "TopBar/Settings");
    expectNew(shoot("settings"));
    press("Canvas/Setting/Hammer");
    press("Canvas/Setting/Close");
    expectNew(shoot("hammer"));
    press(ui + "TopBar/TryOn");
    expectNew(shoot("try-on"));
    press("Canvas/AR/Gallery");
    // The gallery is another scene, so it gets frames to load before its name is checked and the
    // shot is taken.
    world().runFrames(2, 1.0 / 60);
    ASSERT_EQ(world().scenes().activeName(), "Lobby2");
    expectNew(shoot("gallery"));
}

}  // namespace
}  // namespace hh::test
