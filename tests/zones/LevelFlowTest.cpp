// Respawn points and saved progress, the finish line with the best time, candy, tutorial
// prompts and the pose zones.
#include "ZoneLevelFixture.h"
#include "platform/net/world/NetworkView.h"
#include "platform/ui/UiText.h"
#include "platform/web/Application.h"
#include "room/board/Time_Caculate.h"
#include "room/controls/HudAction.h"

namespace hh::test {
namespace {

// Has no SetUp, because the test starts a separate session for each case, with that case's board
// settings.
class Progress : public ZoneLevel {};

TEST_F(Progress, ARespawnPointSavesProgressOutsideCompetitiveRoomsAndNotAtTheStart) {
    struct Case {
        const char* board;
        const char* zone;
        bool saved;
    };
    // Only the first row saves. Each of the others differs from it in one thing, the room's mode
    // or the zone, so a failing row points at the rule that broke.
    const Case cases[] = {{"{}", "Respawn2", true},
                          {R"({"JingjiMode": true})", "Respawn2", false},
                          {"{}", "StartRespawn", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.board) + " " + c.zone);
        // The later cases expect no saved key although the first one wrote it, so they rely on
        // begin starting them without the earlier preferences.
        begin(1, c.board, "ZonesDeadly");
        PlayerController& pc = own();
        Time_Caculate* clock = Time_Caculate::Instance(world());
        ASSERT_NE(clock, nullptr);
        clock->minute = 2;
        clock->second = 7;
        // One step on open ground makes the next enter a fresh arrival, even at a zone the
        // character may have started in.
        leaveZones(pc);
        enter(pc, c.zone);
        // The point is remembered in all three cases; only the writing to the preferences depends
        // on the room and the zone.
        EXPECT_EQ(pc.HitRespawn.get(), &zone(c.zone));
        Preferences& prefs = world().prefs();
        EXPECT_EQ(prefs.hasKey("ZonesDeadlySave"), c.saved);
        if (c.saved) {
            EXPECT_EQ(prefs.getString("ZonesDeadlySave"), "34|1.5|0");
            // A clock at 2 minutes and 7 seconds is stored as plain numbers without padding; the
            // hour was not set above, so it still has its starting 0.
            EXPECT_EQ(prefs.getString("ZonesDeadlyTime"), "0|2|7");
        }
    }
}

class Finish : public ZoneLevel {
  protected:
    void SetUp() override { begin(2, "{}", "ZonesFinish"); }
    // Looks in player 0's world and dereferences the instance unchecked, so it may be used only in
    // a level that holds a clock.
    Time_Caculate& clock() { return *Time_Caculate::Instance(world()); }
    std::string text(const char* path) { return zone(path).getComponent<UiText>()->text(); }
    // The clock reads h:m:s when the character crosses the line.
    void finishAt(int h, int m, int s) {
        // Two steps pass before the line counts as touched, the one below and the one inside
        // enter, yet the tests expect exactly the time set here. That is why the timer starts from
        // zero along with the hour, minute and second.
        Time_Caculate& c = clock();
        c.hour = h;
        c.minute = m;
        c.second = s;
        c.timer = 0;
        steps(1);
        enter(own(), "FinishLine");
    }
};

TEST_F(Finish, TheFirstFinishRecordsTheTimeAndShowsItAsTheBest) {
    // Progress from an earlier visit is planted here so that the missing keys further down prove
    // the finish removed them.
    world().prefs().setString("ZonesFinishSave", "1|2|0");
    world().prefs().setString("ZonesFinishTime", "0|0|5");
    std::vector<int32_t> scores;
    // Listens on player 1's copy of player 0's character, so a score is recorded only if it really
    // travelled to the other client.
    remote(1, 0)->gameObject().getComponent<NetworkView>()->onRpc<int32_t>(
        "My_Score", [&](int32_t s) { scores.push_back(s); });
    finishAt(0, 1, 40);
    PlayerController& pc = own();
    EXPECT_TRUE(clock().hasarrived);
    EXPECT_TRUE(pc.characterarrived);
    // The best time is kept in whole seconds: 0:01:40 gives 60 + 40 = 100.
    EXPECT_EQ(world().prefs().getInt("ZonesFinish"), 100);
    EXPECT_FALSE(world().prefs().hasKey("ZonesFinishSave"));
    EXPECT_FALSE(world().prefs().hasKey("ZonesFinishTime"));
    EXPECT_EQ(text("Canvas/Clock/BestHour"), "0:");
    EXPECT_EQ(text("Canvas/Clock/BestMinute"), "1:");
    EXPECT_EQ(text("Canvas/Clock/BestSecond"), "40");
    EXPECT_EQ(pc.My_Score_In_This_Level, 100);
    letOthersSee();
    // Comparing the whole list checks the value and also that it was sent exactly once.
    EXPECT_EQ(scores, std::vector<int32_t>{100});

    // The clock has stopped, and crossing again does nothing.
    steps(60);
    // Sixty steps of 0.02 s are 1.2 seconds, so a clock that still ran would have moved on from
    // 1:40.
    EXPECT_EQ(clock().Score, 100);
    leaveZones(pc);
    enter(pc, "FinishLine");
    letOthersSee();
    EXPECT_EQ(scores.size(), 1u);
}

TEST_F(Finish, ASlowerRunKeepsTheStoredBest) {
    struct Case {
        int stored;
        int run;
        int kept;
    };
    // A slower, an equal and a faster run, in seconds. A run of 100 is played as 1:40, and the
    // smaller of the two times is kept.
    for (Case c : {Case{90, 100, 90}, Case{100, 100, 100}, Case{120, 100, 100}}) {
        SCOPED_TRACE(c.stored);
        begin(1, "{}", "ZonesFinish");
        world().prefs().setInt("ZonesFinish", c.stored);
        finishAt(0, c.run / 60, c.run % 60);
        EXPECT_EQ(world().prefs().getInt("ZonesFinish"), c.kept);
        // The character gets its score only when the stored time is beaten. 100 against 120 sets
        // it; 100 against 90 or against an equal 100 does not.
        EXPECT_EQ(own().My_Score_In_This_Level == c.run, c.kept == c.run && c.stored != c.run);
    }
}

TEST_F(Finish, BeyondTheLineTheCharacterIsOutOfTheGame) {
    PlayerController& pc = own();
    enter(pc, "Beyond");
    EXPECT_TRUE(pc.Out_Game);
    leaveZones(pc);
    // Unlike the area flags, this one outlasts the zone: going back to open ground does not clear
    // it.
    EXPECT_TRUE(pc.Out_Game);
}

TEST_F(Finish, AMergeZonePlacedInTheLevelTakesNobodysCharacter) {
    for (int player : {0, 1}) {
        SCOPED_TRACE(player);
        PlayerController& pc = own(player);
        auto* view = pc.gameObject().getComponent<NetworkView>();
        int owner = view->owner();
        enter(pc, "Merge", player);
        // A change of owner would have to pass between the clients, so a few more steps run before
        // the owner is compared.
        steps(5);
        EXPECT_EQ(view->owner(), owner);
        EXPECT_TRUE(view->isMine());
        EXPECT_EQ(board(player).FirstPlayer.get(), &pc);
        leaveZones(pc);
    }
}

TEST_F(Finish, WalkingOnThroughTheLineShowsTheSuccessPanel) {
    PlayerController& pc = own();
    // Starts short of the line so that one real walk passes the line and then the zone behind it,
    // which the other tests reach by teleporting.
    place(pc, {75, 0.6f});
    steps(5);
    call("right");
    ASSERT_GT(stepsUntil([&] { return pc.Out_Game; }, 150), 0);
    EXPECT_TRUE(clock().hasarrived);
    steps(2);
    EXPECT_TRUE(zone("Canvas/UI_For_Scuccess").activeSelf());
    EXPECT_FALSE(zone("Canvas/Left_Button").activeSelf());
}

TEST_F(Finish, TheMenuResumesAndQuits) {
    GameObject& menu = zone("Canvas/Menu");
    zone("Canvas/Menu_Button").getComponent<HudAction>()->run();
    EXPECT_TRUE(menu.activeSelf());
    zone("Canvas/Menu/Resume").getComponent<HudAction>()->run();
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_FALSE(world().service<Application>().quitRequested());
    zone("Canvas/Menu/Quit").getComponent<HudAction>()->run();
    EXPECT_TRUE(world().service<Application>().quitRequested());
}

TEST_F(Finish, CandyIsEatenAndBackThreeSecondsLater) {
    PlayerController& pc = own();
    enter(pc, "Candy");
    EXPECT_FALSE(zone("Candy").activeSelf());
    // The character keeps a reference to the candy while it is hidden. Looking it up by name also
    // works then, and the wait below depends on that.
    EXPECT_EQ(pc.tangguo_arrived.get(), &zone("Candy"));
    leaveZones(pc);
    ASSERT_GT(stepsUntil([&] { return zone("Candy").activeSelf(); }, 200), 0);
    EXPECT_GE(now(), 148);
}

TEST_F(Finish, TutorialZonesShowTheirButtonsAndPanels) {
    struct Case {
        const char* zone;
        std::vector<const char*> shown;
    };
    const Case cases[] = {{"Tutorial1", {"Canvas/Left_Button", "Canvas/Right_Button"}},
                          {"Tutorial2", {"Canvas/Jump_Button"}},
                          {"Tutorial3", {"Canvas/Circle_Button"}},
                          {"Tutorial4", {"Canvas/Hammer_Button"}},
                          {"Tutorial5", {"Canvas/Blackboard"}},
                          {"NoticeBoard", {"Canvas/Storyboard"}}};
    PlayerController& pc = own();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Hidden first, so that a widget which was already showing cannot pass for one the zone
        // brought up.
        for (const char* w : c.shown) zone(w).setActive(false);
        enter(pc, c.zone);
        for (const char* w : c.shown) EXPECT_TRUE(zone(w).activeSelf()) << w;
    }
    // The panels close with a click and leave the character in view.
    leaveZones(pc);
    // Both panels are still open here, because the loop above only shows them. The close action
    // sits on the panel object itself.
    for (const char* panel : {"Canvas/Blackboard", "Canvas/Storyboard"}) {
        auto* close = zone(panel).getComponent<HudAction>();
        ASSERT_NE(close, nullptr) << panel;
        close->run();
        EXPECT_FALSE(zone(panel).activeSelf()) << panel;
    }
}

