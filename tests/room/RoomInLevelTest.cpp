// The in-room interface of real games sharing a level's room on the embedded services.
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Preferences.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Slider.h"
#include "room/board/Time_Caculate.h"

namespace hh::test {
namespace {

std::string textOf(GameObject* o) {
    auto* t = o ? o->getComponent<UiText>() : nullptr;
    return t ? t->text() : "<none>";
}

// Gives null for a null parent or an index past the last child. textOf accepts null, so the two
// can be chained without checks in between.
GameObject* child(GameObject* o, int i) {
    return o && i < o->transform().childCount() ? &o->transform().child(i)->gameObject() : nullptr;
}

net::RealtimeClient& client(Game& g) {
    return g.world.service<RealtimeService>().client();
}

// Dereferences the instance, so call it only for a game whose level has its board.
UIManager& board(Game& g) {
    return *UIManager::Instance(g.world);
}

TEST(RoomInLevel, TwoPlayersSeeTheRoomsHeaderCountBestTimeAndRankingAndLeaveToTheLobby) {
    Game a("room-a"), b("room-b");
    // Both times are stored before the rooms start, so the level finds them when it sets itself
    // up. 42 is above the 20-second floor and 19 is below it.
    a.world.prefs().setInt("Playground", 42);
    b.world.prefs().setInt("Playground", 19);  // too fast to be true: discarded
    std::string error;
    // Port 0 asks for any free port. The joiner takes the real number from hostRoom.port(), so the
    // host must be running first.
    LocalRoom hostRoom(a.world, "Playground", 0);
    ASSERT_TRUE(hostRoom.start(error)) << error;
    ASSERT_TRUE(runUntil({&a}, [&] { return hostRoom.spawned(); }));
    LocalRoom joinRoom(b.world, "Playground", hostRoom.port());
    ASSERT_TRUE(joinRoom.start(error)) << error;
    // Spawning alone is not enough: the count and the scores below need each game to hold the
    // other's body as well.
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return joinRoom.spawned() && a.other() && b.other(); }));

    // An open room with items: no code shown, items on.
    for (Game* g : {&a, &b}) {
        EXPECT_EQ(textOf(board(*g).roomname.get()), "房间名: 本地-Playground");
        EXPECT_FALSE(board(*g).pwdforroom->activeInHierarchy());
        EXPECT_TRUE(board(*g).RoomHasDaoju);
        EXPECT_EQ(textOf(board(*g).playeramount.get()), "玩家数: 2 / 20");
    }

    Time_Caculate& clockA = *Time_Caculate::Instance(a.world);
    Time_Caculate& clockB = *Time_Caculate::Instance(b.world);
    EXPECT_EQ(textOf(clockA.BestHour.get()) + textOf(clockA.BestMinute.get()) +
                  textOf(clockA.BestSecond.get()),
              "0:0:42");
    // The hour label carries the "no result" text and the other labels stay empty, so the three
    // together still read as one message.
    EXPECT_EQ(textOf(clockB.BestHour.get()), "暂无成绩");
    EXPECT_EQ(textOf(clockB.BestMinute.get()), "");
    EXPECT_FALSE(b.world.prefs().hasKey("Playground"));

    board(a).ShowPaihang();
    board(b).ShowPaihang();
    // A's 42 has to reach B's copy of A before the two rankings can agree. B has no time of its
    // own to send.
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return b.other()->My_Score_In_This_Level == 42; }));
    // One more frame in each game gives the open panels a chance to take in the score that has
    // just arrived.
    a.world.runFrame(1.0 / 60);
    b.world.runFrame(1.0 / 60);
    std::string nameA = board(a).FirstPlayer->NickName->text();
    std::string nameB = board(b).FirstPlayer->NickName->text();
    for (Game* g : {&a, &b}) {
        GameObject* panel = board(*g).Score_paihang.get();
        ASSERT_TRUE(panel->activeSelf());
        GameObject* first = child(panel, 0);
        GameObject* second = child(panel, 1);
        EXPECT_EQ(textOf(first), nameA);
        // Rank and time are children of the name label. A's row joins "1:" and "42秒"; B, without a
        // time, comes second.
        EXPECT_EQ(textOf(child(first, 0)) + textOf(child(first, 1)), "1:42秒");
        EXPECT_EQ(textOf(second), nameB);
        EXPECT_EQ(textOf(child(second, 0)) + textOf(child(second, 1)), "2:暂无成绩");
        // Two players fill two rows, so the third row of the panel has to be hidden.
        EXPECT_FALSE(child(panel, 2)->activeSelf());
    }

    // Leaving returns to the lobby with the connection kept.
    board(b).Leave();
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return b.world.scenes().activeName() == "Login"; }));
    EXPECT_TRUE(client(b).isConnected());
    EXPECT_FALSE(client(b).inRoom());
    ASSERT_TRUE(runUntil({&a, &b},
                         [&] { return textOf(board(a).playeramount.get()) == "玩家数: 1 / 20"; }));
}

