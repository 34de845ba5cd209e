/*
 * Checks the rules of the fire race twice over: first as plain functions fed from tables, then as
 * whole matches between one to three simulated players. A match test opens the lab, waits for the
 * host's start panel, presses it, moves the characters into the drawn region and lets the
 * countdown light the fire-raisers. From there it burns characters, cuts connections or lets time
 * run out, and reads the outcome from what each player's screen shows. The order matters: a region
 * path can be built only after the draw has reached that player, and characters must stand in the
 * region before the countdown ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelLabFixture.h"
#include "level/race/RaceRules.h"
#include "level/race/zonghuo.h"
#include "level/scenery/LabelText.h"
#include "platform/ui/Button.h"

namespace hh::test {
namespace {

using racerules::Found;
using racerules::Outcome;

// The pairs sit on both sides of each step: 5 characters give 1 fire-raiser and 6 give 2, 14 give
// 4 and 15 give 5. The pair for 40 pins the upper limit of 5.
TEST(RaceRules, FireRaisersPerCharactersInTheRegion) {
    const std::pair<int, int> table[] = {{0, 0}, {1, 0},  {2, 1},  {5, 1},  {6, 2},  {8, 2},
                                         {9, 3}, {11, 3}, {12, 4}, {14, 4}, {15, 5}, {40, 5}};
    for (auto [k, raisers] : table) EXPECT_EQ(racerules::fireRaiserCount(k), raisers) << k;
}

TEST(RaceRules, WinnerCheckTable) {
    // A drowned character has both flags off, so it is neither alive nor burning. The table needs
    // this third state to tell the last two fire-raiser cases apart.
    const Found alive{true, false}, burning{false, true}, drowned{false, false};
    struct Case {
        const char* what;
        std::vector<Found> found;
        int gameTime;
        Outcome outcome;
        int aliveCounted;
    };
    // The order inside a found list matters. With 30 left, burning then drowned decides nothing,
    // while drowned then burning gives the win to the fire-raisers, because the last one found
    // tips the case when nobody is alive.
    const Case cases[] = {
        {"fewer than two decide nothing", {burning}, 50, Outcome::None, 0},
        {"nobody in the box", {}, 0, Outcome::None, 0},
        {"everyone alive and unburnt again", {alive, alive, alive}, 30, Outcome::Escapers, 3},
        {"someone alive when time is up", {burning, alive, burning}, 0, Outcome::Escapers, 1},
        {"some alive, some burning, time left", {alive, burning}, 30, Outcome::None, 1},
        {"all burning or dead with time left", {burning, burning}, 1, Outcome::FireRaisers, 0},
        {"all burning when time is up", {burning, burning}, 0, Outcome::None, 0},
        {"last found drowned, none alive", {burning, drowned}, 30, Outcome::None, 0},
        {"last found burning, one drowned", {drowned, burning}, 30, Outcome::FireRaisers, 0},
        {"last found burning, one alive", {alive, burning}, 30, Outcome::None, 1},
    };
    for (const Case& c : cases) {
        racerules::Check check = racerules::judge(c.found, c.gameTime);
        EXPECT_EQ(check.outcome, c.outcome) << c.what;
        EXPECT_EQ(check.alive, c.aliveCounted) << c.what;
        // The total counts everyone found, whatever their state, and also when nothing is decided:
        // one burning character alone gives a total of 1 with 0 alive.
        EXPECT_EQ(check.all, static_cast<int>(c.found.size())) << c.what;
    }
}

// Players in RaceLab; the host presses the start button and the tests put the characters into
// the drawn region and into its fire.
class FireRace : public LevelLab {
  protected:
    // At 50 steps a second one step is 0.02 s, so a margin of 10 steps is 0.2 s.
    static constexpr int kSecond = 50;  // steps

    zonghuo& race(int p) { return *world(p).findFirst<zonghuo>(true); }
    // Takes a pointer to a UIManager member, so one helper reads any widget on any player's board.
    // A missing widget, an inactive one and one under an inactive parent all come back as
    // "(hidden)", which lets tests compare visibility and text in the same way.
    std::string shown(int p, Ref<GameObject> UIManager::*widget) {
        GameObject* o = (board(p).*widget).get();
        if (!o || !o->activeInHierarchy()) return "(hidden)";
        return labeltext::get(o);
    }
    // Writes the length into each player's own copy, so a guest who takes over as host holds the
    // same value. Call it before the start is pressed.
    void setMatchLength(int seconds) {
        for (int p = 0; p < session_->playerCount(); ++p) race(p).game_originaltime = seconds;
    }
    // The failed assertion leaves only this helper, not the test that called it. The button is
    // looked up as the panel's first child, so the order of the panel's children matters here.
    void pressStart(int p = 0) {
        GameObject* panel = board(p).StartGame.get();
        ASSERT_TRUE(panel && panel->activeInHierarchy()) << "the host has no start panel";
        panel->transform().child(0)->gameObject().getComponent<Button>()->onClick.invoke();
    }
    // Uses the region number in player p's own copy: a Leixing of 2 gives "Region2/JianCe". It
    // therefore has to run after the start has reached that player.
    std::string region(int p, const char* part) {
        return "Region" + std::to_string(race(p).Leixing) + "/" + part;
    }
    // Every player's main body into the drawn region's open ground, apart.
    void everyoneIntoTheRegion() {
        for (int p = 0; p < session_->playerCount(); ++p) {
            Vec3 box = world(p).find(region(p, "JianCe"))->transform().position();
            // Players stand 1.4 units apart, starting left of the box's centre: player 0 at -5.2,
            // player 1 at -3.8 and player 2 at -2.4.
            place(own(p), {box.x - 5.2f + 1.4f * static_cast<float>(p), 0.6f});
        }
        steps(1);
    }
    // The main bodies drawn as fire-raisers, as player `viewer` sees them.
    std::vector<int> raisers(int viewer) {
        // The result is in rising player order, so the lists of two viewers can be compared
        // directly. A player with no copy on the viewer's side, such as one who has left, is
        // skipped.
        std::vector<int> out;
        for (int p = 0; p < session_->playerCount(); ++p) {
            PlayerController* pc = p == viewer ? &own(p) : remote(viewer, p);
            if (pc && pc->myFire_Time == zonghuo::kGreenFireTime) out.push_back(p);
        }
        return out;
    }
    // Starts a match with every player in its region and runs it until the raisers are lit.
    void startAndLight() {
        steps(2 * kSecond + 5);  // the host's panel shows from 2 s on
        pressStart();
        // Gives the host's choice of region time to reach the guests. The check below must pass
        // before anyone is placed, since each player's place comes from that player's own region
        // number.
        steps(2);
        for (int p = 1; p < session_->playerCount(); ++p)
            ASSERT_EQ(race(p).Leixing, race(0).Leixing) << "the players play other regions";
        everyoneIntoTheRegion();
        // 260 steps carry the match past the countdown and the draw. Characters outside the region
        // at that moment are not drawn, which is why they are placed first.
        steps(5 * kSecond + 10);
    }
    void burn(int p) { enter(own(p), region(p, "RandomPosition/Fire0"), p); }
};

TEST_F(FireRace, AFullRaceWonByTheFireRaisers) {
    begin(3, "{}", "RaceLab");
    startAndLight();
    for (int p = 0; p < 3; ++p) {
        EXPECT_TRUE(race(p).gamestart);
        EXPECT_EQ(shown(p, &UIManager::MatchGoingToStart), "比赛开始！") << p;
    }
    std::vector<int> drawn = raisers(0);
    ASSERT_EQ(drawn.size(), 1u) << "three characters make one fire-raiser";
    // The draw happens once and is sent round, so the guests must name the same player as the host
    // does.
    for (int p = 1; p < 3; ++p) EXPECT_EQ(raisers(p), drawn) << "seen by player " << p;
    int raiser = drawn[0];
    EXPECT_TRUE(own(raiser).On_Fire);
    // Three more seconds with two alive, one burning and time left must decide nothing, as in the
    // table's mixed case.
    steps(kSecond * 3);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(shown(p, &UIManager::End_Result), "(hidden)") << "decided too soon";
        EXPECT_EQ(race(p).All_players, 3) << "the host's counts reach player " << p;
        EXPECT_EQ(race(p).alive_Players, 2) << p;
    }
    // With both others alight nobody is alive any more, which hands the win to the fire-raisers
    // before time is up.
    for (int p = 0; p < 3; ++p)
        if (p != raiser) burn(p);
    steps(kSecond + 10);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(shown(p, &UIManager::End_Result), "纵火方胜利") << p;
    // The result was already showing before this wait began, so a full kResultSeconds from here is
    // sure to outlast it.
    steps(zonghuo::kResultSeconds * kSecond);
    for (int p = 0; p < 3; ++p) {
        EXPECT_FALSE(race(p).gamestart);
        EXPECT_EQ(shown(p, &UIManager::End_Result), "(hidden)");
        EXPECT_EQ(own(p).myFire_Time, 4) << "player " << p << " keeps the green fire's time";
    }
    // Only the host sees the start panel again.
    steps(2 * kSecond + 5);
    EXPECT_NE(shown(0, &UIManager::StartGame), "(hidden)");
    EXPECT_EQ(shown(1, &UIManager::StartGame), "(hidden)");
}

TEST_F(FireRace, EscapersAliveWhenTimeRunsOutWin) {
    begin(3, "{}", "RaceLab");
    setMatchLength(6);
    startAndLight();
    EXPECT_EQ(raisers(0).size(), 1u);
    steps(3 * kSecond);
    EXPECT_NE(shown(1, &UIManager::resttime), "(hidden)");
    EXPECT_EQ(shown(1, &UIManager::End_Result), "(hidden)");
    // Three and five seconds after the lighting add up to 8, more than the 6 s match. One burning
    // and two alive at time zero is a win for the escapers.
    steps(5 * kSecond);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(shown(p, &UIManager::End_Result), "逃离方胜利") << p;
    EXPECT_EQ(shown(2, &UIManager::resttime), "(hidden)");
}

TEST_F(FireRace, TheNewHostCarriesTheMatchOnWithoutASecondDraw) {
    begin(3, "{}", "RaceLab");
    // A minute is long enough that the result must come from judging the characters, not from the
    // clock.
    setMatchLength(60);
    startAndLight();
    std::vector<int> drawn = raisers(1);
    ASSERT_EQ(drawn.size(), 1u);
    int hostActor = client(0).localActor();
    session_->cutConnection(0);
    int took = stepsUntil([&] { return client(1).masterClient() != hostActor; },
                          RoomObj::kHostSilenceSteps + 60);
    ASSERT_GT(took, 0) << "nobody took over";
    // Players 1 and 2 are left and their numbers add up to 3, so the other one is 3 minus the new
    // host.
    int newHost = client(1).isMasterClient() ? 1 : 2, other = 3 - newHost;
    EXPECT_TRUE(client(newHost).isMasterClient());
    steps(2 * kSecond);
    EXPECT_EQ(raisers(newHost), raisers(other));
    EXPECT_EQ(race(newHost).All_players, 2) << "the new host does not count the room";
    // The draw may pick any of the three, so both endings are covered and either branch may run.
    if (drawn[0] == 0) {
        // The fire-raiser left with the old host: everyone left is alive and unburnt.
        for (int p : {1, 2}) EXPECT_EQ(shown(p, &UIManager::End_Result), "逃离方胜利") << p;
    } else {
        EXPECT_EQ(raisers(newHost), drawn) << "a second draw";
        EXPECT_EQ(shown(other, &UIManager::End_Result), "(hidden)");
        // The raiser is 1 or 2 here, so 3 minus its number is the remaining escaper: raiser 1
        // means player 2 burns.
        burn(3 - drawn[0]);
        steps(kSecond + 10);
        for (int p : {1, 2}) EXPECT_EQ(shown(p, &UIManager::End_Result), "纵火方胜利") << p;
    }
    EXPECT_GT(race(other).Game_Time, 0) << "the match ran out instead of being judged";
}

TEST_F(FireRace, AFireRaiserWhoLeavesLeavesTheWinToTheEscapers) {
    begin(3, "{}", "RaceLab");
    setMatchLength(60);
    startAndLight();
    std::vector<int> drawn = raisers(0);
    ASSERT_EQ(drawn.size(), 1u);
    // The raiser can be the host itself. The wait below then has to cover the change of host as
    // well as the judging.
    session_->cutConnection(drawn[0]);
    std::vector<int> stay;
    for (int p = 0; p < 3; ++p)
        if (p != drawn[0]) stay.push_back(p);
    steps(4 * kSecond);
    for (int p : stay) EXPECT_EQ(shown(p, &UIManager::End_Result), "逃离方胜利") << p;
}

TEST_F(FireRace, APressTwiceStartsOneMatchWhoseTeleporterCloses) {
    begin(2, "{}", "RaceLab");
    steps(2 * kSecond + 5);
    pressStart();
    EXPECT_EQ(shown(0, &UIManager::StartGame), "(hidden)") << "the panel stays up once started";
    // Starts directly instead of through the button, because the panel is already hidden and
    // pressStart would fail on it.
    race(0).FangzhuStartgame();
    steps(2);
    EXPECT_EQ(race(1).Leixing, race(0).Leixing);
    GameObject& teleporter = *world(1).find(region(1, "Sunyi"));
    EXPECT_TRUE(teleporter.activeSelf());
    steps(3 * kSecond + 5);
    EXPECT_FALSE(teleporter.activeSelf()) << "the teleporter stays open";
    everyoneIntoTheRegion();
    steps(3 * kSecond);
    EXPECT_EQ(raisers(1).size(), 1u) << "the countdown skipped the draw";
}

TEST_F(FireRace, AResultBeforeTheTeleporterClosesStillEndsTheMatch) {
    begin(2, "{}", "RaceLab");
    steps(2 * kSecond + 5);
    pressStart();
    steps(10);
    // Sent by the host only 10 steps after the press, while the teleporter is still open, so the
    // result overtakes the rest of the starting sequence.
    race(0).gameObject().getComponent<NetworkView>()->send(zonghuo::kWhoWin, net::RpcTarget::All,
                                                           std::string(zonghuo::kEscapersWin));
    steps(6 * kSecond);
    for (int p = 0; p < 2; ++p) EXPECT_FALSE(race(p).gamestart) << p;
}

TEST_F(FireRace, AloneInTheRoomTheStartAsksForASecondPlayer) {
    begin(1, "{}", "RaceLab");
    steps(2 * FireRace::kSecond + 5);
    pressStart();
    EXPECT_NE(shown(0, &UIManager::need2players), "(hidden)");
    EXPECT_FALSE(race(0).gamestart);
    steps(2 * FireRace::kSecond + 5);
    EXPECT_EQ(shown(0, &UIManager::need2players), "(hidden)");
}

TEST_F(FireRace, AnEmptyRegionDrawsNobodyAndEndsWhenTimeIsUp) {
    begin(2, "{}", "RaceLab");
    setMatchLength(3);
    steps(2 * kSecond + 5);
    pressStart();
    steps(6 * kSecond + 10);
    EXPECT_TRUE(raisers(0).empty());
    EXPECT_TRUE(race(1).gamestart) << "the match ended before its time";
    // Fewer than two characters found never decide a match, not even at time zero, so only the
    // clock can end this one, with the no-contest text.
    steps(4 * kSecond);
    for (int p = 0; p < 2; ++p)
        EXPECT_EQ(shown(p, &UIManager::End_Result), zonghuo::kNoContest) << p;
    steps(zonghuo::kResultSeconds * kSecond + 5);
    EXPECT_FALSE(race(1).gamestart);
}

TEST_F(FireRace, OnlyTheHostsResultsAndRegionsAreObeyed) {
    begin(2, "{}", "RaceLab");
    // The view belongs to player 1's copy, so what it sends arrives as a guest's message.
    auto* view = race(1).gameObject().getComponent<NetworkView>();
    view->send(zonghuo::kMovetoRegion, net::RpcTarget::All, 2);
    steps(3);
    EXPECT_FALSE(race(0).gamestart) << "a guest started a match";
    steps(2 * kSecond);
    pressStart();
    steps(6 * kSecond + 10);
    // A result with markup from a guest is not shown; the host's own is shown as plain text.
    view->send(zonghuo::kWhoWin, net::RpcTarget::All, std::string("<color=#FF0000>我赢了</color>"));
    steps(3);
    EXPECT_EQ(shown(0, &UIManager::End_Result), "(hidden)");
    race(0).gameObject().getComponent<NetworkView>()->send(
        zonghuo::kWhoWin, net::RpcTarget::All,
        std::string("<color=#FF0000>") + std::string(200, 'x') + "</color>");
    steps(3);
    std::string text = shown(1, &UIManager::End_Result);
    EXPECT_EQ(text.find('<'), std::string::npos) << text;
    // The 200 letters are cut to the limit for text from other players. Each x is one byte, so the
    // byte length equals the number of units.
    EXPECT_EQ(text.size(), labeltext::kPeerTextUnits) << text;
}

}  // namespace
}  // namespace hh::test
