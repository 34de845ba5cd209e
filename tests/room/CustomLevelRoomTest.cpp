// Games of one machine in a room that plays a level made in the editor, over the real service
// (embedded on loopback): the host offers its saved level in the create panel, the others find
// the room in the list, a late joiner comes after the host has gone, and a forged or broken room
// sends its joiner back to the lobby. Nobody's own level files change.
#include <cmath>
#include <fstream>
#include <sstream>

#include "CustomLevelSample.h"
#include "LobbyFixture.h"
#include "character/model/PlayerController.h"
#include "lobby/RoomListEntry.h"
#include "platform/net/protocol/Clock.h"
#include "platform/physics/BoxCollider2D.h"
#include "room/board/UIManager.h"
#include "room/customlevel/CustomLevel.h"
#include "room/customlevel/LevelLook.h"

namespace hh::test {
namespace {

const std::string kLobby = "Canvas/Lobby";
const std::string kCreate = kLobby + "/CreateRoomPanel";

RoomListEntry* rowOf(LobbyMainPanel& lobby, const std::string& room) {
    auto it = lobby.roomListEntries.find(room);
    GameObject* o = it == lobby.roomListEntries.end() ? nullptr : it->second.get();
    return o && o->activeInHierarchy() ? o->getComponent<RoomListEntry>() : nullptr;
}

// The editor's level files under `folder` (its own, kept ones and damaged copies), with their
// bytes: what a room must never write.
std::map<std::string, std::string> filesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().filename().string().rfind("MapInfoData", 0) != 0)
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        out[std::filesystem::relative(it->path(), folder).string()] = bytes.str();
    }
    return out;
}

