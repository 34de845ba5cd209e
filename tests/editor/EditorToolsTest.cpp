/*
 * Plays the editor's tools against a loaded scene: view, create, delete and test, with dragging,
 * copying, camera movement, the palette and saving. Most tests write saved layers, open the
 * editor, pick a tool and then send pointer events to cells. The outcome is read from the level,
 * its records and the items in the scene, which have to stay in step. A click acts according to
 * the current tool, so tests switch back to View before they select.
 */
#include <climits>

#include "EditorSceneFixture.h"

namespace hh::editor {
namespace {

using EditorTools = testing::EditorScene;

TEST_F(EditorTools, StartLoadsBothLayersAndItemsTakeTheirRotationAndScale) {
    writeLayer(0, "001002008Flag|010010006Wind!010010006@5#45");
    // The mushroom keeps scale in slot 1 and rotation in slot 2, so its record means scale 2 and
    // 30 degrees. The wind zone above has its rotation in slot 1.
    writeLayer(1, "010010107Mush|011010104Fire|012010105Snow!010010107@1#2#30|011010104@1#0");
    openEditor();
    EXPECT_EQ(drawing->type, Drawing::Type::View);
    EXPECT_EQ(drawing->level().limits().count("008"), 1);
    EXPECT_FLOAT_EQ(item(0, 10, 10)->transform().localEulerZ(), 45);
    EXPECT_FLOAT_EQ(item(1, 10, 10)->transform().localEulerZ(), 30);
    EXPECT_FLOAT_EQ(item(1, 10, 10)->transform().localScale().x, 2);
    EXPECT_FLOAT_EQ(item(1, 11, 10)->transform().localScale().x, 1) << "a scale of 0 reads as 1";
    EXPECT_FLOAT_EQ(item(1, 12, 10)->transform().localScale().x, 1) << "fresh record: scale 1";
    // The record gave three values, so slot 3 is read as -1.
    EXPECT_EQ(item(1, 10, 10)->getComponent<GridData_Obj>()->datas[3], -1);
    // Cells are 0.64 wide and items sit at the centre: (1 + 0.5) * 0.64 = 0.96.
    EXPECT_FLOAT_EQ(item(0, 1, 2)->transform().position().x, 0.96f);
}

TEST_F(EditorTools, CreatePaintsATrailOnTheCurrentLayerAndReplacesOtherTemplates) {
    openEditor();
    choose("100Rock");
    EXPECT_EQ(drawing->type, Drawing::Type::Create);
    press(10, 10);
    // Each move while the button is down paints the cell under the pointer, so one stroke fills
    // three cells.
    moveTo(11, 10);
    moveTo(12, 10);
    release(12, 10);
    for (int x = 10; x <= 12; ++x) EXPECT_EQ(drawing->level().nameAt(1, x, 10), "100Rock");
    EXPECT_EQ(drawing->level().itemCount(0), 0);

    // Painting the same template over itself keeps the record.
    drawing->level().record(1, 10, 10)->datas[0] = 0;
    click(10, 10);
    EXPECT_EQ(slots(1, 10, 10)[0], 0);
    choose("104Fire");
    click(10, 10);
    EXPECT_EQ(drawing->level().nameAt(1, 10, 10), "104Fire");
    // A different template replaces the item, and the mark goes with the old record.
    EXPECT_EQ(slots(1, 10, 10)[0], 1);
}

TEST_F(EditorTools, DeleteErasesBothLayersAndCountedKindsAreFreed) {
    writeLayer(0, "010010008Flag");
    writeLayer(1, "010010100Rock|011010100Rock");
    openEditor();
    palette->FunctionState(static_cast<int>(Drawing::Type::Delete));
    click(10, 10);
    EXPECT_EQ(item(0, 10, 10), nullptr);
    EXPECT_EQ(item(1, 10, 10), nullptr);
    EXPECT_NE(item(1, 11, 10), nullptr);
    EXPECT_EQ(drawing->level().limits().count("008"), 0);
    // The start point is limited to one. Placing it again works only because the erased one no
    // longer counts.
    choose("008Flag");
    click(5, 5);
    EXPECT_EQ(drawing->level().nameAt(0, 5, 5), "008Flag");
}

TEST_F(EditorTools, APressThatStartsOnTheInterfaceNeitherPaintsNorSelects) {
    writeLayer(1, "012010100Rock");
    openEditor();
    choose("100Rock");
    press(10, 10, /*overUi=*/true);
    moveTo(11, 10);
    release(11, 10);
    // The single item is the rock from the saved layer, so neither the press nor the move added
    // one.
    EXPECT_EQ(drawing->level().itemCount(1), 1);
    palette->FunctionState(static_cast<int>(Drawing::Type::View));
    press(12, 10, true);
    release(12, 10);
    EXPECT_FALSE(panel->isOpen());
    // The same cell without the interface in the way does select, which shows that the earlier
    // press was ignored because of where it began.
    click(12, 10);
    EXPECT_TRUE(panel->isOpen());
}

TEST_F(EditorTools, ClicksOnAZoneUnderAWallAlternateStartingWithTheWall) {
    writeLayer(0, "010010000Pool");
    writeLayer(1, "010010100Rock");
    openEditor();
    click(10, 10);
    EXPECT_EQ(drawing->lastViewClickObj.get(), item(1, 10, 10));
    EXPECT_EQ(panel->panelName, "地面墙");
    EXPECT_TRUE(drawing->selectedObj->activeSelf());
    // A repeated click on the same cell goes to the item beneath, and the third returns to the
    // wall.
    click(10, 10);
    EXPECT_EQ(drawing->lastViewClickObj.get(), item(0, 10, 10));
    EXPECT_EQ(panel->panelName, "溺水区");
    click(10, 10);
    EXPECT_EQ(drawing->lastViewClickObj.get(), item(1, 10, 10));
    click(20, 12);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(drawing->selectedObj->activeSelf());
}

TEST_F(EditorTools, DraggingTheSelectionMovesItWithItsValuesButNotOntoAnOccupiedCell) {
    writeLayer(1, "010010104Fire|012010100Rock!010010104@7#3");
    openEditor();
    // Selecting comes first: the drag below moves the item that is already selected.
    click(10, 10);
    press(10, 10);
    moveTo(11, 10);
    // The move happens during the drag, so the old cell is empty before the button is released.
    EXPECT_EQ(item(1, 10, 10), nullptr);
    ASSERT_NE(item(1, 11, 10), nullptr);
    moveTo(12, 10);  // occupied by the wall: the fire stays in (11, 10)
    release(12, 10);
    EXPECT_EQ(drawing->level().nameAt(1, 11, 10), "104Fire");
    EXPECT_EQ(drawing->level().nameAt(1, 12, 10), "100Rock");
    EXPECT_EQ(slots(1, 11, 10)[0], 7);
    EXPECT_EQ(slots(1, 11, 10)[1], 3);
    // The fire's scale is in slot 1. The moved item must show the 3 from its record and not the
    // scale of a fresh item.
    EXPECT_FLOAT_EQ(item(1, 11, 10)->transform().localScale().x, 3);
}

TEST_F(EditorTools, CopyExtendsARowAndStopsAtTheRespawnLimit) {
    // Four respawn points are loaded and only the last has a record with 9, so a 9 in the copy can
    // come only from the selected one.
    writeLayer(0, "001005010Save|001006010Save|001007010Save|010010010Save!010010010@9");
    openEditor();
    click(10, 10);
    panel->Copy();
    EXPECT_EQ(drawing->level().nameAt(0, 11, 10), "010Save");
    EXPECT_EQ(slots(0, 11, 10)[0], 9);
    EXPECT_EQ(drawing->level().limits().count("010"), 5);
    // Five is the limit, so this copy places nothing and the count stays.
    panel->Copy();
    EXPECT_FALSE(drawing->level().occupied(0, 12, 10));
    EXPECT_EQ(drawing->level().limits().count("010"), 5);
}

TEST_F(EditorTools, CameraPansWithinTheGridAndZoomStaysBetweenThreeAndSeven) {
    openEditor();
    Transform* camera = drawing->cameraTransform();
    Vec3 start = camera->position();
    pressAt({960, 540});
    moveAt({1060, 540});
    // The view is 10 units tall over 1080 pixels, so 100 pixels are about 0.93 units. The camera
    // moves against the drag, as if the grid were pulled along.
    EXPECT_NEAR(camera->position().x, start.x - 100 * 10.0f / 1080, 1e-4);
    releaseAt({1060, 540});
    auto stroke = [&](Vec2 from, Vec2 to) {
        pressAt(from);
        moveAt(to);
        releaseAt(to);
    };
    for (int i = 0; i < 3; ++i) stroke({0, 0}, {1920, 1080});
    EXPECT_FLOAT_EQ(camera->position().x, 0);
    EXPECT_FLOAT_EQ(camera->position().y, 0);
    // Each stroke is worth 10 units of height, so 30 of them ask for 300. The camera stops at 256,
    // the far edge of 400 cells of 0.64.
    for (int i = 0; i < 30; ++i) stroke({1920, 1080}, {0, 0});
    EXPECT_FLOAT_EQ(camera->position().x, 256);
    EXPECT_FLOAT_EQ(camera->position().y, 256);
    EXPECT_EQ(drawing->lastViewClickObj.get(), nullptr) << "drags select nothing";
    // Scrolling up brings the camera closer. The wanted distance stops at its limit, while the
    // current one follows it over several frames and is compared with a tolerance.
    for (int i = 0; i < 200; ++i) {
        world.service<Input>().scroll(5);
        world.runFrame(kFrame);
    }
    EXPECT_FLOAT_EQ(drawing->desiredDistance, 3);
    EXPECT_NEAR(drawing->currentDistance, 3, 0.01);
    for (int i = 0; i < 200; ++i) {
        world.service<Input>().scroll(-5);
        world.runFrame(kFrame);
    }
    EXPECT_FLOAT_EQ(drawing->desiredDistance, 7);
}

TEST_F(EditorTools, TestToolHidesThePaletteAndHandsRecordsToItems) {
    writeLayer(1, "010010100Rock");
    openEditor();
    GameObject* rock = item(1, 10, 10);
    EXPECT_EQ(rock->getComponent<GridData_Obj>()->datas[0], 1);
    // Changes the level's record alone. The item's copy still holds 1 until the test tool hands
    // the records over.
    drawing->level().record(1, 10, 10)->datas[0] = 0;
    choose("100Rock");
    palette->FunctionState(static_cast<int>(Drawing::Type::Test));
    EXPECT_EQ(rock->getComponent<GridData_Obj>()->datas[0], 0);
    EXPECT_FALSE(palette->createParent->activeSelf());
    EXPECT_FALSE(palette->background->activeSelf());
    click(11, 10);
    // A template is still chosen, but under the test tool a click must not paint.
    EXPECT_FALSE(drawing->level().occupied(1, 11, 10));
    palette->FunctionState(static_cast<int>(Drawing::Type::View));
    EXPECT_TRUE(palette->createParent->activeSelf());
}

TEST_F(EditorTools, PaletteChoicesAndTabs) {
    openEditor();
    EXPECT_EQ(drawing->nameID, "000Pool");
    EXPECT_EQ(drawing->prefabList().size(), 24u);
    // A tab change also picks that tab's first template and its layer, but must not arm the create
    // tool as choosing an item does.
    palette->CreateState(1);
    EXPECT_EQ(drawing->nameID, "100Rock");
    EXPECT_EQ(drawing->type, Drawing::Type::View) << "a tab keeps the tool";
    EXPECT_EQ(drawing->create_Layer, Drawing::Create_Layer::layer_1);
    EXPECT_FALSE(palette->createType[0].parentObj->activeSelf());
    EXPECT_TRUE(palette->createType[1].parentObj->activeSelf());
    palette->Select(1, 3, true);
    EXPECT_EQ(drawing->nameID, "102Pass");
    EXPECT_EQ(drawing->type, Drawing::Type::Create);
    // The mark has to move to the chosen button, and the tab's first button must lose it.
    EXPECT_TRUE(palette->createType[1].buttonOpenList[3]);
    EXPECT_FALSE(palette->createType[1].buttonOpenList[0]);
}

TEST_F(EditorTools, SaveButtonWritesBothLayersAndReportsFailure) {
    openEditor();
    choose("008Flag");
    click(1, 2);
    ASSERT_TRUE(palette->pressSave());
    // An item without edits is still saved with its record, which is fifteen slots of 1.
    EXPECT_EQ(folder.read("data/MapInfoDataOne.txt"),
              encodeLengthPrefixed("001002008Flag!001002008@1#1#1#1#1#1#1#1#1#1#1#1#1#1#1"));
    // The layer without items is written too, as a single zero byte.
    EXPECT_EQ(folder.read("data/MapInfoDataTwo.txt"), std::string(1, '\0'));
    // A folder that sits at the temporary file's name keeps the second layer from being written.
    // The save must then report failure and name the file in the log.
    std::filesystem::create_directory(folder.path() / "data" / "MapInfoDataTwo.txt.tmp");
    EXPECT_FALSE(palette->pressSave());
    EXPECT_TRUE(world.log().contains("MapInfoDataTwo"));
}

}  // namespace
}  // namespace hh::editor