TEST_F(Finish, PoseZonesMarkTheCharacterOnEveryCopy) {
    PlayerController& pc = own();
    enter(pc, "Bonk");
    enter(pc, "Archer");
    EXPECT_TRUE(pc.youbao);
    EXPECT_TRUE(pc.youjian);
    // Counts the active marks under one child of Pose_Result, each adding 0 or 1. The checks want
    // one mark per group and do not care which one it is.
    auto marksShown = [](PlayerController& c, int group) {
        int n = 0;
        for (Transform* mark : c.Pose_Result->transform().child(group)->children())
            n += mark->gameObject().activeSelf();
        return n;
    };
    EXPECT_EQ(marksShown(pc, 0), 1);
    EXPECT_EQ(marksShown(pc, 1), 1);
    letOthersSee();
    PlayerController* seen = remote(1, 0);
    EXPECT_TRUE(seen->youbao);
    EXPECT_EQ(marksShown(*seen, 0), 1);
    // Clears the marks of group 0 alone; group 1 has to keep its own.
    pc.RemoveJianandBao(0);
    EXPECT_EQ(marksShown(pc, 0), 0);
    EXPECT_EQ(marksShown(pc, 1), 1);
}

TEST_F(Finish, TheToyButtonShowsOnlyInsideTheToyShelf) {
    PlayerController& pc = own();
    GameObject& button = zone("Canvas/My_Toys");
    enter(pc, "ToyShelf");
    EXPECT_TRUE(button.activeSelf());
    leaveZones(pc);
    EXPECT_FALSE(button.activeSelf());
    enter(pc, "ToyShelf");
    // Goes straight from one zone to the other, with no step on open ground in between.
    enter(pc, "ToyReturn");
    EXPECT_FALSE(button.activeSelf());
}

}  // namespace
}  // namespace hh::test