class CustomLevelRooms : public LobbyFixture {
  protected:
    Game& startEditorGame() {
        Game& g = startGame();
        std::string why;
        EXPECT_TRUE(editor::installEditorContent(g.w(), HH_CONTENT_DIR, &why)) << why;
        return g;
    }
    static CustomLevel* custom(Game& g) { return g.w().findFirst<CustomLevel>(true); }
    // The local player's main body, once it stands in the level.
    static PlayerController* mine(Game& g) {
        UIManager* ui = UIManager::Instance(g.w());
        for (size_t i = 0; ui && i < ui->AllPlayers.size(); ++i)
            if (PlayerController* pc = ui->AllPlayers[i].get();
                pc && pc->IsBenti && pc->activated() && pc->My_UserID == g.client().userId())
                return pc;
        return nullptr;
    }
    static bool playing(Game& g) {
        return g.scene() == customlevel::kScene && custom(g) && custom(g)->playLevel() && mine(g);
    }
    // What was built to play with, as text: every collider under the play level, in order.
    static std::vector<std::string> colliders(Game& g) {
        std::vector<std::string> out;
        GameObject* root = custom(g) ? custom(g)->playLevel() : nullptr;
        if (!root) return out;
        for (BoxCollider2D* box : root->getComponentsInChildren<BoxCollider2D>(true)) {
            const GameObject& o = box->gameObject();
            if (o.layer() == 20) continue;  // the editor items that show the level
            const Vec3 at = o.transform().position();
            char line[256];
            std::snprintf(line, sizeof line, "%s %s %d %d %.2f %.2f %.2f %.2f", o.name().c_str(),
                          o.tag().c_str(), o.layer(), box->isTrigger(), at.x, at.y, box->size().x,
                          box->size().y);
            out.push_back(line);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The sample level, saved in `g`'s data folder as the editor's save button does.
    void saveSampleLevel(Game& g, editor::EditorLevel& made) {
        fillSampleLevel(made);
        ASSERT_TRUE(editor::saveLevelFiles(made, g.folder / "data"));
    }
    void joinFromList(Game& g, const std::string& room) {
        g.press(kLobby + "/SelectionPanel/RoomList");
        ASSERT_TRUE(runUntil([&] { return rowOf(g.lobby(), room); }));
        rowOf(g.lobby(), room)->join();
    }
};

TEST_F(CustomLevelRooms, EveryMemberPlaysTheHostsLevelTheLateOneToo) {
    Game& host = startEditorGame();
    Game& guest = startEditorGame();
    editor::EditorLevel made;
    saveSampleLevel(host, made);
    // The guest has a level of its own, which the room's must not touch.
    editor::EditorLevel guestsOwn;
    for (const std::string& name : shippedPalette()) guestsOwn.addTemplate(name);
    guestsOwn.create(0, 1, 1, "008Flag");
    ASSERT_TRUE(editor::saveLevelFiles(guestsOwn, guest.folder / "data"));
    const auto hostFiles = filesIn(host.folder / "data");
    const auto guestFiles = filesIn(guest.folder / "data");
    enterLobby(host);
    enterLobby(guest);

    host.press(kLobby + "/SelectionPanel/CreateRoom");
    host.type(kCreate + "/RoomNameInputField", "编辑器之家");
    EXPECT_EQ(host.text(kCreate + "/Custom_Selected_name"), "不用");
    host.press(kCreate + "/Custom/Choice0");
    EXPECT_EQ(host.text(kCreate + "/Custom_Selected_name"), customlevel::kOwnLevelName);
    EXPECT_EQ(host.text(kCreate + "/Map_Selected_name"), customlevel::kScene);
    host.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return playing(host); }));

    // The guest's checkpoint and best time of another custom level are no use in this one.
    guest.w().prefs().setString(CustomLevel::kPlayedKey, "0123456789abcdef");
    guest.w().prefs().setString(std::string(customlevel::kScene) + "Save", "40|3|0");
    guest.w().prefs().setString(std::string(customlevel::kScene) + "Time", "0|1|5");
    guest.press(kLobby + "/SelectionPanel/RoomList");
    ASSERT_TRUE(runUntil([&] { return rowOf(guest.lobby(), "编辑器之家"); }));
    EXPECT_EQ(rowOf(guest.lobby(), "编辑器之家")->MapNameText->text(),
              std::string(customlevel::kScene) + "·" + customlevel::kOwnLevelName);
    // The map filter's "自定义关卡" keeps it, a map of the list hides it.
    guest.lobby().OnSelectMapName("森林运动会一");
    EXPECT_FALSE(rowOf(guest.lobby(), "编辑器之家"));
    guest.lobby().OnSelectMapName(customlevel::kScene);
    ASSERT_TRUE(rowOf(guest.lobby(), "编辑器之家"));
    rowOf(guest.lobby(), "编辑器之家")->join();
    ASSERT_TRUE(runUntil([&] { return playing(guest); }));

    EXPECT_FALSE(guest.w().prefs().hasKey(std::string(customlevel::kScene) + "Save"));
    EXPECT_NE(guest.w().prefs().getString(CustomLevel::kPlayedKey), "0123456789abcdef");
    EXPECT_EQ(guest.w().prefs().getString(CustomLevel::kPlayedKey),
              host.w().prefs().getString(CustomLevel::kPlayedKey));

    // One level on both: the same cells, built into the same colliders, started at its start.
    const std::vector<std::string> built = colliders(host);
    EXPECT_GT(built.size(), 10u);
    EXPECT_EQ(colliders(guest), built);
    for (Game* g : {&host, &guest}) {
        const editor::EditorLevel& level = custom(*g)->level();
        for (int layer = 0; layer < 2; ++layer) {
            EXPECT_EQ(level.itemCount(layer), made.itemCount(layer));
            made.forEachItem(layer, [&](int x, int y, std::string_view name) {
                EXPECT_EQ(level.nameAt(layer, x, y), name);
            });
        }
        // Shown as the editor shows it: the standing items from the grid, the one moving wall
        // by its own item, which moves with it.
        EXPECT_EQ(custom(*g)->look().shownItems(), made.itemCount(0) + made.itemCount(1) - 1);
        GameObject* mover =
            custom(*g)->playLevel()->transform().find("EdMove_1013005")
                ? &custom(*g)->playLevel()->transform().find("EdMove_1013005")->gameObject()
                : nullptr;
        ASSERT_TRUE(mover);
        EXPECT_TRUE(mover->transform().find("Turn/102Pass"));
        const editor::CellCentre start = editor::cellCentre(2, 3);
        EXPECT_NEAR(g->object("StartPoint")->transform().position().x, start.x, 1e-3);
    }

    // Both walk in it, and each sees the other walk.
    const float guestX = mine(guest)->transform().position().x;
    UIManager::Instance(guest.w())->right();
    ASSERT_TRUE(runUntil([&] { return mine(guest)->transform().position().x > guestX + 1; }));
    UIManager::Instance(guest.w())->none();
    auto remoteOfGuest = [&]() -> PlayerController* {
        for (auto& ref : UIManager::Instance(host.w())->AllPlayers)
            if (PlayerController* pc = ref.get();
                pc && pc->IsBenti && pc->My_UserID == guest.client().userId())
                return pc;
        return nullptr;
    };
    ASSERT_TRUE(runUntil(
        [&] { return remoteOfGuest() && remoteOfGuest()->transform().position().x > guestX + 1; }));

    // A member cannot swap the level under the others: the server keeps what the room was made
    // with, so the late joiner below still gets the host's.
    for (int i = 1; i <= customlevel::kMaxChunks; ++i)
        guest.client().setRoomProperties(
            {{customlevel::chunkKey(i), net::Value(net::Bytes{"forged"})}});
    guest.client().setRoomProperties({{customlevel::kNameKey, net::Value("别人的")}});

    // The host leaves; the room lives on with the guest, and a third game joins late.
    host.client().leaveRoom();
    ASSERT_TRUE(runUntil([&] { return host.shown(kLobby + "/SelectionPanel"); }));
    Game& late = startEditorGame();
    enterLobby(late);
    joinFromList(late, "编辑器之家");
    ASSERT_TRUE(runUntil([&] { return playing(late); }));
    EXPECT_EQ(custom(late)->levelName(), customlevel::kOwnLevelName);
    EXPECT_EQ(colliders(late), built);

    EXPECT_EQ(filesIn(host.folder / "data"), hostFiles);
    EXPECT_EQ(filesIn(guest.folder / "data"), guestFiles);
    EXPECT_TRUE(filesIn(late.folder / "data").empty());
}

