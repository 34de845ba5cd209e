#include <string>

#include "EditorSceneFixture.h"
#include "editor/scene/SpriteSwitch.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::editor::testing {
namespace {

class WallTiling : public EditorScene {
  protected:
    std::string piece(int x, int y) {
        GameObject* wall = item(1, x, y);
        if (!wall) return "none";
        const std::string& name = wall->getComponent<SpriteRenderer>()->spriteName();
        // "editor.100Rock.h4" -> "h4"
        return name.substr(name.rfind('.') + 1);
    }
    bool isMiddle(const std::string& p, char set) {
        return p.size() == 2 && p[0] == set && (p[1] == '2' || p[1] == '3');
    }
    void settle() { world.runFrames(8, 1.0 / 50); }  // a little more than 0.1 s
};

TEST_F(WallTiling, ARowShowsEndMiddleEndAndFallsApartIntoLonePieces) {
    openEditor();
    for (int x = 10; x <= 12; ++x) drawing->_CreategGrid(1, x, 10, "100Rock");
    // Another template beside the row and a zone over it change nothing.
    drawing->_CreategGrid(1, 13, 10, "100Snow");
    drawing->_CreategGrid(0, 11, 10, "000Pool");
    settle();
    EXPECT_EQ(piece(10, 10), "h4") << "neighbour to the right: the set's last piece";
    EXPECT_TRUE(isMiddle(piece(11, 10), 'h')) << piece(11, 10);
    EXPECT_EQ(piece(12, 10), "h1") << "neighbour to the left: piece 1";

    drawing->_DeleteGrid(1, 11, 10);
    settle();
    EXPECT_EQ(piece(10, 10), "h0");
    EXPECT_EQ(piece(12, 10), "h0");

    // Back in the middle, a piece that was an end shows a middle piece again.
    drawing->_CreategGrid(1, 11, 10, "100Rock");
    settle();
    EXPECT_TRUE(isMiddle(piece(11, 10), 'h')) << piece(11, 10);
    drawing->_DeleteGrid(1, 12, 10);
    settle();
    EXPECT_EQ(piece(11, 10), "h1");
    drawing->_CreategGrid(1, 12, 10, "100Rock");
    settle();
    EXPECT_TRUE(isMiddle(piece(11, 10), 'h')) << piece(11, 10);
}

TEST_F(WallTiling, AColumnUsesTheVerticalSetAndARowWinsOverIt) {
    openEditor();
    for (int y = 20; y <= 22; ++y) drawing->_CreategGrid(1, 30, y, "101Grab");
    settle();
    EXPECT_EQ(piece(30, 20), "v4") << "neighbour above: the set's last piece";
    EXPECT_TRUE(isMiddle(piece(30, 21), 'v')) << piece(30, 21);
    EXPECT_EQ(piece(30, 22), "v1") << "neighbour below: piece 1";
    // A neighbour to the side turns the top piece into the end of a row.
    drawing->_CreategGrid(1, 31, 22, "101Grab");
    settle();
    EXPECT_EQ(piece(30, 22), "h4");
    EXPECT_EQ(piece(31, 22), "h1");
}

TEST_F(WallTiling, PiecesPaintedWithTheCreateToolSettleToo) {
    openEditor();
    choose("100Rock");
    press(40, 40);
    moveTo(41, 40);
    moveTo(42, 40);
    release(42, 40);
    settle();
    EXPECT_EQ(piece(40, 40), "h4");
    EXPECT_TRUE(isMiddle(piece(41, 40), 'h')) << piece(41, 40);
    EXPECT_EQ(piece(42, 40), "h1");
}

// Sixteen thousand walls: columns of rock in rows of three between fires. Every wall finds its
// neighbours, and what it costs stays in proportion to the walls: the physics is not asked to
// look at the level, once or once per wall.
TEST_F(WallTiling, ALayerOfSixteenThousandWallsLoadsTilesAndSavesBackUnchanged) {
    constexpr int kColumns = 40;
    EditorLevel model;
    std::vector<std::string> palette;
    ASSERT_TRUE(readPaletteTemplates(builtInContentRoot(), palette));
    for (const std::string& name : palette) model.addTemplate(name);
    for (int x = 0; x < kColumns; ++x) {
        for (int y = 0; y < kGridSize; ++y) {
            ASSERT_TRUE(model.create(1, x, y, x % 4 == 3 ? "104Fire" : "100Rock"));
            model.record(1, x, y)->datas[0] = x + y;
        }
    }
    const std::string text = model.saveText(1);
    writeLayer(1, text);
    openEditor();
    settle();
    EXPECT_EQ(drawing->level().itemCount(1), kColumns * kGridSize);
    EXPECT_LT(PhysicsWorld::of(world).collidersExamined(), uint64_t{kColumns * kGridSize});
    for (int y : {0, 199, 399}) {
        EXPECT_EQ(piece(36, y), "h4") << y;
        EXPECT_TRUE(isMiddle(piece(37, y), 'h')) << y << " " << piece(37, y);
        EXPECT_EQ(piece(38, y), "h1") << y;
    }
    ASSERT_TRUE(drawing->Save());
    EXPECT_EQ(folder.read("data/MapInfoDataTwo.txt"), encodeLengthPrefixed(text));
}

}  // namespace
}  // namespace hh::editor::testing
