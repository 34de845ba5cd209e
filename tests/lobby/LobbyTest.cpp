#include "LobbyFixture.h"
#include "lobby/FriendListView.h"
#include "lobby/RoomListEntry.h"
#include "platform/store/StoreClient.h"

namespace hh::test {
namespace {

class Lobby : public LobbyFixture {
  protected:
    // Makes two signed-in games friends through the accounts service.
    void befriend(Game& a, Game& b) {
        bool sent = false, accepted = false;
        a.w().service<StoreClient>().sendFriendRequest(
            b.client().userId(),
            [&](std::optional<bool> ok, const StoreError&) { sent = ok.value_or(false); });
        ASSERT_TRUE(runUntil([&] { return sent; }));
        std::optional<std::vector<StoreFriendRequest>> pending;
        b.w().service<StoreClient>().pendingRequests(0, 10, [&](auto list, const StoreError&) {
            pending = list ? list : std::vector<StoreFriendRequest>{};
        });
        ASSERT_TRUE(runUntil([&] { return pending.has_value(); }));
        ASSERT_EQ(pending->size(), 1u);
        b.w().service<StoreClient>().acceptRequest(
            pending->front().id,
            [&](std::optional<bool> ok, const StoreError&) { accepted = ok.value_or(false); });
        ASSERT_TRUE(runUntil([&] { return accepted; }));
    }
    static FriendListCell* cellOf(Game& g, const std::string& userId) {
        FriendListView* v = g.w().findFirst<FriendListView>(true);
        return v ? v->cell(userId) : nullptr;
    }
    // Types a wrong code into a code dialog (its frame's path) and then the right one, which
    // brings the player into `scene`. The server makes a guesser wait a moment after a wrong
    // code, so the right one is typed again until that has passed.
    void wrongCodeThenRight(Game& g, const std::string& frame, const std::string& code,
                            const std::string& scene) {
        g.type(frame + "/pwd_ui", code == "7240" ? "0427" : "7240");
        g.press(frame + "/Button0");
        ASSERT_TRUE(runUntil([&] { return g.shown(frame + "/wrongpwd_UI"); }));
        EXPECT_EQ(g.text(frame + "/pwd_ui/Text"), "");
        EXPECT_TRUE(g.object(frame)->activeInHierarchy());
        EXPECT_FALSE(g.client().inRoom());
        ASSERT_TRUE(runUntil([&] {
            if (g.client().inRoom()) return g.scene() == scene;
            if (!g.client().roomRequestPending()) {
                g.object(frame + "/wrongpwd_UI")->setActive(false);
                g.type(frame + "/pwd_ui", code);
                g.press(frame + "/Button0");
            }
            return false;
        }));
    }
    // Loads `g`'s friends list and waits until it offers to join `pal`'s room.
    FriendListCell* friendInRoom(Game& g, Game& pal) {
        g.manager().LoadFriendlist();
        FriendListCell* cell = nullptr;
        EXPECT_TRUE(runUntil([&] {
            cell = cellOf(g, pal.client().userId());
            return cell && cell->JoinButton->activeSelf();
        }));
        return cell;
    }
};

// A coded room of four on the first level.
net::RoomCreateOptions codedPlayground(std::vector<std::string> lobbyKeys) {
    net::RoomCreateOptions o;
    o.maxPlayers = 4;
    o.properties = {{"地图", net::Value(std::string("Playground"))},
                    {"口令", net::Value(std::string("0427"))}};
    o.lobbyKeys = std::move(lobbyKeys);
    return o;
}

const std::string kLobby = "Canvas/Lobby";
const std::string kCreate = kLobby + "/CreateRoomPanel";
const std::string kList = kLobby + "/RoomListPanel";
const std::string kCode = kLobby + "/enterpwd_UI/Frame";
// The second map of the create panel's list, and the last one (never drawn at random).
const std::string kSecondMap = "新“动”培训大会二";
const std::string kLastMap = "森林防火大会";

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
    EXPECT_EQ(host.text(kCreate + "/Map_Selected_name"), kSecondMap);
    host.press(kCreate + "/Players/Choice0");
    host.press(kCreate + "/Kinds/Choice1");
    host.press(kCreate + "/Items/Choice1");
    host.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return host.scene() == kSecondMap; }));
    const std::string code = property(host.client(), "口令");
    ASSERT_EQ(code.size(), 4u);
    EXPECT_EQ(property(host.client(), "密码"), "密码房间");
    EXPECT_EQ(host.client().maxPlayers(), 2);
    EXPECT_FALSE(host.client().roomProperties().at("道具").asBool());

    guest.received.clear();
    guest.press(kLobby + "/SelectionPanel/RoomList");
    ASSERT_TRUE(runUntil([&] { return rowOf(guest.lobby(), "森林小屋"); }));
    RoomListEntry& row = *rowOf(guest.lobby(), "森林小屋");
    EXPECT_EQ(row.MapNameText->text(), kSecondMap);
    EXPECT_EQ(row.PwdRoom->text(), "密码房间");
    EXPECT_EQ(row.RoomPlayersText->text(), "1 / 2");
    EXPECT_TRUE(row.needsCode());
    // Neither the code nor its key reached the lobby.
    EXPECT_EQ(guest.received.find(code), std::string::npos);
    EXPECT_EQ(guest.received.find("口令"), std::string::npos);

    row.join();
    ASSERT_TRUE(guest.shown(kLobby + "/enterpwd_UI"));
    EXPECT_EQ(guest.text(kCode + "/wanttoenterpwdroom"), "森林小屋");
    wrongCodeThenRight(guest, kCode, code, kSecondMap);
    EXPECT_EQ(guest.client().roomName(), "森林小屋");
    EXPECT_EQ(host.client().players().size(), 2u);

    guest.client().leaveRoom();
    ASSERT_TRUE(runUntil([&] { return guest.shown(kLobby + "/SelectionPanel"); }));
    EXPECT_EQ(guest.scene(), "Login");
    host.client().leaveRoom();
    ASSERT_TRUE(runUntil([&] { return host.shown(kLobby + "/SelectionPanel"); }));
    EXPECT_TRUE(host.client().isConnected());
}

