// Every state of the login scene drawn offscreen at 1920 x 1080 into login-<state>.png in the
// test's working folder, for review; each state must look different from the one before.
#include <fstream>

#include "LoginFixture.h"
#include "lobby/LobbyMainPanel.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/ui/UiDrawList.h"

namespace hh::test {
namespace {

class LoginScreenshots : public LoginFixture {
  protected:
    Image shoot(const std::string& state) {
        world().service<Screen>().setSize(1920, 1080);
        world().runFrame(1.0 / 60);
        DrawList list;
        list.screen = world().service<Screen>().size();
        appendWorldDrawList(world(), list);
        appendUiDrawList(world(), list);
        std::string error;
        auto target = OffscreenTarget::create(1920, 1080, findCjkFont(), world().log(), &error);
        EXPECT_NE(target, nullptr) << error;
        if (!target) return {};
        target->draw(list);
        EXPECT_TRUE(target->savePng("login-" + state + ".png", &error)) << error;
        return target->readImage();
    }
    void startWithArt() {
        startGame();
        world().service<RenderAssets>().loadFolder(HH_GENERATED_ART_DIR);
    }
    static bool differ(const Image& a, const Image& b) {
        return a.byteSize() != b.byteSize() ||
               !std::equal(a.data(), a.data() + a.byteSize(), b.data());
    }
};

TEST_F(LoginScreenshots, EveryStateOfTheScene) {
    startWithArt();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/SignInDialog"); }));
    Image announce = shoot("announcement");
    press("Canvas/gonggao/Frame/Button0");
    Image signIn = shoot("sign-in");
    EXPECT_TRUE(differ(announce, signIn));
    press("Canvas/SignInDialog/Frame/DeviceButton");
    ASSERT_TRUE(runUntil([&] { return versions().tdsUser.has_value(); }));
    for (int i = 0; i < 3; ++i) press("Canvas/login_characters/LookRight");
    for (int i = 0; i < 5; ++i) press("Canvas/login_characters/HammerRight");
    manager().Textname->setText("森林小熊猫");
    Image profile = shoot("profile");
    EXPECT_TRUE(differ(signIn, profile));
    press("Canvas/Login/Server1");
    Image connecting = shoot("connecting");
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/Lobby/SelectionPanel"); }));
    Image lobby = shoot("lobby");
    EXPECT_TRUE(differ(connecting, lobby));

    // The lobby's panels: create (a coded room), the room list with a map filter over three
    // listed rooms, the code dialog, the search of a random join.
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/needjiaoxue"); }));  // the newcomer hint
    world().find("Canvas/needjiaoxue")->setActive(false);
    press("Canvas/Lobby/SelectionPanel/CreateRoom");
    press("Canvas/Lobby/CreateRoomPanel/Kinds/Choice1");
    Image create = shoot("lobby-create");
    EXPECT_TRUE(differ(lobby, create));
    // The list is filled here rather than by the server: drawing a picture takes long enough
    // on a busy machine for the room server to give the connection up between two frames.
    LobbyMainPanel& l = *world().findFirst<LobbyMainPanel>(true);
    l.SetActivePanel("RoomListPanel");
    std::vector<net::RoomListEntry> rooms(3);
    const char* names[] = {"森林小屋", "周末一起玩", "高手进"};
    for (int i = 0; i < 3; ++i) {
        rooms[i].name = names[i];
        rooms[i].playerCount = 1 + i;
        rooms[i].maxPlayers = 4;
        rooms[i].needsCode = i == 2;
        rooms[i].properties = {{"地图", net::Value(std::string(i == 1 ? "Playground" : "HookLab"))},
                               {"密码", net::Value(std::string(i == 2 ? "密码房间" : "公共房间"))}};
    }
    l.onRoomListUpdate(rooms);
    press("Canvas/Lobby/RoomListPanel/MapFilter/Choice2");
    Image list = shoot("lobby-room-list");
    EXPECT_TRUE(differ(create, list));
    l.joinListedRoom("高手进", true);
    Image code = shoot("lobby-code");
    EXPECT_TRUE(differ(list, code));
    world().find("Canvas/Lobby/enterpwd_UI")->setActive(false);
    l.SetActivePanel("JoinRandomRoomPanel");
    Image random = shoot("lobby-join-random");
    EXPECT_TRUE(differ(list, random));
    l.SetActivePanel("SelectionPanel");

    // A published version the app does not have, and then a ban.
    const auto files = folder_ / "data" / "embedded-services" / "update-files";
    quitGame();
    startWithArt();
    ASSERT_TRUE(runUntil([&] { return versions().tdsUser.has_value(); }));
    const std::string id = versions().tdsUser->objectId;
    std::ofstream(files / "version.txt", std::ios::trunc) << "9.9.9";
    versions().CheckVersion();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/NewVersion_UI"); }));
    Image update = shoot("update");
    world().find("Canvas/NewVersion_UI")->setActive(false);
    std::ofstream(files / "blacklist.txt", std::ios::trunc) << id;
    manager().DonlowdBlackList();
    ASSERT_TRUE(runUntil([&] { return shown("Canvas/BlackList"); }));
    Image banned = shoot("banned");
    EXPECT_TRUE(differ(update, banned));
}

}  // namespace
}  // namespace hh::test
