/*
 * Plays the login scene through its own buttons and checks what comes out: the signed-in account,
 * the stored preferences, the properties and name held by the realtime client, and the panels in
 * view. Tests that need a running game call startGame() first, which leaves the scene loaded and
 * two frames run. Effects of a press that need no service are checked straight after it, while
 * answers from the services are waited for with runUntil(). A restart is quitGame() followed by
 * startGame(), which keeps the folder and so the stored data. The version comparison at the end is
 * a static call and needs no World.
 */
#include <fstream>
#include "LoginFixture.h"

#include "platform/store/AnalyticsClient.h"
#include "platform/ui/UiText.h"
#include "services/stack/HttpServices.h"

namespace hh::test {
namespace {

using LoginScene = LoginFixture;

TEST_F(LoginScene, NewPlayerSignsInWithOneClickPicksALookAndANameAndReachesTheLobby) {
    startGame();
    NetworkManager& n = manager();
    EXPECT_TRUE(n.isnewfplayerornot);
    EXPECT_EQ(object("Canvas/Login/Textname/Placeholder")->getComponent<UiText>()->text(), "");
    signInWithOneClick();
    const std::string id = versions().tdsUser->objectId;
    EXPECT_FALSE(shown("Canvas/SignInDialog"));
    // With no name stored, signing in fills the name field with the account's nickname.
    EXPECT_EQ(n.Textname->text(), versions().tdsUser->nickname);

    press("Canvas/login_characters/LookRight");
    press("Canvas/login_characters/LookRight");
    press("Canvas/login_characters/HammerLeft");
    // Two presses to the right from look 0 give 2; the preview and the player property must follow
    // the same index.
    EXPECT_EQ(n.ID, 2);
    EXPECT_EQ(n.Weapon_ID, 7);  // left from hammer 0 wraps to the last
    EXPECT_TRUE(shown("Canvas/login_characters/officecharacter/Sprites_Parent/Preview2"));
    EXPECT_FALSE(shown("Canvas/login_characters/officecharacter/Sprites_Parent/Preview0"));
    ASSERT_TRUE(property("XingxiangID"));
    EXPECT_EQ(property("XingxiangID")->asInt(), 2);
    n.Textname->setText("测试玩家");
    // Typing a name does not set hasname by itself; the preference is checked only after the lobby
    // is reached.
    EXPECT_FALSE(n.hasname);

    press("Canvas/Login/Server1");
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Lobby/SelectionPanel"); }));
    EXPECT_FALSE(shown("Canvas/Login"));
    EXPECT_FALSE(shown("Canvas/login_characters"));
    EXPECT_FALSE(shown("Canvas/Login_Background"));
    EXPECT_TRUE(shown("Canvas/needjiaoxue"));
    // The room server knows the player by the account's id, under the typed name.
    EXPECT_EQ(client().userId(), id);
    EXPECT_EQ(client().nickname(), "测试玩家");
    EXPECT_EQ(world().prefs().getString("Name"), "测试玩家");
    EXPECT_EQ(world().prefs().getInt("Xingxiang"), 2);
}

// One press to the right for look and hammer stores 1 and 1, which cannot be mistaken for the
// defaults of 0. The values are read right after the second startGame(), before any wait for a
// service, so they must come from local storage.
TEST_F(LoginScene, ProfileAndSignInSurviveARestart) {
    startGame();
    signInWithOneClick();
    const std::string id = versions().tdsUser->objectId;
    press("Canvas/login_characters/LookRight");
    press("Canvas/login_characters/HammerRight");
    press("Canvas/Login/lockskin_button");
    press("Canvas/Login/hidejiaoya_button");
    manager().Textname->setText("回头客");
    press("Canvas/Login/Server2");
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Lobby/SelectionPanel"); }));
    quitGame();

    startGame();
    NetworkManager& n = manager();
    EXPECT_FALSE(n.isnewfplayerornot);
    EXPECT_TRUE(n.hasname);
    EXPECT_EQ(n.ID, 1);
    EXPECT_EQ(n.Weapon_ID, 1);
    EXPECT_EQ(n.Textname->text(), "回头客");
    // Each pair of buttons shows the opposite of the stored choice: after the lock button was
    // pressed, the unlock button is in view.
    EXPECT_TRUE(shown("Canvas/Login/unlockskin_button"));
    EXPECT_TRUE(shown("Canvas/Login/showjiaoya_button"));
    EXPECT_EQ(property("HideJiaoYa")->asString(), "yes");
    // The saved session signs the same account in without the dialog.
    ASSERT_TRUE(runUntil([&] { return versions().tdsUser.has_value(); }));
    EXPECT_EQ(versions().tdsUser->objectId, id);
    EXPECT_FALSE(shown("Canvas/SignInDialog"));
    // Checked again after sign-in, because on a first start the nickname goes into this field; a
    // stored name must not be overwritten by it.
    EXPECT_EQ(n.Textname->text(), "回头客");
}

TEST_F(LoginScene, ReturningFromARoomShowsTheLobbyAtOnce) {
    startGame();
    signInWithOneClick();
    press("Canvas/Login/Server1");
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Lobby/SelectionPanel"); }));
    net::RoomCreateOptions options;
    options.maxPlayers = 4;
    client().createRoom("回来的房间", options);
    ASSERT_TRUE(runUntil([&] { return client().inRoom(); }));
    client().leaveRoom();
    // Leaving takes the client out of the room before the test may go on, and the scene must be
    // loaded with a live connection, so both conditions are awaited.
    ASSERT_TRUE(runUntil([&] { return !client().inRoom() && client().isConnected(); }));

    // The scene is loaded again in the same World with the client still connected. Nothing is
    // awaited afterwards: the two frames of loadLogin() must be enough to show the lobby.
    loadLogin();
    EXPECT_TRUE(shown("Canvas/Lobby/SelectionPanel"));
    EXPECT_FALSE(shown("Canvas/Login"));
    EXPECT_TRUE(client().isConnected());
}

TEST_F(LoginScene, StoredChoicesThatMakeNoSenseFallBackToTheDefaults) {
    struct Case {
        const char* what;
        std::function<void(Preferences&)> store;
        int look, hammer;
        const char* feet;
    } cases[] = {
        {"indexes past the previews",
         [](Preferences& p) {
             p.setInt("Xingxiang", 99);
             // The hammers run from 0 to 7, so 8 is the first index past the end.
             p.setInt("Weapon", 8);
         },
         0, 0, "no"},
        {"negative indexes", [](Preferences& p) { p.setInt("Xingxiang", -1); }, 0, 0, "no"},
        {"an index stored as text",
         [](Preferences& p) {
             // A number stored as text is not converted, so the look is 0 and not 3; the other
             // choice is matched by case, so "YES" counts as "no".
             p.setString("Xingxiang", "3");
             p.setString("HideJiaoYa", "YES");
         },
         0, 0, "no"},
        {"good values",
         [](Preferences& p) {
             p.setInt("Xingxiang", 7);
             p.setInt("Weapon", 3);
             p.setString("HideJiaoYa", "yes");
         },
         7, 3, "yes"},
    };
    startGame();
    for (const Case& c : cases) {
        // Cleared for each case, since all cases share one World: the 8 stored by the first case
        // would otherwise still be there in the second.
        world().prefs().deleteAll();
        world().prefs().setString("Name", "老玩家");
        c.store(world().prefs());
        loadLogin();
        EXPECT_EQ(manager().ID, c.look) << c.what;
        EXPECT_EQ(manager().Weapon_ID, c.hammer) << c.what;
        EXPECT_EQ(property("XingxiangID")->asInt(), c.look) << c.what;
        EXPECT_EQ(property("HideJiaoYa")->asString(), c.feet) << c.what;
    }
}

TEST_F(LoginScene, BannedAccountSeesTheBlacklistPanel) {
    startGame();
    signInWithOneClick();
    const std::string id = versions().tdsUser->objectId;
    EXPECT_FALSE(shown("Canvas/BlackList"));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // list is fetched. The id stands on the second line without a line break after it, so a match
    // must work past the first entry and on an unfinished last line.
    std::ofstream(folder_ / "data" / "embedded-services" / "update-files" / "blacklist.txt")
        << "someone-else\n"
        << id;
    manager().DonlowdBlackList();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/BlackList"); }));
    // The room server refuses the account too.
    world().find("Canvas/BlackList")->setActive(false);
    press("Canvas/Login/Server1");
    // The panel was hidden by hand before the press, so its return here comes from the refused
    // connection and not from the earlier download.
    ASSERT_TRUE(runUntil([&] { return manager().link() == NetworkManager::Link::Banned; }));
    EXPECT_TRUE(shown("Canvas/BlackList"));
    EXPECT_FALSE(shown("Canvas/Lobby/SelectionPanel"));
}

TEST_F(LoginScene, SigningOutChecksTheVersionAgainAndSignsInAnew) {
    startGame();
    signInWithOneClick();
    const std::string id = versions().tdsUser->objectId;
    // Counted before the press, so that checks made during the first start do not matter; signing
    // out must add exactly one.
    const size_t checks = countLines("版本检测完成!");
    press("Canvas/AccountBar/SignOut");
    EXPECT_FALSE(versions().tdsUser.has_value());
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/SignInDialog"); }));
    EXPECT_EQ(countLines("版本检测完成!"), checks + 1);
    // This device's key stays, so "this device" is the same account again.
    press("Canvas/SignInDialog/Frame/DeviceButton");
    ASSERT_TRUE(runUntil([&] { return versions().tdsUser.has_value(); }));
    EXPECT_EQ(versions().tdsUser->objectId, id);
}

TEST_F(LoginScene, FirstStartSendsNewWanjiaOnceAndAReturningStartDoesNot) {
    startGame();
    signInWithOneClick();
    manager().Textname->setText("新来的");
    press("Canvas/Login/Server1");
    // Reads services_ at each call, so after the restart it asks the new services. It must not be
    // called between quitGame() and startGame(), when services_ is null.
    auto stored = [&] {
        return services_->httpServices()->analyticsStore()->count("NewWanjia").value;
    };
    ASSERT_TRUE(runUntil([&] { return stored() == 1; }));
    quitGame();
    startGame();
    ASSERT_TRUE(runUntil([&] { return versions().tdsUser.has_value(); }));
    // A few more frames after sign-in leave room for a repeated event to be sent before the count
    // is read. The 1 is the count kept from the first start.
    world().runFrames(5, 1.0 / 60);
    EXPECT_EQ(stored(), 1);
}

TEST_F(LoginScene, VersionComparisonBothWays) {
    using V = UpdateVersionManager::VersionCheck;
    // The result tells equal from different, not older from newer: "0.9" and "1.0.1" both differ.
    // Parts compare as numbers, so "01" equals 1, but a missing part is not a zero, so "1.0"
    // differs from "1.0.0". Two to four parts are accepted, each up to 2147483647; space around
    // the text is ignored, space inside it is not.
    struct Case {
        const char* published;
        V expected;
    } cases[] = {
        {"1.0.0", V::Current},
        {"  1.0.0\r\n", V::Current},
        {"1.0.1", V::Differs},
        {"0.9", V::Differs},
        {"1.0", V::Differs},
        {"1.0.0.0", V::Differs},
        {"01.0.0", V::Current},
        {"1.0.2147483647", V::Differs},
        {"1.0.2147483648", V::NotAVersion},
        {"1.0.99999999999", V::NotAVersion},
        {"1", V::NotAVersion},
        {"1.2.3.4.5", V::NotAVersion},
        {"1..0", V::NotAVersion},
        {"1.0 .0", V::NotAVersion},
        {"-1.0", V::NotAVersion},
        {"<html>", V::NotAVersion},
        {"", V::NotAVersion},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateVersionManager::compare(c.published, "1.0.0"), c.expected) << c.published;
}

}  // namespace
}  // namespace hh::test
