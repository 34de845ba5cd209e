#include "LobbyFixture.h"
#include "lobby/RoomListEntry.h"

namespace hh::test {
namespace {

using Lobby = LobbyFixture;

const std::string kLobby = "Canvas/Lobby";
const std::string kCreate = kLobby + "/CreateRoomPanel";
const std::string kList = kLobby + "/RoomListPanel";
const std::string kCode = kLobby + "/enterpwd_UI/Frame";

RoomListEntry* rowOf(LobbyMainPanel& lobby, const std::string& room) {
    auto it = lobby.roomListEntries.find(room);
    GameObject* o = it == lobby.roomListEntries.end() ? nullptr : it->second.get();
    return o && o->activeInHierarchy() ? o->getComponent<RoomListEntry>() : nullptr;
}

std::string property(net::RealtimeClient& c, const char* key) {
    auto it = c.roomProperties().find(key);
    return it == c.roomProperties().end() || !it->second.string() ? "" : *it->second.string();
}

// Two games on one machine: one creates a coded room on a map, the other finds it in the
// list, is refused with a wrong code and admitted with the right one; both play the level,
// leave, and see the lobby again. The code never travels to the lobby.
TEST_F(Lobby, CodedRoomFromCreateToListToLevelAndBack) {
    Game& host = startGame();
    Game& guest = startGame();
    enterLobby(host);
    enterLobby(guest);

    host.press(kLobby + "/SelectionPanel/CreateRoom");
    ASSERT_TRUE(host.shown(kCreate));
    EXPECT_EQ(host.text(kCreate + "/RoomNameInputField/Text"), host.client().nickname() + "的房间");
    host.type(kCreate + "/RoomNameInputField", "森林小屋");
    host.press(kCreate + "/ALLmaps/Choice1");
    EXPECT_EQ(host.text(kCreate + "/Map_Selected_name"), "HookLab");
    host.press(kCreate + "/Players/Choice0");
    host.press(kCreate + "/Kinds/Choice1");
    host.press(kCreate + "/Items/Choice1");
    host.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return host.scene() == "HookLab"; }));
    const std::string code = property(host.client(), "口令");
    ASSERT_EQ(code.size(), 4u);
    EXPECT_EQ(property(host.client(), "密码"), "密码房间");
    EXPECT_EQ(host.client().maxPlayers(), 2);
    EXPECT_FALSE(host.client().roomProperties().at("道具").asBool());

    guest.received.clear();
    guest.press(kLobby + "/SelectionPanel/RoomList");
    ASSERT_TRUE(runUntil([&] { return rowOf(guest.lobby(), "森林小屋"); }));
    RoomListEntry& row = *rowOf(guest.lobby(), "森林小屋");
    EXPECT_EQ(row.MapNameText->text(), "HookLab");
    EXPECT_EQ(row.PwdRoom->text(), "密码房间");
    EXPECT_EQ(row.RoomPlayersText->text(), "1 / 2");
    EXPECT_TRUE(row.needsCode());
    // Neither the code nor its key reached the lobby.
    EXPECT_EQ(guest.received.find(code), std::string::npos);
    EXPECT_EQ(guest.received.find("口令"), std::string::npos);

    row.join();
    ASSERT_TRUE(guest.shown(kLobby + "/enterpwd_UI"));
    EXPECT_EQ(guest.text(kCode + "/wanttoenterpwdroom"), "森林小屋");
    for (const std::string& wrong :
         {std::string(), std::string(code.rbegin(), code.rend()) + "9"}) {
        guest.type(kCode + "/pwd_ui", wrong);
        guest.press(kCode + "/Button0");
        ASSERT_TRUE(runUntil([&] { return guest.shown(kCode + "/wrongpwd_UI"); })) << wrong;
        EXPECT_EQ(guest.text(kCode + "/pwd_ui/Text"), "");
        EXPECT_TRUE(guest.shown(kLobby + "/enterpwd_UI"));
        EXPECT_FALSE(guest.client().inRoom());
        guest.object(kCode + "/wrongpwd_UI")->setActive(false);
    }
    guest.type(kCode + "/pwd_ui", code);
    guest.press(kCode + "/Button0");
    ASSERT_TRUE(runUntil([&] { return guest.scene() == "HookLab" && guest.client().inRoom(); }));
    EXPECT_EQ(guest.client().roomName(), "森林小屋");
    EXPECT_EQ(host.client().players().size(), 2u);

    guest.client().leaveRoom();
    ASSERT_TRUE(runUntil([&] { return guest.shown(kLobby + "/SelectionPanel"); }));
    EXPECT_EQ(guest.scene(), "Login");
    host.client().leaveRoom();
    ASSERT_TRUE(runUntil([&] { return host.shown(kLobby + "/SelectionPanel"); }));
    EXPECT_TRUE(host.client().isConnected());
}

}  // namespace
}  // namespace hh::test
