/*
 * Silences or disconnects the hosting player and checks, on the remaining players' copies of the
 * level, that another player becomes master client and the room carries on. The takeover tests
 * note what the old host left behind (its actor number, object count, box position or drops)
 * before silencing it. They then step until player 1 reports a different master, and only after
 * that compare the copies. The first test is the counterpart: a host that keeps working must not
 * lose the role.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LevelLabFixture.h"
#include "level/fire/Rain.h"
#include "level/fire/RainControl.h"

namespace hh::test {
namespace {

class HostTakeover : public LevelLab {
  protected:
    // Looks at the registry from `player`'s side: the live count has to match, and entries 0 to
    // expected - 1 have to belong to that player. A failed ASSERT leaves only this helper, so the
    // calling test runs on.
    void expectEveryObjectKept(int player, int expected) {
        EXPECT_EQ(liveRoomObjects(player), expected) << "player " << player;
        for (int i = 0; i < expected; ++i) {
            RoomObj* ro = roomObject(player, i);
            ASSERT_NE(ro, nullptr);
            auto* view = ro->gameObject().getComponent<NetworkView>();
            EXPECT_TRUE(view->isMine()) << "the new host does not run object " << i;
        }
    }
};

TEST_F(HostTakeover, AWorkingHostKeepsTheRole) {
    begin(2, "{}", "ObjectsLab");
    // Runs 100 steps past the silence limit, so a host wrongly taken for silent would have lost
    // the role by now.
    steps(RoomObj::kHostSilenceSteps + 100);
    EXPECT_EQ(client(1).masterClient(), client(0).localActor());
    EXPECT_FALSE(roomObject(1, 0)->qiehuan);
    EXPECT_LT(roomObject(1, 0)->count, 20) << "the watchdog's stream stopped arriving";
}

TEST_F(HostTakeover, ASuspendedHostIsReplacedAndTheNewHostCarriesOn) {
    begin(3, "{}", "ObjectsLab");
    letOthersSee();
    int objects = liveRoomObjects(1);
    ASSERT_EQ(objects, 4);
    int hostActor = client(0).localActor();
    // Read before the host goes silent, as the reference for both the carried-on check and the
    // later move.
    Vec2 boxAt = bodyOf(1, kBox).position();
    session_->setSuspended(0, true);
    int took = stepsUntil([&] { return client(1).masterClient() != hostActor; },
                          RoomObj::kHostSilenceSteps + 60);
    ASSERT_GT(took, 0) << "nobody took over";
    // A takeover much earlier than the limit would mean the role can move without real silence.
    // The wait above bounds the other side, giving up 60 steps after the limit.
    EXPECT_GE(took, RoomObj::kHostSilenceSteps - 20);
    steps(10);
    int newHost = client(1).masterClient();
    EXPECT_EQ(client(2).masterClient(), newHost) << "the players disagree on the host";
    // Player 0 is suspended, so the new host is 1 or 2, and 3 - p names the remaining player: 2
    // for p = 1, 1 for p = 2.
    int p = newHost == client(1).localActor() ? 1 : 2;
    expectEveryObjectKept(p, objects);
    EXPECT_EQ(liveRoomObjects(3 - p), objects);
    // Carried on from where it stood, and it is the new host's to move now.
    EXPECT_NEAR((bodyOf(p, kBox).position() - boxAt).magnitude(), 0, 0.05f);
    // Moved on the new host's copy only; the other player's copy has to follow over the network
    // within 15 steps.
    bodyOf(p, kBox).setPosition(boxAt + Vec2{2, 0});
    steps(15);
    EXPECT_NEAR(bodyOf(3 - p, kBox).position().x, boxAt.x + 2, 0.1f);
}

TEST_F(HostTakeover, ADroppedHostConnectionHandsTheRoomOver) {
    begin(2, "{}", "ObjectsLab");
    letOthersSee();
    int objects = liveRoomObjects(1);
    int hostActor = client(0).localActor();
    session_->cutConnection(0);
    int took = stepsUntil([&] { return client(1).masterClient() != hostActor; },
                          RoomObj::kHostSilenceSteps + 60);
    ASSERT_GT(took, 0);
    EXPECT_EQ(client(1).masterClient(), client(1).localActor());
    steps(10);
    expectEveryObjectKept(1, objects);
    // The watchdog was not created a second time by the new host.
    int watchdogs = 0;
    for (auto* ro : world(1).findAll<RoomObj>())
        if (ro->iscontrol) ++watchdogs;
    EXPECT_EQ(watchdogs, 1);
}

TEST_F(HostTakeover, TheNewHostRemovesTheOldHostsRainAndGoesOnRaining) {
    begin(2, "{}", "FireLab");
    steps(510);  // past one rain period: the first shower comes as soon as someone is in
    enter(own(0), "RainArea");
    letOthersSee();
    // Held as Ref, not as raw pointers, because the drops are tested again after they should have
    // been destroyed.
    std::vector<Ref<Rain>> drops;
    for (Rain* r : world(1).findAll<Rain>()) drops.emplace_back(r);
    ASSERT_EQ(drops.size(), 4u);
    int hostActor = client(0).localActor();
    session_->setSuspended(0, true);
    ASSERT_GT(stepsUntil([&] { return client(1).masterClient() != hostActor; },
                         RoomObj::kHostSilenceSteps + 60),
              0);
    auto& rain = *world(1).find("RainArea")->getComponent<RainControl>();
    steps(60);
    for (auto& d : drops) EXPECT_FALSE(d) << "a drop of the old host's is left over";
    EXPECT_GE(rain.showers, 1) << "the new host does not carry on raining";
    // Four old drops left beside four new ones would give eight.
    EXPECT_LE(world(1).findAll<Rain>().size(), 4u);
}

}  // namespace
}  // namespace hh::test
