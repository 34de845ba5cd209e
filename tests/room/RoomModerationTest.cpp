// The player list and the moderator kick of real games in one room on loopback UDP: the room
// server checks the moderator password, bans and refuses the banned player's return.
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "platform/ui/InputField.h"
#include "services/realtime/PasswordHash.h"

namespace hh::test {
namespace {

GameObject* child(GameObject* o, int i) {
    return o && i < o->transform().childCount() ? &o->transform().child(i)->gameObject() : nullptr;
}

std::string textOf(GameObject* o) {
    auto* t = o ? o->getComponent<UiText>() : nullptr;
    return t ? t->text() : "<none>";
}

net::RealtimeClient& client(Game& g) {
    return g.world.service<RealtimeService>().client();
}

UIManager& board(Game& g) {
    return *UIManager::Instance(g.world);
}

void type(GameObject* field, const std::string& words) {
    ASSERT_TRUE(field && field->getComponent<InputField>());
    field->getComponent<InputField>()->setText(words);
}

TEST(RoomModeration, TheListNumbersThePlayersAndOnlyTheServersYesOpensTheKickField) {
    struct Case {
        const char* password;
        bool accepted;
    };
    const Case cases[] = {{"wrong", false}, {"s3cret", true}};
    for (const Case& c : cases) {
        Game a("mod-a"), b("mod-b");
        std::string error;
        LocalRoom hostRoom(a.world, "Playground", 0);
        hostRoom.setSetup({{}, "", "", realtime::hashPassword("s3cret", 1000)});
        ASSERT_TRUE(hostRoom.start(error)) << error;
        ASSERT_TRUE(runUntil({&a}, [&] { return hostRoom.spawned(); }));
        LocalRoom joinRoom(b.world, "Playground", hostRoom.port());
        joinRoom.setSetup({{}, "", "user-b", ""});
        ASSERT_TRUE(joinRoom.start(error)) << error;
        ASSERT_TRUE(runUntil({&a, &b}, [&] { return joinRoom.spawned() && a.other(); }));

        // The list follows the room by itself: two rows, numbered, one's own in red without
        // the buttons acting on a player.
        UIManager& mod = board(a);
        mod.ShowPlayers();
        GameObject* list = mod.Allplayers_UI.get();
        ASSERT_TRUE(list && list->activeSelf());
        GameObject* own = child(list, 0);
        GameObject* other = child(list, 1);
        EXPECT_EQ(textOf(child(own, 0)) + textOf(child(other, 0)), "1:2:");
        EXPECT_EQ(textOf(other), client(b).settings().nickname);
        EXPECT_TRUE(own->getComponent<UiText>()->color() == (Color{1, 0, 0, 1}));
        for (int i = 1; i <= 4; ++i) EXPECT_FALSE(child(own, i)->activeSelf()) << i;
        EXPECT_TRUE(child(other, 2)->activeSelf());   // block
        EXPECT_FALSE(child(other, 4)->activeSelf());  // unblock
        EXPECT_FALSE(child(list, 2)->activeSelf());

        type(mod.pwdinput.get(), c.password);
        mod.Mimaqueren();
        if (!c.accepted) {
            ASSERT_TRUE(runUntil({&a, &b}, [&] { return a.logged("管理员踢人未成功") == 1; }));
            EXPECT_FALSE(mod.KickInput->activeSelf());
            // Nor does a kick go through without the server's yes.
            type(mod.KickInput.get(), "2");
            mod.Tiren();
            ASSERT_TRUE(runUntil({&a, &b}, [&] { return a.logged("管理员踢人未成功") >= 2; }));
            EXPECT_TRUE(client(b).inRoom());
            continue;
        }
        ASSERT_TRUE(runUntil({&a, &b}, [&] { return mod.KickInput->activeSelf(); }));
        type(mod.KickInput.get(), "2");
        mod.Tiren();
        EXPECT_EQ(mod.Kickplayer_ID, 2);
        ASSERT_TRUE(runUntil({&a, &b}, [&] { return b.world.scenes().activeName() == "Login"; }));
        EXPECT_EQ(client(a).roomProperties().at("黑名单"), net::Value("user-b"));
        ASSERT_TRUE(runUntil({&a, &b}, [&] { return !child(list, 1)->activeSelf(); }));

        // Coming back is refused by the server; the game lands on the start scene again.
        Game back("mod-b2");
        LocalRoom again(back.world, "Playground", hostRoom.port());
        again.setSetup({{}, "", "user-b", ""});
        ASSERT_TRUE(again.start(error)) << error;
        ASSERT_TRUE(runUntil({&a, &back}, [&] { return back.logged("无法进入本地房间"); }));
        EXPECT_FALSE(client(back).inRoom());
        EXPECT_EQ(client(a).players().size(), 1u);
    }
}

}  // namespace
}  // namespace hh::test
