/*
 * Checks how an edited level turns into play objects and how it comes back unharmed. Each test
 * places items by layer, cell and template, changes record slots where needed, then picks the test
 * tool and looks up the results by name. Part names join the template with a six-digit cell key,
 * and moving parts sit under an EdMove object whose key starts with the layer. Slots must be set
 * before play starts, since the objects are built from them at that moment.
 */
#include <cmath>
#include <map>
#include <string>

#include "EditorSceneFixture.h"
#include "app/registry/GameComponents.h"
#include "platform/physics/BoxCollider2D.h"

namespace hh::editor::testing {
namespace {

// The test tool turns the edited items into play objects and drops them again on leaving it.
class PlayLevel : public EditorScene {
  protected:
    // The level board is made of the game's components.
    void SetUp() override { registerGameComponents(world.componentTypes()); }
    // Lists the direct children of the play level by name; without a play level the map is empty.
    // Parts nested under a mover are not in it and are found through the mover's transform. The
    // pointers belong to the current play and must be fetched again after another start.
    std::map<std::string, GameObject*> parts() {
        std::map<std::string, GameObject*> byName;
        if (GameObject* root = drawing->playLevel())
            for (Transform* child : root->transform().children())
                byName[child->gameObject().name()] = &child->gameObject();
        return byName;
    }
    void play() { palette->FunctionState(static_cast<int>(Drawing::Type::Test)); }
};

TEST_F(PlayLevel, ItemsBecomeTaggedZonesMergedWallsAndAStartPoint) {
    openEditor();
    drawing->_CreategGrid(0, 3, 4, "008Flag");
    drawing->_CreategGrid(0, 5, 4, "000Pool");
    drawing->_CreategGrid(0, 6, 4, "004Grav");  // anti-gravity off in a fresh record
    drawing->_CreategGrid(0, 7, 4, "004Grav");
    // 0 switches the zone on, while the 1 of a fresh record means off, so the two gravity cells
    // differ only in this slot.
    drawing->level().record(0, 7, 4)->datas[0] = 0;
    drawing->_CreategGrid(0, 8, 4, "009Goal");
    for (int x = 2; x <= 6; ++x) drawing->_CreategGrid(1, x, 3, "101Grab");
    drawing->_CreategGrid(1, 7, 3, "100Rock");
    drawing->_CreategGrid(1, 9, 3, "102Pass");
    drawing->_CreategGrid(1, 10, 3, "108Cact");
    play();
    auto p = parts();
    ASSERT_TRUE(p.count("StartPoint"));
    // A cell is 0.64 units wide and the point sits in its middle, half a cell or 0.32 from the
    // corner.
    EXPECT_EQ(p["StartPoint"]->transform().position(),
              Vec3(3 * 0.64f + 0.32f, 4 * 0.64f + 0.32f, 0));
    EXPECT_EQ(p["000Pool_005004"]->tag(), "Dizz");
    EXPECT_EQ(p["000Pool_005004"]->layer(), 17);
    EXPECT_TRUE(p["000Pool_005004"]->getComponent<BoxCollider2D>()->isTrigger());
    EXPECT_FALSE(p.count("004Grav_006004")) << "a gravity zone switched off is inert";
    EXPECT_EQ(p["004Grav_007004"]->tag(), "Gravity");
    // One goal item gives two parts at its cell, told apart by name and tag.
    EXPECT_EQ(p["009Goal_008004"]->tag(), "Arrived");
    EXPECT_EQ(p["OutGame_008004"]->tag(), "OutGame");

    // Cells 2 to 6 of one template merge into a single box named after the leftmost. It is 5 *
    // 0.64 = 3.2 wide, with its centre at 1.28 + 1.6 = 2.88.
    GameObject* run = p["101Grab_002003"];
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->tag(), "Gou");
    EXPECT_EQ(run->layer(), 16);
    EXPECT_FALSE(run->getComponent<BoxCollider2D>()->isTrigger());
    EXPECT_NEAR(run->getComponent<BoxCollider2D>()->size().x, 5 * 0.64f, 1e-5);
    EXPECT_NEAR(run->transform().position().x, 2 * 0.64f + 5 * 0.64f / 2, 1e-5);
    EXPECT_TRUE(p.count("100Rock_007003")) << "another template starts its own box";
    EXPECT_EQ(p["100Rock_007003"]->tag(), "Untagged");
    EXPECT_FALSE(p.count("102Pass_009003")) << "pass-through walls have no solid";
    EXPECT_EQ(p["108Cact_010003"]->tag(), "Dead");
    EXPECT_TRUE(p.count("DeadStrip"));
}

TEST_F(PlayLevel, MoveSetsBecomeLoopingMovingObjectsAndTheCarrierIsCountCellsWide) {
    openEditor();
    drawing->_CreategGrid(0, 3, 4, "008Flag");
    for (int x = 9; x <= 11; ++x) drawing->_CreategGrid(1, x, 10, "101Grab");
    // Only the middle of three equal walls gets a move set, so its neighbours stay still and can
    // no longer share one box.
    SlotValues& grab = drawing->level().record(1, 10, 10)->datas;
    grab[0] = 0;  // auto move on: right, 2 cells, 1 cell per second
    grab[1] = 3;
    grab[2] = 2;
    grab[3] = 1;
    drawing->_CreategGrid(1, 20, 12, "104Fire");
    SlotValues& fire = drawing->level().record(1, 20, 12)->datas;
    fire[6] = 0;  // auto rotate on (move set at 2): clockwise at 3 x 30 degrees per second
    fire[7] = 1;
    fire[8] = 3;
    drawing->_CreategGrid(1, 30, 5, "111Mech");
    // The first slot is the width in cells here, so the box below measures 3 * 0.64.
    drawing->level().record(1, 30, 5)->datas[0] = 3;
    play();
    auto p = parts();
    ASSERT_TRUE(p.count("EdMove_1010010"));
    GameObject* mover = p["EdMove_1010010"];
    Transform* wall = mover->transform().find("Turn/101Grab_010010");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->gameObject().tag(), "MoveOBJ") << "a moving grabbable wall";
    EXPECT_TRUE(p.count("101Grab_009010") && p.count("101Grab_011010"))
        << "the moving cell splits the run";
    EXPECT_FALSE(p.count("EdMove_1009010"));
    const float x0 = mover->transform().position().x;
    // The path is 2 cells at 1 cell per second. After 60 frames, one second, the mover is 1 cell
    // out; after 120 more it has reached 2 cells and returned by one, so the offset is 0.64 again.
    world.runFrames(60, kFrame);
    EXPECT_NEAR(mover->transform().position().x - x0, 0.64f, 0.1f);
    world.runFrames(120, kFrame);
    EXPECT_NEAR(mover->transform().position().x - x0, 0.64f, 0.1f) << "and back again";