// A join that cannot end in the level brings the player back to the selection panel rather
// than leaving it waiting: a listed room that closed before the row was pressed, and a room
// whose master moved it to a scene this game does not have.
TEST_F(Lobby, JoinsThatCannotEndInALevelComeBackToTheLobby) {
    Game& host = startGame();
    Game& guest = startGame();
    enterLobby(host);
    enterLobby(guest);
    host.press(kLobby + "/SelectionPanel/CreateRoom");
    host.type(kCreate + "/RoomNameInputField", "一会儿就走");
    host.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return host.client().inRoom(); }));
    guest.press(kLobby + "/SelectionPanel/RoomList");
    ASSERT_TRUE(runUntil([&] { return rowOf(guest.lobby(), "一会儿就走"); }));
    // The row is pressed before the lobby's next update takes it away.
    RoomListEntry& row = *rowOf(guest.lobby(), "一会儿就走");
    host.client().leaveRoom();
    ASSERT_TRUE(runUntil([&] { return host.shown(kLobby + "/SelectionPanel"); }));
    row.join();
    ASSERT_TRUE(runUntil([&] {
        return !guest.client().roomRequestPending() && guest.shown(kLobby + "/SelectionPanel");
    }));
    EXPECT_FALSE(guest.client().inRoom());

    host.press(kLobby + "/SelectionPanel/CreateRoom");
    host.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return host.client().inRoom() && host.scene() != "Login"; }));
    guest.client().joinRoom(host.client().roomName());
    ASSERT_TRUE(runUntil([&] { return guest.scene() == host.scene(); }));
    ASSERT_TRUE(host.client().isMasterClient());
    host.client().loadLevel("没有这一关");  // not a scene of this build
    for (Game* g : {&host, &guest}) {
        ASSERT_TRUE(runUntil([&] {
            return !g->client().inRoom() && g->shown(kLobby + "/SelectionPanel");
        })) << g->w().name();
        EXPECT_EQ(g->scene(), "Login");
    }
}