TEST(RoomInLevel, TheLevelSetsItselfUpFromTheRoomsProperties) {
    struct Case {
        const char* what;
        net::PropertyMap properties;
        std::string code;      // the joiner's
        std::string joinerId;  // empty: a fresh one
        bool joinerEnters;
        bool codeShown;
        bool items;
    };
    // Rows that leave out 道具 still expect items, so items are on unless the property says false.
    // The blacklist joins user ids with "|"; user-j stands second, so a match on the whole string
    // or on the first id alone would let the joiner in.
    const Case cases[] = {
        {"coded",
         {{"密码", net::Value("密码房间")}, {"口令", net::Value("0427")}},
         "0427",
         "",
         true,
         true,
         true},
        {"items off", {{"道具", net::Value(false)}}, "", "", true, false, false},
        {"blacklisted joiner",
         {{"黑名单", net::Value("user-x|user-j")}},
         "",
         "user-j",
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game a("setup-a"), b("setup-b");
        std::string error;
        LocalRoom hostRoom(a.world, "Playground", 0);
        // The host's setup carries the room properties, the joiner's the code and user id. Both
        // are set before start(), which uses them to create or enter the room.
        hostRoom.setSetup({c.properties, "", "", ""});
        ASSERT_TRUE(hostRoom.start(error)) << error;
        ASSERT_TRUE(runUntil({&a}, [&] { return hostRoom.spawned(); }));
        LocalRoom joinRoom(b.world, "Playground", hostRoom.port());
        joinRoom.setSetup({{}, c.code, c.joinerId, ""});
        ASSERT_TRUE(joinRoom.start(error)) << error;
        // Collects the games that are in the level. A refused joiner is left out, because the
        // board checks at the end apply to a level's board.
        std::vector<Game*> in = {&a};
        if (c.joinerEnters) {
            ASSERT_TRUE(runUntil({&a, &b}, [&] { return joinRoom.spawned() && a.other(); }));
            in.push_back(&b);
        } else {
            // Refused by the server; the game goes to the start scene and stays out.
            ASSERT_TRUE(runUntil({&a, &b}, [&] {
                return b.logged("无法进入本地房间") && b.world.scenes().activeName() == "Login";
            }));
            EXPECT_FALSE(client(b).inRoom());
            EXPECT_EQ(client(a).players().size(), 1u);
        }
        for (Game* g : in) {
            UIManager& ui = board(*g);
            // The code's label sits in a parent that is switched as a whole, so the parent is what
            // is checked. The text matters only when it is shown.
            EXPECT_EQ(ui.pwdforroom->transform().parent()->gameObject().activeSelf(), c.codeShown);
            if (c.codeShown) {
                EXPECT_EQ(textOf(ui.pwdforroom.get()), "0427");
            }
            EXPECT_EQ(ui.RoomHasDaoju, c.items);
            EXPECT_FALSE(ui.Been_Banned->activeSelf());
        }
    }
}

TEST(RoomInLevel, OneToyAtATimeAnEmojiForEveryoneAndTheVolumeOfOtherSounds) {
    Game a("toy-a"), b("toy-b");
    std::string error;
    LocalRoom hostRoom(a.world, "Playground", 0);
    ASSERT_TRUE(hostRoom.start(error)) << error;
    ASSERT_TRUE(runUntil({&a}, [&] { return hostRoom.spawned(); }));
    LocalRoom joinRoom(b.world, "Playground", hostRoom.port());
    ASSERT_TRUE(joinRoom.start(error)) << error;
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return joinRoom.spawned() && a.other() && b.other(); }));
    UIManager& ui = board(a);
    auto toysOn = [](Game& g) {
        size_t n = 0;
        // Counts network views by template name, so a game's own toy and its copy of another
        // player's toy are counted alike.
        for (NetworkView* v : g.world.findAll<NetworkView>()) {
            const std::string& name = v->gameObject().templateName();
            // The || is evaluated before +=, so each view adds 0 or 1.
            n += name == "Toy_Ball" || name == "Toy_Box";
        }
        return n;
    };

    // A second toy replaces the first, on both screens; each drops in 10 above the character.
    Vec3 at = ui.FirstPlayer->transform().position();
    ui.Getmytoy("Toy_Ball");
    ASSERT_TRUE(ui.Toy);
    EXPECT_NEAR(ui.Toy->transform().position().y, at.y + 10, 0.01f);
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return toysOn(b) == 1; }));
    ui.Getmytoy("Toy_Box");
    // A count of 1 already held with the ball, so the template name of ui.Toy is what tells that
    // the box has taken its place.
    ASSERT_TRUE(runUntil({&a, &b}, [&] {
        return toysOn(a) == 1 && toysOn(b) == 1 && ui.Toy && ui.Toy->templateName() == "Toy_Box";
    }));
    ui.deletetoy();
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return toysOn(a) == 0 && toysOn(b) == 0; }));

    // The emoji choice travels as the player's property and shows on the character.
    ui.EmojiParent();
    // The first child of Emoji is the chooser: EmojiParent opens it and Emoji_Select closes it
    // again.
    EXPECT_TRUE(child(ui.Emoji.get(), 0)->activeSelf());
    ui.Emoji_Select(3);
    EXPECT_FALSE(child(ui.Emoji.get(), 0)->activeSelf());
    EXPECT_TRUE(ui.FirstPlayer->Emoji_Pressed);
    ASSERT_TRUE(runUntil({&a, &b}, [&] {
        // B looks for the property on its remote player. Returning false while it is absent keeps
        // the wait going, and the value must match as a 32-bit integer.
        for (const auto& p : client(b).players())
            if (!p.isLocal && p.properties.count("EmojiID"))
                return p.properties.at("EmojiID") == net::Value(int32_t{3});
        return false;
    }));

    // The slider sets the sounds there were when it opened to one minus its value.
    ui.audio_showandhide();
    ASSERT_TRUE(ui.audioslider->activeSelf());
    // With the slider at 0.25 the volume becomes 1 - 0.25 = 0.75.
    ui.audioslider->getComponent<Slider>()->setValue(0.25f);
    auto sources = a.world.findAll<AudioSource>(true);
    // Without this, an empty list would let the loop below pass without checking a single sound.
    ASSERT_FALSE(sources.empty());
    for (AudioSource* s : sources) EXPECT_FLOAT_EQ(s->volume(), 0.75f);
    // The same call toggles: the first opened the slider, this one closes it.
    ui.audio_showandhide();
    EXPECT_FALSE(ui.audioslider->activeSelf());
}