TEST_F(CustomLevelRooms, RandomJoinNeverPicksACustomRoom) {
    Game& host = startEditorGame();
    Game& seeker = startEditorGame();
    editor::EditorLevel made;
    saveSampleLevel(host, made);
    enterLobby(host);
    enterLobby(seeker);
    host.press(kLobby + "/SelectionPanel/CreateRoom");
    host.press(kCreate + "/Custom/Choice0");
    host.press(kCreate + "/Create");
    ASSERT_TRUE(runUntil([&] { return playing(host); }));

    // The only room there is: the seeker makes a public room of its own instead.
    seeker.press(kLobby + "/SelectionPanel/JoinRandom");
    ASSERT_TRUE(runUntil([&] { return seeker.client().inRoom() && seeker.scene() != "Login"; }));
    EXPECT_EQ(seeker.client().roomName(), seeker.client().nickname() + "的房间");
    EXPECT_NE(seeker.scene(), customlevel::kScene);
    EXPECT_EQ(host.client().players().size(), 1u);
}

// The host's level is held to the joiners' rules before any room is made: one nobody could enter
// makes none, and the host reads why in the lobby.
TEST_F(CustomLevelRooms, AHostsLevelThatCouldNotBePlayedMakesNoRoom) {
    Game& host = startEditorGame();
    enterLobby(host);
    host.press(kLobby + "/SelectionPanel/CreateRoom");
    host.press(kCreate + "/Custom/Choice0");
    EXPECT_EQ(host.text(kCreate + "/Custom_Selected_name"), "没有保存的关卡");
    EXPECT_NE(host.text(kCreate + "/Map_Selected_name"), customlevel::kScene);

    const std::filesystem::path data = host.folder / "data";
    struct Case {
        const char* what;
        std::string layer0;
        customlevel::Refusal expected;
    };
    const Case cases[] = {
        {"no start point", editor::encodeLengthPrefixed("005003009Goal"),
         customlevel::Refusal::NoStart},
        {"a damaged file", std::string("\x7F") + "001002008Flag", customlevel::Refusal::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::ofstream out(data / "MapInfoDataOne.txt", std::ios::binary | std::ios::trunc);
            out << c.layer0;
        }
        const auto before = filesIn(data);
        host.press(kCreate + "/Custom/Choice0");
        ASSERT_EQ(host.text(kCreate + "/Custom_Selected_name"), customlevel::kOwnLevelName);
        host.press(kCreate + "/Create");
        ASSERT_TRUE(runUntil([&] { return host.shown("RoomNotice/Panel"); }));
        EXPECT_EQ(host.text("RoomNotice/Panel/Text"), customlevel::noticeFor(c.expected));
        EXPECT_FALSE(host.client().inRoom() || host.client().roomRequestPending());
        EXPECT_EQ(filesIn(data), before);
        host.object("RoomNotice")->destroy();
        runFrames(1);  // gone at the end of the frame
        host.press(kCreate + "/Custom/Choice1");
    }
}

