#include <gtest/gtest.h>

#include <string>

#include "LevelLabFixture.h"
#include "level/gates/WaittoOpendoor.h"
#include "level/gates/fourplayerstostart.h"
#include "level/objects/RoomObj.h"
#include "platform/render/TextMesh.h"

namespace hh::test {
namespace {

constexpr int kSecond = 50;  // steps

class GatesLab : public LevelLab {
  protected:
    void open(int players) { begin(players, "{}", "GatesLab"); }
    fourplayerstostart& gate(const std::string& name, int player = 0) {
        return *world(player).find(name)->getComponent<fourplayerstostart>();
    }
    WaittoOpendoor& waitGate(int player = 0) {
        return *world(player).find("WaitGate")->getComponent<WaittoOpendoor>();
    }
    std::string instruction(const std::string& name, int player) {
        return gate(name, player).Playersinstruction->text();
    }
    std::string needed(const std::string& name, int player) {
        return gate(name, player).Playersneed->text();
    }
    // Into a gate's zone, `dx` from its middle: characters put on one spot push each other out.
    void stepIn(int player, const std::string& name, float dx) {
        place(own(player), zone(name).transform().position().xy() + Vec2{dx, -0.5f});
        steps(1);
    }
};

TEST_F(GatesLab, ACountGateOpensOnlyWithTwoInsideAndClosesThirtySecondsLaterForEveryone) {
    for (const char* name : {"TwoGate", "ExamGate"}) {
        SCOPED_TRACE(name);
        open(2);
        parkAside(0);
        parkAside(1, -3);
        steps(5);
        EXPECT_EQ(needed(name, 1), "2");
        stepIn(0, name, -1.2f);
        letOthersSee();
        EXPECT_FALSE(gate(name).doorOpen()) << "one character opened a two-player gate";
        EXPECT_EQ(needed(name, 1), "1");
        leaveZones(own(0));  // out and in again: still one
        stepIn(0, name, -1.2f);
        letOthersSee();
        EXPECT_EQ(gate(name).players_Acount, 1);
        stepIn(1, name, 1.2f);
        // The host counts the other character once its stream has arrived, and its call
        // travels back: a round trip plus up to one stream period.
        stepsUntil([&] { return gate(name, 1).doorOpen(); }, 40);
        int openedAt = now();
        ASSERT_TRUE(gate(name, 0).doorOpen())
            << gate(name, 0).players_Acount << " " << gate(name, 1).players_Acount;
        EXPECT_TRUE(gate(name, 1).doorOpen());
        EXPECT_EQ(instruction(name, 1), "通道开启,30秒后关闭");
        joinLate();
        steps(20);
        EXPECT_TRUE(gate(name, 2).doorOpen()) << "the late player sees the passage shut";
        EXPECT_EQ(instruction(name, 2), "通道开启,30秒后关闭");
        int closed = stepsUntil([&] { return !gate(name, 1).doorOpen(); }, 31 * kSecond);
        ASSERT_GT(closed, 0);
        EXPECT_NEAR(now() - openedAt, 30 * kSecond, 15);
        steps(5);
        for (int p = 0; p < 3; ++p) {
            EXPECT_FALSE(gate(name, p).doorOpen()) << "player " << p;
            EXPECT_EQ(instruction(name, p), "还需要    名玩家才能开启") << "player " << p;
            EXPECT_EQ(needed(name, p), "0") << "both are still inside";
        }
        session_.reset();
    }
}

TEST_F(GatesLab, TheCountNeverGoesBelowZeroAndADeathInsideCountsAsLeaving) {
    open(1);
    leaveZones(own(0));
    auto& g = gate("TwoGate");
    steps(2);
    leaveZones(own(0));
    EXPECT_EQ(g.players_Acount, 0);
    stepIn(0, "TwoGate", -1.2f);
    EXPECT_EQ(g.players_Acount, 1);
    own(0).death = true;
    steps(2);
    EXPECT_EQ(g.players_Acount, 0) << "a dead character still counts";
    EXPECT_EQ(needed("TwoGate", 0), "2");
    own(0).death = false;
    leaveZones(own(0));
    EXPECT_EQ(g.players_Acount, 0) << "leaving after the death counted twice";
}

TEST_F(GatesLab, ANewHostGoesOnFromTheCount) {
    open(3);
    for (int p = 0; p < 3; ++p) parkAside(p, -4.0f + p);
    steps(5);
    stepIn(1, "TwoGate", 1.2f);
    letOthersSee();
    ASSERT_EQ(gate("TwoGate", 2).players_Acount, 1);
    int hostActor = client(0).localActor();
    session_->cutConnection(0);
    ASSERT_GT(stepsUntil([&] { return client(1).masterClient() != hostActor; },
                         RoomObj::kHostSilenceSteps + 60),
              0);
    int host = client(1).masterClient() == client(1).localActor() ? 1 : 2;
    EXPECT_EQ(gate("TwoGate", host).players_Acount, 1);
    stepIn(2, "TwoGate", -1.2f);
    stepsUntil([&] { return gate("TwoGate", 1).doorOpen() && gate("TwoGate", 2).doorOpen(); }, 40);
    EXPECT_TRUE(gate("TwoGate", 1).doorOpen()) << "the new host lost the first count";
    EXPECT_TRUE(gate("TwoGate", 2).doorOpen());
}

TEST_F(GatesLab, TheWaitingGateWantsTwoToStayFiveSeconds) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    steps(5);
    stepIn(0, "WaitGate", -1.2f);
    stepIn(1, "WaitGate", 1.2f);
    steps(4 * kSecond);
    leaveZones(own(1), -3);
    steps(2 * kSecond);
    EXPECT_FALSE(waitGate(0).doorOpen()) << "opened though one left before 5 s";
    stepIn(1, "WaitGate", 1.2f);
    int opened = stepsUntil([&] { return waitGate(1).doorOpen(); }, 6 * kSecond);
    ASSERT_GT(opened, 0);
    EXPECT_NEAR(opened, 5 * kSecond, 10);
    int closed = stepsUntil([&] { return !waitGate(1).doorOpen(); }, 29 * kSecond);
    EXPECT_NEAR(closed, 28 * kSecond, 10);
}

}  // namespace
}  // namespace hh::test
