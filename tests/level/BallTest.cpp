/*
 * Plays the ball court and the troublemaker's seat with several players, each in a world of their
 * own. Tests act in one world, run steps so that calls can travel, and then compare the state and
 * the label texts in the other worlds. Many end with a late joiner, who took no part in the
 * earlier calls and must still arrive at the current score or title. Others send calls from a
 * player who has no right to them and check that nothing changes.
 */
#include <gtest/gtest.h>

#include <string>

#include "LevelLabFixture.h"
#include "level/ball/Daoluanzhe.h"
#include "level/ball/TroublemakerCalls.h"
#include "level/ball/lanqiu.h"
#include "level/scenery/LabelText.h"
#include "platform/render/TextMesh.h"

namespace hh::test {
namespace {

class Basketball : public LevelLab {
  protected:
    lanqiu& ball(int p) { return *world(p).findFirst<lanqiu>(true); }
    // Defaults to the host's ball, the one the tests move; the other players' balls are read for
    // their scores.
    Rigidbody2D& ballBody(int p = 0) { return *ball(p).RB.get(); }
    Vec2 hoop(int which) {
        return world(0).find(which == 1 ? "CourtHoop1" : "CourtHoop2")->transform().position().xy();
    }
    // Sets transform and body to the same point and replaces the old velocity, so that nothing of
    // the last throw carries over.
    void putBall(Vec2 at, Vec2 velocity) {
        Rigidbody2D& rb = ballBody();
        rb.transform().setPosition(at);
        rb.setPosition(at);
        rb.setVelocity(velocity);
    }
    // The host drops the ball through a hoop from above, until it is well below the ring.
    void dropThrough(int which) {
        Vec2 h = hoop(which);
        // Starts 1.2 above the ring and already falling at 3, so the ball comes in from above as a
        // goal requires.
        putBall({h.x, h.y + 1.2f}, {0, -3});
        ASSERT_GT(stepsUntil([&] { return ballBody().position().y < h.y - 1; }, 100), 0);
        putBall({h.x + 3, 1}, {});  // out of the way, the next drop comes from above again
        steps(2);
    }
    // Reads the text on the scoreboard, which can be wrong even when the score fields are right.
    std::string label(int p, int which) {
        return labeltext::get((which == 1 ? ball(p).score1 : ball(p).score2).get());
    }
};

TEST_F(Basketball, ADropCountsOnceAndALateJoinerSeesTheScore) {
    begin(2, "{}", "BallLab");
    // The characters are moved away so that they do not touch the ball in flight.
    parkAside(0);
    parkAside(1, -2);
    Vec2 h = hoop(1);
    // In from above, back up out of the ring, and down through it again: one drop, one goal.
    putBall({h.x, h.y + 1}, {0, -2});
    ASSERT_GT(stepsUntil([&] { return ball(0).defen1 == 1; }, 60), 0);
    // Thrown back up from just above the ring, the ball rises clear of it and falls through again,
    // yet this belongs to the first goal.
    putBall({h.x, h.y + 0.1f}, {0, 5});
    ASSERT_GT(stepsUntil([&] { return ballBody().position().y > h.y + 1.2f; }, 60), 0);
    ASSERT_GT(stepsUntil([&] { return ballBody().position().y < h.y - 1; }, 120), 0);
    EXPECT_EQ(ball(0).defen1, 1) << "a ball rattling in the ring scored again";
    // Up through the other hoop scores nothing.
    Vec2 h2 = hoop(2);
    putBall({h2.x, h2.y - 1}, {0, 8});
    ASSERT_GT(stepsUntil([&] { return ballBody().position().y > h2.y + 1; }, 60), 0);
    // Taken aside while still above the ring; left alone it would fall back through and score a
    // proper goal.
    putBall({h2.x + 3, 1}, {});
    steps(30);
    EXPECT_EQ(ball(0).defen2, 0);
    // A second, real drop through hoop 1 counts.
    dropThrough(1);
    dropThrough(2);
    steps(3);
    for (int p = 0; p < 2; ++p) {
        // Hoop 1 has its first goal and one more drop, and hoop 2 a single drop.
        EXPECT_EQ(ball(p).defen1, 2) << p;
        EXPECT_EQ(ball(p).defen2, 1) << p;
    }
    joinLate();
    EXPECT_EQ(ball(2).defen1, 2);
    EXPECT_EQ(ball(2).defen2, 1);
    // The label has to match too, since a joiner may get the numbers without its text being
    // redrawn.
    EXPECT_EQ(label(2, 1), "2");
    EXPECT_EQ(label(2, 2), "1");
}

TEST_F(Basketball, HoopOneAtFiveStartsAFreshGameASecondLater) {
    begin(2, "{}", "BallLab");
    parkAside(0);
    parkAside(1, -2);
    // Six is past the limit of five that counts for hoop 1, so this shows that hoop 2 has no such
    // limit.
    for (int i = 0; i < 6; ++i) dropThrough(2);
    EXPECT_EQ(ball(1).defen2, 6) << "hoop 2's score alone resets nothing";
    for (int i = 0; i < 5; ++i) dropThrough(1);
    // Read right after the fifth goal, while the reset is still pending; the 55 steps below
    // outlast the one-second wait.
    EXPECT_EQ(ball(1).defen1, 5);
    steps(55);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(ball(p).defen1, 0) << p;
        EXPECT_EQ(ball(p).defen2, 0) << p;
        EXPECT_EQ(label(p, 2), "0");
    }
    joinLate();
    EXPECT_EQ(ball(2).defen1, 0) << "the late joiner replays an old score after the reset";
    // A new goal after the reset must count from 0, so the result is 1 and not 6.
    dropThrough(1);
    steps(3);
    EXPECT_EQ(ball(1).defen1, 1);
}

TEST_F(Basketball, OnlyTheHostKeepsTheScore) {
    begin(2, "{}", "BallLab");
    auto* guestView = ball(1).gameObject().getComponent<NetworkView>();
    // A guest claims 9 to 9 in a buffered call, which is also replayed to later players. Neither
    // the host nor the late joiner may take it over.
    guestView->send(lanqiu::kUpdatebifen, net::RpcTarget::AllBuffered, 9, 9);
    steps(3);
    EXPECT_EQ(ball(0).defen1, 0);
    joinLate();
    EXPECT_EQ(ball(2).defen1, 0);
}

TEST_F(Basketball, AHammerKnocksTheBallAwayFromTheHitter) {
    begin(1, "{}", "BallLab");
    Vec2 b = ballBody().position();
    // The hitter stands to the left of the ball, so a blow away from them gives a positive x
    // velocity.
    place(own(0), {b.x - 1.2f, 0.6f});
    steps(10);
    // The ball must be at rest first, or the speed checked below could come from an earlier
    // movement.
    ASSERT_NEAR(ballBody().velocity().magnitude(), 0, 0.5f);
    call("Hammer");
    ASSERT_GT(stepsUntil([&] { return ballBody().velocity().x > 1; }, 40), 0)
        << "the swing did not knock the ball";
    EXPECT_GT(ballBody().velocity().y, 0);
}

// The troublemaker seat with players who have or have not finished the level.
class TroublemakerSeat : public LevelLab {
  protected:
    Daoluanzhe& seat(int p) { return *world(p).findFirst<Daoluanzhe>(true); }
    std::string seatLabel(int p) { return labeltext::get(seat(p).Daoluanzhe_Name.get()); }
    Vec2 startOf(int p) { return board(p).StartPoint->transform().position().xy(); }
    // The start counts as reached within 0.6 units, which leaves room for the character to settle.
    bool atStart(int p) {
        return (own(p).transform().position().xy() - startOf(p)).magnitude() < 0.6f;
    }
    // Steps into the finish zone and out again, so that the character is not left standing in it.
    void finish(int p) {
        enter(own(p), "FinishLine", p);
        leaveZones(own(p), 30);
    }
    void sit(int p) {
        enter(own(p), "Seat", p);
        // Off the seat, unless taking it has just sent the character back to the start.
        if (!atStart(p)) leaveZones(own(p), 28);
        steps(5);
    }
    bool noticeShown(int p) { return board(p).daoluanbeiti_Notice->activeSelf(); }
};

TEST_F(TroublemakerSeat, TakingTheSeatFollowsTheRuleTable) {
    struct Case {
        const char* what;
        bool holderFinished;
        bool sameTaker;
        bool holderSentBack;
    };
    const Case cases[] = {
        {"holder not finished, another takes it", false, false, false},
        {"holder finished, another takes it", true, false, true},
        {"finished holder takes it again", true, true, true},
        {"unfinished holder takes it again", false, true, false},
    };
    // Each row plays in a session of its own, because a finished level or a held title would
    // change the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        begin(2, "{}", "BallLab");
        sit(0);
        // Both worlds must agree on the first holder before the seat changes hands.
        for (int p = 0; p < 2; ++p) EXPECT_EQ(seat(p).Daoluanzhe_UserID, own(0).My_UserID);
        if (c.holderFinished) finish(0);
        letOthersSee();
        int taker = c.sameTaker ? 0 : 1;
        sit(taker);
        steps(30);
        // What decides is whether the old holder had finished: a finished one goes back to the
        // start and sees the notice, even when taking their own seat again. An unfinished one
        // stays where they are.
        EXPECT_EQ(atStart(0), c.holderSentBack) << own(0).transform().position().x;
        EXPECT_EQ(noticeShown(0), c.holderSentBack);
        EXPECT_FALSE(noticeShown(1));
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(seat(p).Daoluanzhe_UserID, own(taker).My_UserID) << p;
            EXPECT_EQ(seatLabel(p), own(taker).NickName->text()) << p;
        }
        session_.reset();
    }
}