// Join random never enters a coded, invisible or full room; with none left it makes a public
// room of twenty under the player's name.
TEST_F(Lobby, RandomJoinSkipsCodedInvisibleAndFullRooms) {
    struct Kind {
        const char* room;
        const char* code;
        bool visible;
        uint8_t limit;
    };
    const Kind kinds[] = {{"有密码", "0815", true, 8},
                          {"看不见", "没有密码", false, 8},
                          {"满员", "没有密码", true, 1}};
    std::vector<Game*> owners;
    for (const Kind& k : kinds) {
        Game& g = startGame();
        enterLobby(g);
        net::RoomCreateOptions o;
        o.maxPlayers = k.limit;
        o.visible = k.visible;
        o.properties = {{"地图", net::Value(std::string("Playground"))},
                        {"口令", net::Value(std::string(k.code))}};
        o.lobbyKeys = {"地图", "口令"};
        g.client().createRoom(k.room, o);
        ASSERT_TRUE(runUntil([&] { return g.client().inRoom(); })) << k.room;
    }
    Game& seeker = startGame();
    enterLobby(seeker);
    seeker.press(kLobby + "/SelectionPanel/JoinRandom");
    ASSERT_TRUE(runUntil([&] { return seeker.client().inRoom(); }));
    EXPECT_EQ(seeker.client().roomName(), seeker.client().nickname() + "的房间");
    EXPECT_EQ(seeker.client().maxPlayers(), 20);
    EXPECT_EQ(property(seeker.client(), "口令"), "没有密码");
    const std::string map = property(seeker.client(), "地图");
    EXPECT_NE(map, kLastMap);  // the last map is never drawn
    ASSERT_TRUE(runUntil([&] { return seeker.scene() == map; }));

    // Now a public room exists, and the next seeker lands in it.
    Game& second = startGame();
    enterLobby(second);
    second.press(kLobby + "/SelectionPanel/JoinRandom");
    ASSERT_TRUE(runUntil([&] { return second.client().inRoom() && second.scene() == map; }));
    EXPECT_EQ(second.client().roomName(), seeker.client().roomName());
}

// The room list with its filters, a page at a time, and the duplicate-name notice.
TEST_F(Lobby, FiltersPagesAndDuplicateNames) {
    Game& g = startGame();
    enterLobby(g);
    LobbyMainPanel& l = g.lobby();
    auto room = [](const char* name, const char* map, const char* kind, int count, int limit) {
        net::RoomListEntry e;
        e.name = name;
        e.playerCount = count;
        e.maxPlayers = limit;
        e.properties = {{"地图", net::Value(std::string(map))},
                        {"密码", net::Value(std::string(kind))}};
        return e;
    };
    g.press(kLobby + "/SelectionPanel/RoomList");
    std::vector<net::RoomListEntry> rooms = {room("a", kSecondMap.c_str(), "公共房间", 1, 8),
                                             room("b", kSecondMap.c_str(), "密码房间", 2, 8),
                                             room("c", "Playground", "公共房间", 8, 8)};
    for (int i = 0; i < 20; ++i)
        rooms.push_back(
            room(("z" + std::to_string(100 + i)).c_str(), "ObjectsLab", "公共房间", 1, 4));
    l.onRoomListUpdate(rooms);
    struct Case {
        const char* what;
        std::function<void()> set;
        size_t listed;
    };
    const Case cases[] = {
        {"full rooms hidden", [] {}, 22},
        {"full rooms shown", [&] { l.ShowFullroomornot(false); }, 23},
        {"one map", [&] { g.press(kList + "/MapFilter/Choice2"); }, 2},
        {"coded rooms of that map", [&] { g.press(kList + "/KindFilter/Choice2"); }, 1},
        {"public rooms of every map",
         [&] {
             g.press(kList + "/MapFilter/Choice0");
             g.press(kList + "/KindFilter/Choice1");
         },
         22},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(l.filteredRooms().size(), c.listed) << c.what;
        EXPECT_EQ(l.roomListEntries.size(), std::min<size_t>(c.listed, 6)) << c.what;
    }
    g.press(kList + "/NextPage");
    g.press(kList + "/NextPage");
    EXPECT_EQ(l.page(), 2);
    EXPECT_EQ(g.text(kList + "/PageLabel"), "3 / 4");
    // A closed room leaves the list at the next update.
    net::RoomListEntry closed = rooms[0];
    closed.open = false;
    l.onRoomListUpdate({closed});
    EXPECT_EQ(l.cachedRoomList.count("a"), 0u);

    g.press(kLobby + "/SelectionPanel/CreateRoom");
    g.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return g.client().inRoom(); }));
    Game& twin = startGame();
    enterLobby(twin);
    twin.press(kLobby + "/SelectionPanel/CreateRoom");
    twin.type(kCreate + "/RoomNameInputField", g.client().roomName());
    twin.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return twin.shown(kLobby + "/notice"); }));
    EXPECT_FALSE(twin.client().inRoom());
    runFrames(100);  // the notice goes after 1.5 s of game time
    EXPECT_FALSE(twin.shown(kLobby + "/notice"));
}

