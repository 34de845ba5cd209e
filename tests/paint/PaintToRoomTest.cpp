// From the workshop to the room: a player paints a look in "Paint", saves it, chooses it in
// "Login" and plays; the other player in the room, and one who joins later, see it on that
// player's character.
#include "CanvasPointer.h"
#include "LobbyFixture.h"
#include "Screenshot.h"
#include "character/model/PlayerController.h"
#include "lobby/RoomListEntry.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "room/board/UIManager.h"

namespace hh::test {
namespace {

using PaintToRoom = LobbyFixture;

const std::string kLobby = "Canvas/Lobby";

// What a viewer's copy of the owner's main body shows, or nothing.
std::shared_ptr<Sprite> lookOf(LobbyFixture::Game& viewer, int ownerActor) {
    UIManager* board = UIManager::Instance(viewer.w());
    if (!board) return nullptr;
    for (auto& ref : board->AllPlayers)
        if (PlayerController* pc = ref.get(); pc && pc->IsBenti && pc->PlayerIDinRoom == ownerActor)
            return pc->my_sprite ? pc->my_sprite->sprite() : nullptr;
    return nullptr;
}

bool showsPaintedLook(LobbyFixture::Game& viewer, int ownerActor, Color32 painted) {
    auto sprite = lookOf(viewer, ownerActor);
    if (!sprite || !sprite->texture) return false;
    const Image& img = sprite->texture->image();
    return img.width() == 360 && img.height() == 300 &&
           img.pixel(img.width() / 2, img.height() / 2) == painted;
}

TEST_F(PaintToRoom, APaintedLookIsSeenByTheRoomAndALateJoiner) {
    // Every game starts first: a World built while the others stand still would keep them
    // from answering the room server.
    Game& painter = startGame();
    Game& friendly = startGame();
    Game& late = startGame();
    friendly.w().service<RenderAssets>().loadFolder(HH_GENERATED_ART_DIR);
    painter.w().service<Screen>().setSize(1920, 1080);
    ASSERT_TRUE(runUntil([&] { return painter.shown("Canvas/SignInDialog"); }));
    painter.press("Canvas/SignInDialog/Frame/DeviceButton");
    auto* versions = painter.w().findFirst<UpdateVersionManager>(true);
    ASSERT_TRUE(runUntil([&] { return versions->tdsUser.has_value(); }));

    // The workshop: the whole canvas filled orange, saved as a new look, back to the login.
    painter.press("Canvas/Login/PaintButton");
    ASSERT_TRUE(runUntil([&] { return painter.scene() == "Paint"; }));
    runFrames(2);
    painter.press("Canvas/NoticeforGHS/Frame/Button0");
    painter.press("Canvas/PaintUI/ToolsColumn/DrinkTool");
    painter.press("Canvas/PaintUI/Palette/Color5");
    dragOnCanvas(painter.w(), {{180, 150}}, [&] { runFrames(1); });
    painter.press("Canvas/PaintUI/TopBar/Save");
    painter.press("Canvas/save/Frame/Button0");
    painter.press("Canvas/PaintUI/TopBar/Back");
    ASSERT_TRUE(runUntil([&] { return painter.scene() == "Login"; }));
    runFrames(2);

    painter.press("Canvas/login_characters/MyPaintingsButton");
    runFrames(2);
    const std::string row = "Canvas/MyPaintings/Frame/List/Content/Element0";
    ASSERT_TRUE(painter.object(row)) << "the saved look is not in the login's list";
    for (auto* b : painter.object(row + "/UseLook")->getComponents<LoginButton>()) b->press();
    const std::string chosen = painter.manager().SelectCumstomCharacterName;
    EXPECT_EQ(chosen.rfind("My_Skin", 0), 0u) << chosen;

    painter.press("Canvas/Login/Server1");
    ASSERT_TRUE(runUntil([&] { return painter.shown(kLobby + "/SelectionPanel"); }));
    painter.press(kLobby + "/SelectionPanel/CreateRoom");
    painter.type(kLobby + "/CreateRoomPanel/RoomNameInputField", "画室小屋");
    painter.press(kLobby + "/CreateRoomPanel/Create");
    ASSERT_TRUE(runUntil([&] { return UIManager::Instance(painter.w()) != nullptr; }));
    const std::string map = painter.scene();
    const int actor = painter.client().localActor();
    const Color32 orange{0xFF, 0x8C, 0x1A, 255};

    auto join = [&](Game& g) {
        enterLobby(g);
        g.press(kLobby + "/SelectionPanel/RoomList");
        ASSERT_TRUE(runUntil([&] {
            auto it = g.lobby().roomListEntries.find("画室小屋");
            return it != g.lobby().roomListEntries.end() && it->second.get() &&
                   it->second->activeInHierarchy();
        }));
        g.lobby().roomListEntries.at("画室小屋")->getComponent<RoomListEntry>()->join();
        ASSERT_TRUE(runUntil([&] { return g.client().inRoom() && g.scene() == map; }));
    };
    join(friendly);
    ASSERT_TRUE(runUntil([&] { return showsPaintedLook(friendly, actor, orange); }));
    runFrames(30);
    shootScreen(friendly.w(), "paint-room-guest.png");
    join(late);
    ASSERT_TRUE(runUntil([&] { return showsPaintedLook(late, actor, orange); }));
    // The painter sees the file's own picture.
    auto own = lookOf(painter, actor);
    ASSERT_TRUE(own && own->texture);
    EXPECT_EQ(own->texture->image().pixel(180, 150), orange);
}

}  // namespace
}  // namespace hh::test