TEST_F(TroublemakerSeat, TheTitleLapsesWhileItsHolderHasNotFinished) {
    begin(2, "{}", "BallLab");
    finish(1);
    sit(1);
    sit(0);
    // Player 0 has taken the title without finishing, so it runs out after kLapseFrames; ten more
    // steps let the news reach the other world.
    steps(Daoluanzhe::kLapseFrames + 10);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(seat(p).Daoluanzhe_UserID, "") << p;
        EXPECT_EQ(seatLabel(p), Daoluanzhe::kNobody) << p;
    }
    // Sent back to the start when player 0 took the seat, player 1 finishes once more.
    finish(1);
    sit(1);  // finished: the title stays
    // Twice the lapse time passes, so the title would be gone if the finish did not protect it.
    steps(2 * Daoluanzhe::kLapseFrames);
    EXPECT_EQ(seat(0).Daoluanzhe_UserID, own(1).My_UserID);
    joinLate();
    EXPECT_EQ(seat(2).Daoluanzhe_UserID, own(1).My_UserID) << "the late joiner sees no holder";
    EXPECT_EQ(seatLabel(2), own(1).NickName->text());
}

TEST_F(TroublemakerSeat, TwoTakingTheSeatAtOnceEndWithOneHolderEverywhere) {
    begin(3, "{}", "BallLab");
    place(own(1), zone("Seat", 1).transform().position().xy());
    place(own(2), zone("Seat", 2).transform().position().xy());
    // Both characters stand on their seats in the same step, so the two claims cross on the way.
    steps(1);
    leaveZones(own(1), 28);
    leaveZones(own(2), 26);
    steps(60);
    std::string holder = seat(0).Daoluanzhe_UserID;
    // Either player may win; what matters is that all three worlds name the same one.
    EXPECT_TRUE(holder == own(1).My_UserID || holder == own(2).My_UserID) << holder;
    for (int p = 1; p < 3; ++p) EXPECT_EQ(seat(p).Daoluanzhe_UserID, holder) << p;
}

TEST_F(TroublemakerSeat, NobodyIsNamedOrSentBackByAnotherPlayer) {
    begin(2, "{}", "BallLab");
    // The host has finished and holds the seat, the state in which losing it would send them back
    // to the start. An accepted claim would therefore show in the position as well as in the name.
    finish(0);
    sit(0);
    // A guest names the host as troublemaker's successor and tries to send the host back.
    auto* seatView = seat(1).gameObject().getComponent<NetworkView>();
    seatView->send(Daoluanzhe::kUpdateDaoluanzhe, net::RpcTarget::AllBuffered,
                   std::string("someone-else"), std::string("<color=#00FF00>坏人</color>"));
    // Sent through the guest's copy of the host's character, so the call does not come from its
    // owner.
    TroublemakerCalls::send(*remote(1, 0), TroublemakerCalls::kRebornbydaoluanzhe);
    steps(10);
    EXPECT_EQ(seat(0).Daoluanzhe_UserID, own(0).My_UserID);
    EXPECT_FALSE(atStart(0));
}

}  // namespace
}  // namespace hh::test
