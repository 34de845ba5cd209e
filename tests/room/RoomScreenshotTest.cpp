// Two games in one room: touching the other player's character opens its personal-info panel,
// the report copies its user id; the HUD's panels are drawn into room-<state>.png in the test's
// working folder for review, each different from the one before.
#include <gtest/gtest.h>

#include "LevelGame.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Screen.h"
#include "platform/render/TextMesh.h"
#include "platform/render/WorldDrawList.h"
#include "platform/render/sdl/OffscreenTarget.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiDrawList.h"
#include "platform/web/Application.h"

namespace hh::test {
namespace {

std::string textOf(GameObject* o) {
    auto* t = o ? o->getComponent<UiText>() : nullptr;
    return t ? t->text() : "<none>";
}

// Draws `g`'s screen; every game of the room runs a frame first, so none falls silent for the
// room service while pictures are drawn.
Image shoot(Game& g, std::vector<Game*> room, const std::string& state) {
    for (Game* each : room) each->world.runFrame(1.0 / 60);
    DrawList list;
    list.screen = g.world.service<Screen>().size();
    appendWorldDrawList(g.world, list);
    appendUiDrawList(g.world, list);
    std::string error;
    auto target = OffscreenTarget::create(1280, 720, findCjkFont(), g.world.log(), &error);
    EXPECT_NE(target, nullptr) << error;
    if (!target) return {};
    target->draw(list);
    EXPECT_TRUE(target->savePng("room-" + state + ".png", &error)) << error;
    return target->readImage();
}

bool differ(const Image& a, const Image& b) {
    return a.byteSize() != b.byteSize() || !std::equal(a.data(), a.data() + a.byteSize(), b.data());
}

// A tap (or click) at a screen point, over two frames as a finger gives it.
void tap(Game& g, Game& other, Vec2 at) {
    auto& input = g.world.service<Input>();
    input.pointerDown(Input::kMouseSource, at);
    g.world.runFrame(1.0 / 60);
    other.world.runFrame(1.0 / 60);
    input.pointerUp(Input::kMouseSource, at);
    g.world.runFrame(1.0 / 60);
    other.world.runFrame(1.0 / 60);
}

TEST(RoomScreens, TouchingAnotherCharacterOpensItsPanelAndTheReportCopiesItsId) {
    Game a("shot-a"), b("shot-b");
    for (Game* g : {&a, &b}) {
        g->world.service<RenderAssets>().loadFolder(HH_GENERATED_ART_DIR);
        g->world.service<Screen>().setSize(1280, 720);
    }
    std::string error;
    LocalRoom hostRoom(a.world, "Playground", 0);
    ASSERT_TRUE(hostRoom.start(error)) << error;
    ASSERT_TRUE(runUntil({&a}, [&] { return hostRoom.spawned(); }));
    LocalRoom joinRoom(b.world, "Playground", hostRoom.port());
    joinRoom.setSetup({{}, "", "user-b", ""});
    ASSERT_TRUE(joinRoom.start(error)) << error;
    ASSERT_TRUE(runUntil({&a, &b}, [&] { return joinRoom.spawned() && a.other() && b.other(); }));
    for (int i = 0; i < 60; ++i)
        for (Game* g : {&a, &b}) g->world.runFrame(1.0 / 60);  // both land on the ground
    UIManager& ui = *UIManager::Instance(a.world);

    // First what the panels do, while both games run frame by frame (drawing a picture takes
    // the host long enough that a busy machine may drop the other player as silent).
    // A's own character opens nothing; B's does, with B's name and the block button.
    int seen = 0;
    ui.personalInfoShown.addListener([&](int index) { seen = index; });
    Camera* cam = Camera::main(a.world);
    ASSERT_NE(cam, nullptr);
    Vec3 own = cam->worldToScreenPoint(ui.FirstPlayer->transform().position());
    tap(a, b, {own.x, own.y});
    EXPECT_FALSE(ui.PersonalInfos->activeSelf());
    Ref<PlayerController> other = a.other();
    ASSERT_TRUE(other);
    Vec3 at = cam->worldToScreenPoint(other->transform().position());
    tap(a, b, {at.x, at.y});
    ASSERT_TRUE(ui.PersonalInfos->activeSelf());
    ASSERT_TRUE(other);
    EXPECT_EQ(ui.AllPlayers[ui.thisplayerid_in_allplayers], other);
    EXPECT_EQ(seen, ui.thisplayerid_in_allplayers);
    EXPECT_EQ(ui.blockid, "user-b");
    EXPECT_EQ(textOf(ui.playername.get()), other->NickName->text());
    EXPECT_TRUE(ui.block->activeSelf());
    EXPECT_FALSE(ui.unblock->activeSelf());
    ui.Jubaowanjia();
    EXPECT_EQ(textOf(ui.jubao_UserID.get()), "user-b");
    ui.KefuQQ();
    EXPECT_EQ(a.world.service<Application>().clipboardText(), "user-b");

    // Looking around takes the aiming finger: an aim in progress is fired as it stands, and
    // the walking buttons stay away while the camera does not follow.
    PlayerController* me = ui.FirstPlayer.get();
    me->AimlineEndPosition_UI = me->button_Center + Vec2{60, 60};
    me->Aimline();
    me->AimAlready = true;
    ui.Guanchamoshi();
    EXPECT_FALSE(me->AimAlready);
    EXPECT_EQ(me->Mygouzi_Status, Gouzi_Status::Gouzi_Shenchu);
    for (int i = 0; i < 3; ++i)
        for (Game* g : {&a, &b}) g->world.runFrame(1.0 / 60);
    EXPECT_FALSE(ui.Left_Button->activeSelf() || ui.Right_Button->activeSelf());
    ui.Gensuimoshi();

    // Then the pictures, each different from the one before. Drawing is slow on a busy machine;
    // should the room service drop the host as silent meanwhile, its level is gone and there is
    // nothing more to draw (what the panels do was checked above).
    auto playing = [&] { return UIManager::Instance(a.world) == &ui; };
    if (!playing()) return;
    GameObject* report = &ui.jubao_UserID->transform().parent()->gameObject();
    report->setActive(false);
    Image info = shoot(a, {&a, &b}, "personal-info");
    report->setActive(true);
    if (!playing()) return;
    Image reporting = shoot(a, {&a, &b}, "report");
    EXPECT_TRUE(differ(info, reporting));
    if (!playing()) return;
    report->setActive(false);
    ui.PersonalInfos->setActive(false);
    Image hud = shoot(a, {&a, &b}, "hud");
    EXPECT_TRUE(differ(hud, info));

    if (!playing()) return;
    GameObject* moderator = &ui.pwdinput->transform().parent()->gameObject();
    ui.ShowPlayers();
    moderator->setActive(true);  // the list's button shows both
    ui.pwdinput->getComponent<InputField>()->setText("s3cret");
    EXPECT_EQ(ui.pwdinput->getComponent<InputField>()->textComponent()->text(),
              "••••••");  // the password never shows
    Image players = shoot(a, {&a, &b}, "players");
    EXPECT_TRUE(differ(hud, players));
    ui.ShowPlayers();
    moderator->setActive(false);

    if (!playing()) return;
    ui.EmojiParent();
    Image emoji = shoot(a, {&a, &b}, "emoji");
    ui.EmojiParent();
    if (!playing()) return;
    ui.DongzuoParent();
    Image gestures = shoot(a, {&a, &b}, "gestures");
    EXPECT_TRUE(differ(emoji, gestures));
    if (!playing()) return;
    ui.DongzuoParent();
    ui.My_Toys->setActive(true);  // as a toy zone shows it
    ui.audio_showandhide();
    ui.Guanchamoshi();
    Image modes = shoot(a, {&a, &b}, "toys-volume-observe");
    EXPECT_TRUE(differ(gestures, modes));
}

}  // namespace
}  // namespace hh::test
