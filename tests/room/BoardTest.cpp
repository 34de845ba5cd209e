#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "room/board/UIManager.h"
#include "room/controls/RoomComponents.h"

namespace hh::test {
namespace {

World& levelWorld(World& w) {
    registerRoomComponents(w.componentTypes());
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
    EXPECT_EQ(UIManager::Instance(a)->Gouzilength, 6);
    EXPECT_EQ(UIManager::Instance(b)->Gouzilength, 7);
}

}  // namespace
}  // namespace hh::test
