// Two players' screens at each bond and request, drawn offscreen at 1280 x 720 into
// bonds-<player>-<stage>.png in the test's working folder, for review. Every step goes through
// the buttons a player presses; each screen must change from the stage before.
#include <gtest/gtest.h>

#include "BondsFixture.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiDrawList.h"

namespace hh::test {
namespace {

using Players = std::vector<std::unique_ptr<Player>>;

struct Screens {
    Players& players;
    std::vector<Image> last;

    Image shoot(Player& p, const std::string& name) {
        World& w = p.world();
        w.service<Screen>().setSize(1280, 720);
        w.runFrame(1.0 / 60);
        DrawList list;
        list.screen = w.service<Screen>().size();
        appendWorldDrawList(w, list);
        appendUiDrawList(w, list);
        std::string error;
        auto target = OffscreenTarget::create(1280, 720, findCjkFont(), w.log(), &error);
        EXPECT_NE(target, nullptr) << error;
        if (!target) return {};
        target->draw(list);
        EXPECT_TRUE(target->savePng("bonds-" + name + ".png", &error)) << error;
        return target->readImage();
    }
    // Both screens; each must differ from its previous picture.
    void stage(const std::string& name) {
        std::vector<Image> now;
        for (size_t i = 0; i < players.size(); ++i)
            now.push_back(shoot(*players[i], std::string(1, char('a' + i)) + "-" + name));
        if (!last.empty())
            for (size_t i = 0; i < now.size(); ++i) {
                bool same =
                    now[i].byteSize() == last[i].byteSize() &&
                    std::equal(now[i].data(), now[i].data() + now[i].byteSize(), last[i].data());
                EXPECT_FALSE(same) << name << " looks like the stage before on screen " << i;
            }
        last = std::move(now);
    }
};

void press(Player& p, const char* path) {
    Transform* t = p.asks().transform().find(path);
    ASSERT_NE(t, nullptr) << path;
    auto* button = t->gameObject().getComponent<Button>();
    ASSERT_NE(button, nullptr) << path;
    button->click(0);
}

// A button anywhere in the HUD, by its object's name.
void pressNamed(Player& p, const char* name) {
    GameObject* hud = p.world().find("Canvas");
    Transform* t = hud ? hud->transform().findInDescendants(name) : nullptr;
    ASSERT_NE(t, nullptr) << name;
    t->gameObject().getComponent<Button>()->click(0);
}

void pressHud(GameObject* handle) {
    ASSERT_NE(handle, nullptr);
    handle->getComponent<Button>()->click(0);
}

TEST(BondsScreenshots, TwoPlayersCloneTakeOverHugMergeInviteAndBlock) {
    Players p = startPlayers(2);
    Player& a = *p[0];
    Player& b = *p[1];
    for (auto& player : p) player->world().service<RenderAssets>().loadFolder(HH_GENERATED_ART_DIR);
    Screens screens{p, {}};
    screens.stage("start");

    // Clones: A opens its clone.
    pressHud(a.board().dakaifenshen.get());
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return b.body(a.userId(), false) != nullptr; }));
    frames(p, 30);
    screens.stage("clone");

    // A friend invitation from B, answered yes.
    press(b, "PlayersButton");
    for (int i = 0; i < 4 && b.asks().chosenUserId() != a.userId(); ++i) press(b, "Target/Next");
    press(b, "Target/Addfriend");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return a.requests().invitor_userid == b.userId(); }));
    screens.stage("invited");
    press(a, "InvitePanel/Accept");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        return b.requests().invit_target_name->transform().parent()->gameObject().activeSelf();
    }));
    screens.stage("invite-answered");
    press(b, "InviteResult");  // closes it

    // B asks for control of A's pair, A says yes, B walks it.
    press(b, "Target/Duoshe");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        return a.requests().invitor_duoshe_Name->transform().parent()->gameObject().activeSelf();
    }));
    press(a, "DuoshePanel/Accept");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return b.board().ThirdPlayer.get() != nullptr; }));
    press(b, "DuosheResult");
    press(b, "DuosheSent");
    b.board().right();
    float before = a.own(false)->transform().position().x;
    ASSERT_TRUE(
        runUntil(gamesOf(p), [&] { return a.own(false)->transform().position().x > before + 2; }));
    b.board().none();
    screens.stage("taken-over");
    press(b, "CancelDuosheButton");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return a.owns(a.own()) && a.owns(a.own(false)); }));
    pressHud(a.board().guanbifenshen.get());
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return !a.own(false)->gameObject().activeSelf(); }));

    // A hug: B stands beside A and both choose it from the action menu.
    Vec3 at = a.own()->transform().position();
    b.own()->transform().setPosition({at.x + 1.0f, at.y, at.z});
    b.own()->platform().moveBodyTo({at.x + 1.0f, at.y});
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        float d = a.body(b.userId())->transform().position().x - at.x;
        return d > 0.8f && d < 1.3f;
    }));
    for (Player* player : {&a, &b}) pressNamed(*player, "Dongzuo_Button");
    frames(p, 1);  // the menu's buttons start listening once it shows
    for (Player* player : {&a, &b}) pressNamed(*player, "Dongzuo12");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return !a.own()->Moveable && !b.own()->Moveable; }));
    frames(p, 20);
    screens.stage("hug");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return a.own()->Moveable && b.own()->Moveable; }));

    // Merge, then part.
    press(a, "Merge");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return b.body(a.userId())->hetizhong; }));
    frames(p, 70);
    screens.stage("merged");
    press(a, "Merge");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return !b.body(a.userId())->hetizhong; }));
    b.board().right();
    frames(p, 30);
    b.board().none();
    frames(p, 30);
    screens.stage("parted");

    // A blocks B: each sees the other idle and nameless.
    press(a, "PlayersButton");
    for (int i = 0; i < 4 && a.asks().chosenUserId() != b.userId(); ++i) press(a, "Target/Next");
    press(a, "Target/HideOtherPlayer");
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        return a.body(b.userId())->NickName->text() == "某个玩家" &&
               b.body(a.userId())->NickName->text() == "某个玩家";
    }));
    screens.stage("blocked");
}

}  // namespace
}  // namespace hh::test
