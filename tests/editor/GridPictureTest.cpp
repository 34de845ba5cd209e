#include <string>
#include <vector>

#include "EditorSceneFixture.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor::testing {
namespace {

// The grid is drawn from the level's data: what the camera sees shows, a full level costs no
// object per item, and an item that got an object of its own is shown once, by that object.
class GridPicture : public EditorScene {
  protected:
    // The sprites showing `sprite` now, wherever they come from.
    std::vector<SpriteRenderer*> showing(const std::string& sprite) {
        std::vector<SpriteRenderer*> found;
        for (SpriteRenderer* r : world.findAll<SpriteRenderer>())
            if (r->gameObject().activeInHierarchy() && r->enabled() && r->spriteName() == sprite)
                found.push_back(r);
        return found;
    }
    void lookAt(float x, float y) {
        drawing->cameraTransform()->setPosition(Vec3{x, y, -10});
        world.runFrame(kFrame);
    }
    void lookAt(int x, int y) { lookAt(cellCentre(x, y).x, cellCentre(x, y).y); }
};

TEST_F(GridPicture, ShowsWhatTheCameraSeesWithSavedRotationAndScale) {
    // A wind zone turned 45 degrees far from the start view, a fire of scale 6 whose picture
    // reaches four cells into the view from outside it, a mushroom beside the wind zone.
    writeLayer(0, "300300006Wind!300300006@5#45");
    writeLayer(1, "301300107Mush|120020104Fire!301300107@1#2#30|120020104@1#6");
    openEditor();
    EXPECT_TRUE(showing("editor.006Wind").empty()) << "off screen";

    lookAt(300, 300);
    auto wind = showing("editor.006Wind");
    ASSERT_EQ(wind.size(), 1u);
    EXPECT_EQ(wind[0]->transform().position().xy(),
              Vec2(cellCentre(300, 300).x, cellCentre(300, 300).y));
    EXPECT_FLOAT_EQ(wind[0]->transform().eulerZ(), 45);
    auto mushroom = showing("editor.107Mush");
    ASSERT_EQ(mushroom.size(), 1u);
    EXPECT_FLOAT_EQ(mushroom[0]->transform().lossyScale().x, 2);
    EXPECT_FLOAT_EQ(mushroom[0]->transform().eulerZ(), 30);
    EXPECT_TRUE(showing("editor.104Fire").empty());

    // The view is 10 units tall at the start zoom of 5. The fire's cell centre is at y 13.12 and
    // its picture, one cell at scale 6, reaches up to 15.04: a view from 14.9 up sees it, its
    // cell lying three cells below; a view from 19 up does not.
    const float fireX = cellCentre(120, 20).x;
    lookAt(fireX, 19 + 5.0f);
    EXPECT_TRUE(showing("editor.104Fire").empty()) << "its picture ends below the view";
    lookAt(fireX, 14.9f + 5);
    ASSERT_EQ(showing("editor.104Fire").size(), 1u);
    EXPECT_FLOAT_EQ(showing("editor.104Fire")[0]->transform().lossyScale().x, 6);
}

TEST_F(GridPicture, AFullLayerMakesNoObjectPerItemAndASelectedItemShowsOnce) {
    EditorLevel model;
    std::vector<std::string> names;
    ASSERT_TRUE(readPaletteTemplates(builtInContentRoot(), names));
    for (const std::string& name : names) model.addTemplate(name);
    for (int x = 0; x < kGridSize; ++x)
        for (int y = 0; y < kGridSize; ++y) ASSERT_TRUE(model.create(1, x, y, "105Snow"));
    writeLayer(1, model.saveText(1));
    openEditor();
    EXPECT_EQ(drawing->level().itemCount(1), kGridSize * kGridSize);
    EXPECT_LT(world.objectCount(), size_t{10000}) << "objects for what is in view, not per item";
    const size_t inView = showing("editor.105Snow").size();
    EXPECT_GT(inView, 300u);

    const Vec3 camera = drawing->cameraTransform()->position();
    const Cell middle = *cellOfPoint(camera.x, camera.y);
    click(middle.x, middle.y);
    GameObject* selected = drawing->lastViewClickObj.get();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected, item(1, middle.x, middle.y));
    EXPECT_EQ(showing("editor.105Snow").size(), inView) << "the selection is not drawn twice";
    int atCell = 0;
    for (SpriteRenderer* r : showing("editor.105Snow"))
        atCell += r->transform().position() == selected->transform().position();
    EXPECT_EQ(atCell, 1);

    // Erasing it leaves its cell empty on screen too.
    palette->FunctionState(static_cast<int>(Drawing::Type::Delete));
    click(middle.x, middle.y);
    world.runFrame(kFrame);
    EXPECT_EQ(showing("editor.105Snow").size(), inView - 1);
}

}  // namespace
}  // namespace hh::editor::testing