TEST(RoomInLevel, ASavedCheckpointIsOfferedAfterARestartAndEachAnswerDoesWhatItSays) {
    struct Case {
        const char* save;
        bool offered;
        bool resume;  // the answer, when offered
    };
    // The valid save appears twice, once for each answer. The nan row breaks the rule of three
    // finite numbers, so no question is asked and the player starts normally.
    const Case cases[] = {
        {"3.5|-1.25|0", true, true}, {"3.5|-1.25|0", true, false}, {"3.5|nan|0", false, false}};
    for (const Case& c : cases) {
        Game g("room-save");
        // Save and time are both needed for an offer, and both must be stored before the room
        // starts.
        g.world.prefs().setString("ZonesDeadlySave", c.save);
        g.world.prefs().setString("ZonesDeadlyTime", "0|2|7");
        std::string error;
        LocalRoom room(g.world, "ZonesDeadly", 0);
        ASSERT_TRUE(room.start(error)) << error;
        ASSERT_TRUE(runUntil({&g}, [&] { return room.spawned(); }));
        UIManager& ui = board(g);
        EXPECT_EQ(ui.loadsavepointornot->activeSelf(), c.offered) << c.save;
        if (c.offered) {
            // Ten frames at 1/60 s are about 0.17 s of play, in which a character that did not
            // wait for the answer would have appeared.
            for (int i = 0; i < 10; ++i) g.world.runFrame(1.0 / 60);
            EXPECT_EQ(ui.FirstPlayer.get(), nullptr) << "spawned before the answer";
            c.resume ? ui.Loadsavepoint() : ui.DontLoadsavepoint();
            EXPECT_FALSE(ui.loadsavepointornot->activeSelf());
        }
        // Covers all three rows: after either answer, or with no question at all, a character has
        // to appear.
        ASSERT_TRUE(runUntil({&g}, [&] { return ui.FirstPlayer.get() != nullptr; }));
        Vec3 at = ui.FirstPlayer->transform().position();
        Vec3 start = ui.StartPoint->transform().position();
        Time_Caculate& clock = *Time_Caculate::Instance(g.world);
        if (c.offered && c.resume) {
            // 3.5 is the first number of the save. The half unit of tolerance leaves room for
            // movement between spawning and this reading.
            EXPECT_NEAR(at.x, 3.5f, 0.5f);
            EXPECT_EQ(clock.minute, 2);
            // The stored time "0|2|7" resumes at 2 min 7 s. The clock may have run on since, so
            // the seconds are a lower bound.
            EXPECT_GE(clock.second, 7);
            // Resuming keeps the save, so the same checkpoint can be offered after another
            // restart.
            EXPECT_TRUE(g.world.prefs().hasKey("ZonesDeadlySave"));
        } else {
            EXPECT_NEAR(at.x, start.x, 0.5f);
            EXPECT_EQ(clock.minute, 0);
        }
        // Declining removes both keys together. The nan row is skipped, so this test says nothing
        // about what becomes of an unusable save.
        if (c.offered && !c.resume) {
            EXPECT_FALSE(g.world.prefs().hasKey("ZonesDeadlySave"));
            EXPECT_FALSE(g.world.prefs().hasKey("ZonesDeadlyTime"));
        }
    }
}

}  // namespace
}  // namespace hh::test