// The friends list shows a friend's online state and room; a stranger asking the room server
// learns nothing, and only a friend enters a coded room without its code.
TEST_F(Lobby, FriendsSeeEachOthersRoomAndStrangersDoNot) {
    Game& host = startGame();
    Game& pal = startGame();
    Game& stranger = startGame();
    for (Game* g : {&host, &pal, &stranger}) enterLobby(*g);
    befriend(pal, host);
    host.client().createRoom("好友之家", codedPlayground({"地图", "口令"}));
    ASSERT_TRUE(runUntil([&] { return host.client().inRoom(); }));

    FriendListCell* found = friendInRoom(pal, host);
    ASSERT_TRUE(found);
    FriendListCell& cell = *found;
    EXPECT_EQ(cell.NameText->text(), host.client().nickname());
    EXPECT_TRUE(cell.OnlineFlag->activeSelf());
    EXPECT_EQ(cell.RoomName->text(), "好友之家");

    std::vector<net::FriendInfo> seen;
    struct Catch : net::RealtimeListener {
        std::vector<net::FriendInfo>* into;
        void onFriendList(const std::vector<net::FriendInfo>& f) override { *into = f; }
    } catcher;
    catcher.into = &seen;
    stranger.client().addListener(&catcher);
    stranger.client().findFriends({host.client().userId()});
    ASSERT_TRUE(runUntil([&] { return !seen.empty(); }));
    stranger.client().removeListener(&catcher);
    EXPECT_FALSE(seen[0].online);
    EXPECT_EQ(seen[0].room, "");

    // The stranger without the code is refused; the friend is let in from the list.
    stranger.client().joinRoom("好友之家");
    ASSERT_TRUE(runUntil([&] {
        return stranger.shown(kLobby + "/SelectionPanel") &&
               !stranger.client().roomRequestPending();
    }));
    EXPECT_FALSE(stranger.client().inRoom());
    cell.JoinFriendRoom();
    ASSERT_TRUE(runUntil([&] { return pal.client().inRoom() && pal.scene() == "Playground"; }));
}

// A friend's coded room that asks for its code all the same (the friend left it a moment
// before the join) opens the friends list's own code dialog, and the server checks the code.
TEST_F(Lobby, FriendsCodedRoomAsksForItsCodeOnceTheFriendHasLeft) {
    Game& host = startGame();
    Game& pal = startGame();
    Game& stranger = startGame();
    for (Game* g : {&host, &pal, &stranger}) enterLobby(*g);
    befriend(pal, host);
    stranger.client().createRoom("陌生人之家", codedPlayground({"地图"}));
    ASSERT_TRUE(runUntil([&] { return stranger.scene() == "Playground"; }));
    host.client().joinRoom("陌生人之家", "0427");
    ASSERT_TRUE(runUntil([&] { return host.client().inRoom(); }));
    ASSERT_TRUE(friendInRoom(pal, host));
    host.client().leaveRoom();
    ASSERT_TRUE(runUntil([&] { return host.shown(kLobby + "/SelectionPanel"); }));

    const std::string dialog = kLobby + "/FriendCodeDialog";
    cellOf(pal, host.client().userId())->JoinFriendRoom();
    ASSERT_TRUE(runUntil([&] { return pal.shown(dialog); }));
    EXPECT_EQ(pal.text(dialog + "/Frame/wanttoenterpwdroom"), "陌生人之家");
    EXPECT_FALSE(pal.client().inRoom());
    wrongCodeThenRight(pal, dialog + "/Frame", "0427", "Playground");
    EXPECT_EQ(pal.client().roomName(), "陌生人之家");
}