// A room made by hand with a level its joiner must refuse: the joiner comes back to the lobby
// and reads why, and nothing of the room is written into its data folder.
TEST_F(CustomLevelRooms, AJoinerRefusesABrokenLevelAndIsBackInTheLobbyWithTheReason) {
    Game& maker = startEditorGame();
    Game& joiner = startEditorGame();
    enterLobby(maker);
    enterLobby(joiner);
    net::PropertyMap good;
    ASSERT_EQ(customlevel::packLevel("坏关卡", sampleFiles(), good), customlevel::Refusal::None);
    net::PropertyMap damaged = good;
    damaged[customlevel::chunkKey(1)] = net::Value(net::Bytes{"\x78\x9c not a level"});
    net::PropertyMap noStart;
    customlevel::packLevel("坏关卡", {editor::encodeLengthPrefixed(""), sampleFiles()[1]}, noStart);
    net::PropertyMap unknown;
    customlevel::packLevel("坏关卡", {editor::encodeLengthPrefixed("001001999Evil"), ""}, unknown);
    struct Case {
        const char* room;
        net::PropertyMap properties;
        customlevel::Refusal expected;
    };
    const Case cases[] = {{"损坏", damaged, customlevel::Refusal::Damaged},
                          {"无起点", noStart, customlevel::Refusal::NoStart},
                          {"伪造", unknown, customlevel::Refusal::Damaged}};
    // The maker speaks to the service with a plain client (its game would refuse the level
    // itself and leave): the game steps aside and its sign-in serves the plain client.
    net::ClientSettings settings = maker.client().settings();
    maker.client().disconnect();
    net::SteadyClock clock;
    net::RealtimeClient raw(settings, std::make_unique<net::EnetClientTransport>(), clock);
    ASSERT_TRUE(raw.connect("127.0.0.1", maker.services->ports().room1));
    auto pumped = [&](const std::function<bool()>& done) {
        return runUntil([&] {
            raw.pump();
            raw.sendTick();
            return done();
        });
    };
    ASSERT_TRUE(pumped([&] { return raw.isConnected(); }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        net::RoomCreateOptions o;
        o.maxPlayers = 4;
        o.properties = c.properties;
        o.properties["地图"] = net::Value(std::string(customlevel::kScene));
        o.lobbyKeys = {"地图", customlevel::kNameKey};
        raw.createRoom(c.room, o);
        ASSERT_TRUE(pumped([&] { return raw.inRoom(); }));
        raw.loadLevel(customlevel::kScene);
        joiner.client().joinRoom(c.room);
        ASSERT_TRUE(pumped([&] { return joiner.scene() == customlevel::kScene; }));
        ASSERT_TRUE(custom(joiner));
        EXPECT_EQ(custom(joiner)->refusal(), c.expected);
        EXPECT_FALSE(UIManager::Instance(joiner.w()) &&
                     UIManager::Instance(joiner.w())->gameObject().activeInHierarchy());
        ASSERT_TRUE(pumped([&] {
            return !joiner.client().inRoom() && joiner.scene() == "Login" &&
                   joiner.shown("RoomNotice/Panel");
        }));
        EXPECT_EQ(joiner.text("RoomNotice/Panel/Text"), customlevel::noticeFor(c.expected));
        EXPECT_EQ(mine(joiner), nullptr);
        joiner.object("RoomNotice")->destroy();
        runFrames(1);  // gone at the end of the frame
        raw.leaveRoom();
        ASSERT_TRUE(pumped([&] { return raw.isConnected() && !raw.inRoom(); }));
    }
    EXPECT_TRUE(filesIn(joiner.folder / "data").empty());
}

}  // namespace
}  // namespace hh::test
