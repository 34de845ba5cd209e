/*
 * Plays a drawn level from start to goal inside the editor and checks that leaving play puts the
 * editor back as it was. The test records the selection, the camera and the saved files first,
 * switches to the Test tool, walks the main body to the goal, and compares all three after
 * switching away. It then enters play a second time and leaves by another tool, so leftovers from
 * the first round would show up in the character count.
 */
#include <string>

#include "TestPlayFixture.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/Camera.h"
#include "room/board/UIManager.h"

namespace hh::editor::testing {
namespace {

TEST_F(TestPlay, OnePairSpawnsAtTheStartWalksTheMergedFloorToTheGoalAndLeavingRestoresAll) {
    buildLevel();
    click(26, 3);  // a selection that play must not lose
    GameObject* selected = drawing->lastViewClickObj.get();
    ASSERT_NE(selected, nullptr);
    Camera& camera = *drawing->camera();
    const Vec3 cameraBefore = camera.gameObject().transform().position();
    const float sizeBefore = camera.orthographicSize();
    // Taken after the click and before play, so the later comparison shows only what playing
    // changed.
    const std::string filesBefore = savedFiles();

    choose(Drawing::Type::Test);
    ASSERT_NE(drawing->playLevel(), nullptr);
    ASSERT_NE(UIManager::Instance(world), nullptr);
    // The null test comes first because there is no main body until the pair has spawned.
    ASSERT_TRUE(runUntil([&] { return mainBody() && mainBody()->activated(); }, 300));
    auto all = characters();
    ASSERT_EQ(all.size(), 2u) << "one pair: the main body and its clone";
    PlayerController& pc = *mainBody();
    auto* view = drawing->play().character()->getComponent<NetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isMine());
    EXPECT_GT(view->viewId(), 0u) << "created through the room";
    // The cell where buildLevel put the start flag.
    const CellCentre start = cellCentre(4, 6);
    EXPECT_NEAR(pc.transform().position().x, start.x, 0.3);

    ASSERT_TRUE(runUntil([&] { return pc.isGround; }, 300)) << "never landed on the floor";
    // The floor blocks fill row 3, so their upper edge is where row 4 begins: 4 cells up.
    const float floorTop = 4 * kCellSize;
    EXPECT_GT(pc.transform().position().y, floorTop - 0.05f);
    EXPECT_LT(pc.transform().position().y, floorTop + 1.5f);

    // One press is enough: the character keeps walking over the ten columns from the start (4) to
    // the goal (14).
    UIManager::Instance(world)->right();
    ASSERT_TRUE(runUntil([&] { return pc.characterarrived; }, 900))
        << "walked to x " << pc.transform().position().x;
    EXPECT_GT(pc.transform().position().y, floorTop - 0.05f) << "walked on the floor, not through";
    EXPECT_NEAR(camera.gameObject().transform().position().x, pc.transform().position().x, 2)
        << "the camera follows the character (it started at " << cameraBefore.x << ")";

    // `pc` and `view` refer to objects that leaving play removes, so nothing below may use them.
    choose(Drawing::Type::View);
    world.runFrame(kFrame);
    EXPECT_TRUE(characters().empty());
    EXPECT_EQ(UIManager::Instance(world), nullptr);
    EXPECT_EQ(world.find("PlayLevel"), nullptr);
    // Exact comparison, without a tolerance: the camera must get its old values back, not values
    // near them.
    EXPECT_EQ(camera.gameObject().transform().position(), cameraBefore);
    EXPECT_EQ(camera.orthographicSize(), sizeBefore);
    EXPECT_EQ(drawing->lastViewClickObj.get(), selected);
    EXPECT_EQ(savedFiles(), filesBefore);

    // And again: a second play spawns a fresh pair, not a second one beside a leftover.
    choose(Drawing::Type::Test);
    ASSERT_TRUE(runUntil([&] { return mainBody() && mainBody()->activated(); }, 300));
    EXPECT_EQ(characters().size(), 2u);
    // Leaves through Create this time, so the clean-up is checked for a tool other than View.
    choose(Drawing::Type::Create);
    world.runFrame(kFrame);
    EXPECT_TRUE(characters().empty());
}

}  // namespace
}  // namespace hh::editor::testing