// A friend's room that closed before the join sends the player back to the selection panel,
// and the next room the player makes still loads its own level.
TEST_F(Lobby, FailedFriendJoinLeavesTheNextRoomLoadingItsLevel) {
    Game& host = startGame();
    Game& pal = startGame();
    for (Game* g : {&host, &pal}) enterLobby(*g);
    befriend(pal, host);
    host.press(kLobby + "/SelectionPanel/CreateRoom");
    host.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return host.client().inRoom(); }));
    ASSERT_TRUE(friendInRoom(pal, host));
    host.client().leaveRoom();  // the room closes with its only player
    ASSERT_TRUE(runUntil([&] { return host.shown(kLobby + "/SelectionPanel"); }));

    cellOf(pal, host.client().userId())->JoinFriendRoom();
    ASSERT_TRUE(runUntil([&] {
        return !pal.client().roomRequestPending() && !pal.client().inRoom() &&
               pal.shown(kLobby + "/SelectionPanel");
    }));
    EXPECT_FALSE(pal.shown(kLobby + "/FriendCodeDialog"));
    pal.press(kLobby + "/SelectionPanel/CreateRoom");
    const std::string map = pal.text(kCreate + "/Map_Selected_name");
    pal.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return pal.client().inRoom() && pal.scene() == map; }));
}

// The tutorial room is never listed and holds two players.
TEST_F(Lobby, TutorialRoomIsUnlistedAndHoldsTwo) {
    Game& a = startGame();
    Game& b = startGame();
    Game& c = startGame();
    for (Game* g : {&a, &b, &c}) enterLobby(*g);
    c.press(kLobby + "/SelectionPanel/RoomList");
    ASSERT_TRUE(runUntil([&] { return c.client().inLobby(); }));
    // The lobby goes with the login scene once the level loads.
    const std::string map = a.lobby().tutorialScene();
    a.press(kLobby + "/SelectionPanel/Tutorial");
    ASSERT_TRUE(runUntil([&] { return a.client().inRoom() && a.scene() == map; }));
    EXPECT_EQ(a.client().maxPlayers(), 2);
    // Only the map: the level adds keys of its own objects once it runs.
    EXPECT_EQ(property(a.client(), "地图"), map);
    for (const char* key : {"密码", "口令", "黑名单", "道具"})
        EXPECT_EQ(a.client().roomProperties().count(key), 0u) << key;
    const std::string room = a.client().roomName();
    b.client().joinRoom(room);
    ASSERT_TRUE(runUntil([&] { return b.client().inRoom(); }));
    // A full list comes with a fresh lobby join: the tutorial is not in it.
    c.press(kList + "/Refresh");
    runFrames(20);
    EXPECT_EQ(c.lobby().cachedRoomList.count(room), 0u);
    c.client().leaveLobby();
    c.client().joinRoom(room);
    ASSERT_TRUE(runUntil(
        [&] { return !c.client().roomRequestPending() && c.shown(kLobby + "/SelectionPanel"); }));
    EXPECT_FALSE(c.client().inRoom());
}

TEST(RoomCode, FourDigitsLeadingZerosKept) {
    Random random(3);
    int leadingZero = 0;
    for (int i = 0; i < 300; ++i) {
        std::string code = LobbyMainPanel::drawRoomCode(random);
        ASSERT_EQ(code.size(), 4u) << code;
        for (char ch : code) ASSERT_TRUE(ch >= '0' && ch <= '9') << code;
        leadingZero += code[0] == '0';
    }
    EXPECT_GT(leadingZero, 0);
}

}  // namespace
}  // namespace hh::test
