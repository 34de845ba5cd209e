/*
 * Tests passages that open once enough characters stand inside, and the two challenges, one with
 * projectiles and one with a spiky ball, that such a gate can start. Characters are put into a
 * gate's zone, the host counts them and calls the result to the others, and the tests then compare
 * door, texts and counters on the players' screens. Because the result has to travel, the checks
 * wait with stepsUntil or letOthersSee. Some tests also cut off the host or let a player join
 * late, so the state has to outlive both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "LevelLabFixture.h"
#include "level/gates/CiQiu.h"
#include "level/gates/Duoqiu.h"
#include "level/gates/ShootBullet.h"
#include "level/gates/WaittoOpendoor.h"
#include "level/gates/bullet.h"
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
    // The search has to reach inactive children, since the cannon is switched off until its
    // challenge begins.
    ShootBullet& cannon(int player) {
        return *world(player).find("ShootGate")->getComponentInChildren<ShootBullet>(true);
    }
    Duoqiu& arena(int player) {
        return *world(player).find("BallGate")->getComponentInChildren<Duoqiu>(true);
    }
    // Two characters into a challenge gate; then both leave its lane or arena.
    void startChallenge(const std::string& name) {
        stepIn(0, name, -1.2f);
        stepIn(1, name, 1.2f);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with no
        // challenge running.
        ASSERT_GT(
            stepsUntil([&] { return gate(name, 0).gamestart && gate(name, 1).gamestart; }, 40), 0);
        leaveZones(own(0), -5);
        leaveZones(own(1), -3);
    }
    // True only when the condition holds for all players at the same step, so one screen lagging
    // behind keeps the wait going.
    bool allSee(int players, const std::function<bool(int)>& holds) {
        for (int p = 0; p < players; ++p)
            if (!holds(p)) return false;
        return true;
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
        // Counted from after the late player's arrival, so it is shorter than 30 s; the real span
        // is taken from openedAt in the check below.
        int closed = stepsUntil([&] { return !gate(name, 1).doorOpen(); }, 31 * kSecond);
        ASSERT_GT(closed, 0);
        EXPECT_NEAR(now() - openedAt, 30 * kSecond, 15);
        steps(5);
        for (int p = 0; p < 3; ++p) {
            EXPECT_FALSE(gate(name, p).doorOpen()) << "player " << p;
            EXPECT_EQ(instruction(name, p), "还需要    名玩家才能开启") << "player " << p;
            // The text shows two minus the number inside: 2 at first, then 1, and 0 here.
            EXPECT_EQ(needed(name, p), "0") << "both are still inside";
        }
        session_.reset();
    }
}

TEST_F(GatesLab, TheCountNeverGoesBelowZeroAndADeathInsideCountsAsLeaving) {
    open(1);
    // Leaving without having entered would give -1 in a count with no lower bound.
    leaveZones(own(0));
    auto& g = gate("TwoGate");
    steps(2);
    leaveZones(own(0));
    EXPECT_EQ(g.players_Acount, 0);
    stepIn(0, "TwoGate", -1.2f);
    EXPECT_EQ(g.players_Acount, 1);
    // The character does not move, so the count can fall only because of the flag; clearing it and
    // then leaving must not subtract a second time.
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
    // Player 1, who stays connected, provides the count that must survive the change of host.
    stepIn(1, "TwoGate", 1.2f);
    letOthersSee();
    ASSERT_EQ(gate("TwoGate", 2).players_Acount, 1);
    int hostActor = client(0).localActor();
    session_->cutConnection(0);
    ASSERT_GT(stepsUntil([&] { return client(1).masterClient() != hostActor; },
                         RoomObj::kHostSilenceSteps + 60),
              0);
    // Either remaining player may become host, so the index is worked out.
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
    // 4 s together and 2 s alone make 6 s, so a timer that ignored the departure would have opened
    // the gate by now.
    steps(2 * kSecond);
    EXPECT_FALSE(waitGate(0).doorOpen()) << "opened though one left before 5 s";
    stepIn(1, "WaitGate", 1.2f);
    int opened = stepsUntil([&] { return waitGate(1).doorOpen(); }, 6 * kSecond);
    ASSERT_GT(opened, 0);
    // The full 250 steps from the second entry, not the one second left over from the first try.
    EXPECT_NEAR(opened, 5 * kSecond, 10);
    int closed = stepsUntil([&] { return !waitGate(1).doorOpen(); }, 29 * kSecond);
    EXPECT_NEAR(closed, 28 * kSecond, 10);
}

TEST_F(GatesLab, APeersStrangeNumbersLeaveEveryCountInBounds) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    steps(5);
    auto* view = gate("TwoGate", 1).gameObject().getComponent<NetworkView>();
    // INT32_MIN is there because its negative does not fit in an int; INT32_MIN + 1 is the lowest
    // value whose negative does.
    for (int number : {INT32_MIN, INT32_MAX, -5, 100, INT32_MIN + 1}) {
        SCOPED_TRACE(number);
        view->send(fourplayerstostart::kUpdatetext, net::RpcTarget::AllBuffered, number);
        view->send(fourplayerstostart::kNotopendoor, net::RpcTarget::AllBuffered, number);
        letOthersSee();
        for (int p = 0; p < 2; ++p) {
            EXPECT_GE(gate("TwoGate", p).players_Acount, 0) << "player " << p;
            EXPECT_LE(gate("TwoGate", p).players_Acount, fourplayerstostart::kMostCounted);
            // The text repeats the number as sent; only the count is kept within limits.
            EXPECT_EQ(needed("TwoGate", p), std::to_string(number));
        }
    }
    // The host goes on counting from there without overflowing.
    stepIn(0, "TwoGate", -1.2f);
    // One more than the limit is allowed for the character that has just entered.
    EXPECT_LE(gate("TwoGate", 0).players_Acount, fourplayerstostart::kMostCounted + 1);
}

TEST_F(GatesLab, TheDodgingChallengeCountsUntouchedPassesAndATouchStartsTheCountAgain) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    steps(5);
    EXPECT_FALSE(cannon(0).gameObject().activeInHierarchy()) << "the challenge runs unasked";
    startChallenge("ShootGate");
    EXPECT_EQ(instruction("ShootGate", 1), "挑战开始");
    EXPECT_TRUE(cannon(1).gameObject().activeInHierarchy());
    // The first projectile passes untouched: one fewer on both screens.
    ASSERT_GT(
        stepsUntil([&] { return allSee(2, [&](int p) { return cannon(p).bulletleft == 3; }); },
                   5 * kSecond),
        0);
    // The host stands in the lane: the next slow projectile hits it.
    place(own(0), zone("ShootGate").transform().position().xy() + Vec2{4, -0.9f});
    // A touch brings the count back to 4, so all four passes are needed afresh for the win below.
    ASSERT_GT(
        stepsUntil([&] { return allSee(2, [&](int p) { return cannon(p).bulletleft == 4; }); },
                   5 * kSecond),
        0)
        << "a touch did not start the count again";
    leaveZones(own(0), -5);
    joinLate();
    steps(20);
    EXPECT_EQ(cannon(2).bulletleft, cannon(0).bulletleft) << "the late player counts otherwise";
    int won =
        stepsUntil([&] { return allSee(3, [&](int p) { return cannon(p).door->activeSelf(); }); },
                   14 * kSecond);
    ASSERT_GT(won, 0) << "four untouched passes did not open the door";
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(cannon(p).firing()) << "player " << p << " still fires after the win";
        // Four passes have been counted down, and the counter stands at 4 again for the next
        // round.
        EXPECT_EQ(cannon(p).bulletleft, 4) << "player " << p;
    }
    steps(29 * kSecond);
    EXPECT_FALSE(cannon(1).door->activeSelf()) << "the door stays open past 28 s";
    ASSERT_GT(stepsUntil([&] { return !gate("ShootGate", 1).gamestart; }, 2 * kSecond), 0);
    steps(5);
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(cannon(p).gameObject().activeInHierarchy()) << "player " << p;
        EXPECT_EQ(instruction("ShootGate", p), "还需要    名玩家才能开启") << "player " << p;
    }
    EXPECT_TRUE(world(0).findAll<bullet>(true).empty()) << "projectiles outlive the challenge";
}

TEST_F(GatesLab, TheSpikyBallChallengeWantsThirtySecondsUntouchedAndATouchBringsANewBall) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    steps(5);
    startChallenge("BallGate");
    Vec3 start = arena(0).shootposition1->transform().position();
    ASSERT_GT(stepsUntil([&] { return world(1).findAll<CiQiu>().size() == 1; }, 20), 0);
    EXPECT_EQ(world(0).findAll<CiQiu>().size(), 1u);
    // Two seconds in, the others know there is a ball.
    ASSERT_GT(stepsUntil([&] { return !arena(1).NoCiqiu; }, 3 * kSecond), 0);
    // The clock must have run well down before the touch: from 25 or less, a value of 29 or more
    // can only mean a restart.
    ASSERT_GT(stepsUntil([&] { return arena(0).bulletleft <= 25; }, 6 * kSecond), 0);
    // The host runs into the ball.
    CiQiu* first = world(0).findAll<CiQiu>().front();
    int hit = stepsUntil(
        [&] {
            auto balls = world(0).findAll<CiQiu>();
            // The ball moves, so the host is put onto it again at each check. Once another ball is
            // in front, the host is no longer placed: the replacement is not chased, and the
            // pointer to the vanished first ball is not followed.
            if (!balls.empty() && balls.front() == first)
                place(own(0), first->transform().position().xy());
            // 29 rather than 30, because a second may pass before both screens show the restart.
            return allSee(2, [&](int p) { return arena(p).bulletleft >= 29; });
        },
        2 * kSecond);
    ASSERT_GT(hit, 0) << "the touch did not start the clock again";
    leaveZones(own(0), -5);
    steps(2);
    auto balls = world(0).findAll<CiQiu>();
    ASSERT_EQ(balls.size(), 1u) << "not exactly one new ball";
    EXPECT_LT((balls.front()->transform().position() - start).magnitude(), 1.0f)
        << "the new ball is not at the start point";
    int won =
        stepsUntil([&] { return allSee(2, [&](int p) { return arena(p).door->activeSelf(); }); },
                   32 * kSecond);
    ASSERT_GT(won, 0);
    // The 30 s count from the touch, with one second of tolerance for delay.
    EXPECT_NEAR(won, 30 * kSecond, kSecond);
    steps(10);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(arena(p).congra->text(), "完成本挑战") << "player " << p;
        EXPECT_FALSE(arena(p).bullet_text->gameObject().activeSelf()) << "player " << p;
        EXPECT_FALSE(arena(p).running()) << "player " << p << "'s clock still runs";
        EXPECT_TRUE(world(p).findAll<CiQiu>().empty()) << "player " << p << " still sees the ball";
    }
}

TEST_F(GatesLab, ANewHostInTheArenaDoesNotMakeASecondBall) {
    open(3);
    for (int p = 0; p < 3; ++p) parkAside(p, -4.0f + p);
    steps(5);
    startChallenge("BallGate");
    // Both remaining players must know of the ball before the host goes, or a new host would have
    // reason to make one.
    ASSERT_GT(stepsUntil([&] { return !arena(1).NoCiqiu && !arena(2).NoCiqiu; }, 3 * kSecond), 0);
    int hostActor = client(0).localActor();
    session_->cutConnection(0);
    ASSERT_GT(stepsUntil([&] { return client(1).masterClient() != hostActor; },
                         RoomObj::kHostSilenceSteps + 60),
              0);
    // Gives a second ball time to appear and reach the other screen; exactly one also means that
    // the first was not lost with its host.
    steps(20);
    EXPECT_EQ(world(1).findAll<CiQiu>().size(), 1u);
    EXPECT_EQ(world(2).findAll<CiQiu>().size(), 1u);
}

}  // namespace
}  // namespace hh::test
