/*
 * Checks that a level's UIManager is looked up per World, goes away with its scene, takes field
 * values by name from JSON, and keeps lists of the room's objects. The scene tests load a scene
 * prepared by levelWorld, run a frame and then ask UIManager::Instance what the world holds. The
 * last two tests create the board directly and need no scenes.
 */
#include <gtest/gtest.h>

#include "level/objects/RoomObj.h"
#include "platform/core/JsonContent.h"
#include "platform/core/World.h"
#include "room/board/UIManager.h"
#include "room/controls/RoomComponents.h"

namespace hh::test {
namespace {

// Registers the component types, then scenes A and B, whose different Gouzilength values tell
// their boards apart, and Login without a board. It loads none of them, so Instance still gives
// null afterwards.
World& levelWorld(World& w) {
    registerRoomComponents(w.componentTypes());
    // The returned function captures name and hook by value because it runs after level has
    // returned.
    auto level = [](const char* name, int hook) {
        return [name, hook](World& world) {
            auto& board = world.createObject(name).addComponent<UIManager>();
            board.Gouzilength = hook;
        };
    };
    w.scenes().add("A", level("BoardA", 6));
    w.scenes().add("B", level("BoardB", 7));
    w.scenes().add("Login", [](World& world) { world.createObject("NoBoard"); });
    return w;
}

TEST(Board, EachLevelBringsItsOwnControllerAndNothingOfTheOldOneSurvives) {
    World w;
    levelWorld(w);
    EXPECT_EQ(UIManager::Instance(w), nullptr);
    w.scenes().load("A");
    w.runFrame(0.02);
    ASSERT_NE(UIManager::Instance(w), nullptr);
    EXPECT_EQ(UIManager::Instance(w)->Gouzilength, 6);
    // Marks A's board, so finding this text after B loads would show that old state survived.
    UIManager::Instance(w)->My_Chat = "left over";

    w.scenes().load("B");
    w.runFrame(0.02);
    ASSERT_NE(UIManager::Instance(w), nullptr);
    EXPECT_EQ(UIManager::Instance(w)->gameObject().name(), "BoardB");
    EXPECT_EQ(UIManager::Instance(w)->My_Chat, "");
    EXPECT_TRUE(UIManager::Instance(w)->AllPlayers.empty());

    w.scenes().load("Login");
    w.runFrame(0.02);
    EXPECT_EQ(UIManager::Instance(w), nullptr);
}

TEST(Board, TwoWorldsHaveTwoControllers) {
    World a, b;
    levelWorld(a);
    levelWorld(b);
    a.scenes().load("A");
    b.scenes().load("B");
    a.runFrame(0.02);
    b.runFrame(0.02);
    // One instance shared by the whole process would make one of these two values wrong.
    EXPECT_EQ(UIManager::Instance(a)->Gouzilength, 6);
    EXPECT_EQ(UIManager::Instance(b)->Gouzilength, 7);
}

// Content and the scenario runner set the board's fields by name, whichever part holds them.
TEST(Board, FieldsOfEveryPartAreSetByName) {
    World w;
    auto& board = w.createObject("Board").addComponent<UIManager>();
    auto& help = w.createObject("Help");
    nlohmann::json values = {{"Gouzilength", 9},
                             {"FrictionMat", {0.1, 0.5}},
                             {"CircleGou", false},
                             {"My_Chat", "你好"},
                             {"roomposmanager", "/Help"},
                             {"Blackboard", "/Help"},
                             {"fireworks_Audioclip", "boom"},
                             {"NoSuchField", 1}};
    // applyFields returns the names it could not set, and an unknown name does not stop the other
    // fields.
    EXPECT_EQ(applyFields(board, values), std::vector<std::string>{"NoSuchField"});
    EXPECT_EQ(board.Gouzilength, 9);
    EXPECT_FLOAT_EQ(board.FrictionMat.friction, 0.1f);
    EXPECT_FLOAT_EQ(board.FrictionMat.bounciness, 0.5f);
    EXPECT_FALSE(board.CircleGou);
    EXPECT_EQ(board.My_Chat, "你好");
    EXPECT_EQ(board.roomposmanager.get(), &help);
    EXPECT_EQ(board.Blackboard.get(), &help);
    EXPECT_EQ(board.fireworks_Audioclip, "boom");
}

TEST(Board, RoomObjectsAreNumberedInStartOrderAndPersonalOnesLeaveWhenDestroyed) {
    World w;
    auto& board = w.createObject("Board").addComponent<UIManager>();
    auto add = [&](const char* name, bool personal) -> RoomObj& {
        auto& o = w.createObject(name).addComponent<RoomObj>();
        // This must be set before runFrame, since the flag decides which of the board's two lists
        // the object joins.
        o.personalobj = personal;
        return o;
    };
    RoomObj& watchdog = add("Watchdog", false);
    RoomObj& body = add("Deadbody", true);
    RoomObj& box = add("Box", false);
    RoomObj& toy = add("Toy", true);
    w.runFrame(0.02);
    // Deadbody was created between these two but is personal and takes no number, so Box gets 1,
    // which is also its index in RoomOBJ.
    EXPECT_EQ(watchdog.myorderid, 0);
    EXPECT_EQ(box.myorderid, 1);
    ASSERT_EQ(board.RoomOBJ.size(), 2u);
    EXPECT_EQ(board.RoomOBJ[1].get(), &box);
    ASSERT_EQ(board.personalOBJ.size(), 2u);

    w.destroy(body.gameObject());
    w.runFrame(0.02);
    ASSERT_EQ(board.personalOBJ.size(), 1u);
    // Toy moves from index 1 to 0, so an index into personalOBJ does not stay valid after a
    // removal.
    EXPECT_EQ(board.personalOBJ[0].get(), &toy);
    EXPECT_EQ(board.RoomOBJ.size(), 2u);  // room objects stay registered
}

}  // namespace
}  // namespace hh::test
