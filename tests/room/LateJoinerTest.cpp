#include <gtest/gtest.h>

#include "character/model/PlayerController.h"
#include "platform/render/TextMesh.h"
#include "room/board/UIManager.h"
#include "sim/SimSession.h"

namespace hh::test {
namespace {

PlayerController* byUserId(UIManager& board, const std::string& userId, bool main) {
    for (auto& ref : board.AllPlayers)
        if (PlayerController* pc = ref.get(); pc && pc->My_UserID == userId && pc->IsBenti == main)
            return pc;
    return nullptr;
}

TEST(Registries, ALateJoinerFindsEveryCharacterByUserIdOnceItExists) {
    std::string error;
    auto scenario = sim::parseScenario(R"({"scene": "Playground", "players": 1})", error);
    ASSERT_TRUE(scenario) << error;
    sim::SimSession session(*scenario, HH_CONTENT_DIR);
    ASSERT_TRUE(session.start(error)) << error;
    for (int i = 0; i < 10; ++i) session.step();
    ASSERT_TRUE(session.joinLatePlayer(error)) << error;
    UIManager& late = *UIManager::Instance(session.world(1));
    PlayerController* main = byUserId(late, "sim-user-0", true);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->NickName->text(), "玩家0");
    EXPECT_EQ(byUserId(late, "sim-user-0", false), nullptr);  // a closed clone has not appeared

    // The clone opened afterwards appears in the newcomer's registry as soon as it is shown.
    sim::ScenarioInput open;
    open.name = "Dakaifenshen";
    std::vector<nlohmann::json> notes;
    session.apply(open, notes);
    for (int i = 0; i < 15; ++i) session.step();
    PlayerController* clone = byUserId(late, "sim-user-0", false);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->Is_Actived);
    EXPECT_FALSE(main->Is_Actived);
    // Its own pair is registered first and steered.
    EXPECT_EQ(late.FirstPlayer.get(), byUserId(late, "sim-user-1", true));
    // And the first player's World registered the newcomer.
    UIManager& first = *UIManager::Instance(session.world(0));
    EXPECT_NE(byUserId(first, "sim-user-1", true), nullptr);
}

}  // namespace
}  // namespace hh::test
