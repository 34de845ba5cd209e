// Two games in a level's room on the embedded services (real UDP on loopback): the chat panel
// joins the room's channel, typed lines are cut, masked and shown escaped on the other game,
// and the sender's character shows the line as a speech bubble there too.
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "chat/ChatPanel.h"
#include "platform/input/Input.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiText.h"

namespace hh::test {
namespace {

void type(Game& g, const std::string& line) {
    ChatGui* gui = g.chat();
    ASSERT_NE(gui, nullptr);
    gui->InputFieldChat->setText(line);
    gui->OnClickSend();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ChatInLevel, TwoPlayersChatInThePanelAndTheBubbleAndALateJoinerGetsTheHistory) {
    Game a("a"), b("b");
    LocalRoom hostRoom(a.world, "Playground", 0);
    std::string error;
    ASSERT_TRUE(hostRoom.start(error)) << error;
    a.world.scenes().load("Playground");
    LocalRoom joinRoom(b.world, "Playground", hostRoom.port());
    ASSERT_TRUE(joinRoom.start(error)) << error;
    b.world.scenes().load("Playground");

    std::string roomName = "本地-Playground";
    ASSERT_TRUE(runUntil({&a, &b},
                         [&] {
                             return a.other() && b.other() &&
                                    contains(a.panelText(), "加入了游戏！") &&
                                    contains(b.panelText(), "加入了游戏！");
                         }))
        << "a: " << a.panelText() << "\nb: " << b.panelText();
    EXPECT_EQ(a.chat()->ChannelsToJoinOnConnect.at(0), roomName);
    EXPECT_EQ(a.chat()->selectedChannelName, roomName);

    // 31 characters: a listed word, markup, and one character too many.
    std::string typed = "傻逼<color=#FF0000>红</color>12345";
    type(a, typed);
    const std::string shownTail = "＜color=#FF0000>红＜/color>1234";
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return contains(b.panelText(), shownTail); }))
        << b.panelText();
    EXPECT_FALSE(contains(b.panelText(), "傻逼"));
    EXPECT_FALSE(contains(b.panelText(), "12345"));
    EXPECT_FALSE(contains(b.panelText(), "<color"));
    std::string sender = a.world.service<RealtimeService>().client().settings().nickname;
    EXPECT_TRUE(contains(b.panelText(), sender + ": ("));
    EXPECT_EQ(ChatPanel::Instance(b.world)->transparency > 0, true);

    // The bubble over A's character, as B shows it: the same cut and masked line.
    ASSERT_TRUE(runUntil({&a, &b}, [&] {
        TextMesh* bubble = b.other()->My_ChatonCharacter.get();
        return bubble && contains(bubble->text(), shownTail);
    }));
    EXPECT_FALSE(contains(b.other()->My_ChatonCharacter->text(), "傻逼"));

    // While the chat's field has the focus, keys are text: the character stays.
    PlayerController& mine = *UIManager::Instance(b.world)->FirstPlayer;
    float x = mine.transform().position().x;
    ChatPanel::Instance(b.world)->ChatParentChange();  // the field shows on the open panel
    b.chat()->InputFieldChat->activate();
    auto& keys = b.world.service<Input>();
    keys.keyDown(Key::A);
    keys.textInput("a");
    b.world.runFrames(30, 1.0 / 60);
    EXPECT_NEAR(mine.transform().position().x, x, 0.05f);
    EXPECT_EQ(b.chat()->InputFieldChat->text(), "a");
    keys.keyUp(Key::A);
    b.chat()->InputFieldChat->deactivate();
    b.chat()->InputFieldChat->setText("");
    ChatPanel::Instance(b.world)->ChatParentChange();

    // Announcements of the game (a finished run) go to the room's channel.
    UIManager::Instance(a.world)->FirstPlayer->announceInRoomChat(
        roomName, "完成了本关卡，用时0小时1分钟2秒");
    ASSERT_TRUE(runUntil({&a, &b}, [&] {
        return contains(b.panelText(), sender + ": 完成了本关卡，用时0小时1分钟2秒");
    }));

    // A third game joins late and finds the lines already said.
    // Making this game leaves the other two unpumped for seconds in the sanitizer build: their
    // chat connections must outlast that, or the channel and its history would go.
    Game c("c");
    LocalRoom lateRoom(c.world, "Playground", hostRoom.port());
    ASSERT_TRUE(lateRoom.start(error)) << error;
    c.world.scenes().load("Playground");
    ASSERT_TRUE(runUntil({&a, &b, &c}, [&] { return contains(c.panelText(), shownTail); }))
        << c.panelText();
    // Until B has the newcomer's greeting too: no line is on its way after it.
    std::string cName = c.world.service<RealtimeService>().client().settings().nickname;
    ASSERT_TRUE(
        runUntil({&a, &b, &c}, [&] { return contains(b.panelText(), cName + ": 加入了游戏！"); }));

    // The chat text fades out 200 frames after the last line unless the panel is expanded.
    ChatPanel* panel = ChatPanel::Instance(b.world);
    b.world.runFrames(210, 1.0 / 60);
    EXPECT_EQ(panel->chatText->color().a, 0.0f);
    panel->ChatParentChange();
    b.world.runFrame(1.0 / 60);
    EXPECT_TRUE(panel->dialogshow);
    EXPECT_EQ(panel->chatText->color().a, 1.0f);

    // Review pictures of B's screen: A's bubble with the collapsed panel, then expanded.
    b.world.service<RenderAssets>().loadFolder(HH_GENERATED_ART_DIR);
    b.world.service<Screen>().setSize(1920, 1080);
    auto shoot = [&](const std::string& file) {
        DrawList list;
        list.screen = b.world.service<Screen>().size();
        appendWorldDrawList(b.world, list);
        appendUiDrawList(b.world, list);
        auto target = OffscreenTarget::create(1920, 1080, findCjkFont(), b.world.log(), &error);
        ASSERT_NE(target, nullptr) << error;
        target->draw(list);
        EXPECT_TRUE(target->savePng(file, &error)) << error;
    };
    panel->ChatParentChange();
    type(a, "你好，我在这里");
    ASSERT_TRUE(runUntil({&a, &b}, [&] {
        return b.other()->My_ChatonCharacter->text() == "你好，我在这里" &&
               contains(b.panelText(), "你好，我在这里");
    }));
    shoot("chat-in-level.png");
    panel->ChatParentChange();
    b.world.runFrame(1.0 / 60);
    shoot("chat-in-level-expanded.png");
}

}  // namespace
}  // namespace hh::test