    // 180 frames have run by now. A turn of -270 degrees may also be written as 90, and adding 270
    // to either gives a multiple of 360.
    Transform* turn = p["EdMove_1020012"]->transform().find("Turn");
    ASSERT_NE(turn, nullptr);
    // Three seconds at 90 degrees per second clockwise, whichever way the angle is written.
    EXPECT_NEAR(std::remainder(turn->localEulerZ() + 270.f, 360.f), 0.f, 20.f);
    EXPECT_EQ(turn->find("104Fire_020012")->gameObject().tag(), "Fire");

    GameObject* carrier = p["111Mech_030005"];
    ASSERT_NE(carrier, nullptr);
    EXPECT_NEAR(carrier->getComponent<BoxCollider2D>()->size().x, 3 * 0.64f, 1e-5);
    EXPECT_FALSE(carrier->getComponent<BoxCollider2D>()->isTrigger());
}

TEST_F(PlayLevel, LeavingPlayKeepsEverythingEditedAndWithoutStartThereIsNoPlay) {
    openEditor();
    drawing->_CreategGrid(1, 4, 4, "100Rock");
    play();
    EXPECT_EQ(drawing->playLevel(), nullptr) << "a level needs its start point";
    // Leaves the test tool after the refused start, so that the second play() is a new attempt
    // with the flag in place.
    palette->FunctionState(static_cast<int>(Drawing::Type::View));
    drawing->_CreategGrid(0, 4, 5, "008Flag");
    drawing->level().record(1, 4, 4)->datas[3] = 7;
    play();
    ASSERT_NE(drawing->playLevel(), nullptr);
    palette->FunctionState(static_cast<int>(Drawing::Type::Create));
    // After this frame the play objects must be gone from the world, while the items and the
    // edited slot remain.
    world.runFrame(kFrame);
    EXPECT_EQ(drawing->playLevel(), nullptr);
    EXPECT_EQ(world.find("PlayLevel"), nullptr);
    EXPECT_NE(item(1, 4, 4), nullptr);
    EXPECT_NE(item(0, 4, 5), nullptr);
    EXPECT_EQ(slots(1, 4, 4)[3], 7);
}

}  // namespace
}  // namespace hh::editor::testing
