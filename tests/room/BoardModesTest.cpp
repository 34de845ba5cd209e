// The board's own switches, on a bare level: zoom limits, the aiming and camera mode pairs, and
// how the moderator's kick field reads its number.
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/InputField.h"
#include "room/board/UIManager.h"

namespace hh::test {
namespace {

struct Level {
    World world;
    UIManager* board = nullptr;
    Camera* camera = nullptr;
    GameObject* widget(const char* name, bool shown = true) {
        GameObject& o = world.createObject(name);
        o.setActive(shown);
        return &o;
    }
    Level() {
        board = &world.createObject("GameManager").addComponent<UIManager>();
        GameObject& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        camera = &cam.addComponent<Camera>();
    }
};

TEST(BoardModes, ZoomStepsByHalfAUnitAndStopsOncePastItsLimits) {
    struct Case {
        float from;
        bool out;
        int presses;
        float to;
    };
    const Case cases[] = {
        {50, true, 3, 50.5f},                             // at the limit it still zooms out once
        {49.6f, true, 3, 50.1f}, {0.7f, false, 3, 0.2f},  // above the limit it still zooms in once
        {0.6f, false, 1, 0.6f},  {5, false, 2, 4},
    };
    for (const Case& c : cases) {
        Level l;
        l.camera->setOrthographicSize(c.from);
        for (int i = 0; i < c.presses; ++i) c.out ? l.board->ZoomOut() : l.board->ZoomIn();
        EXPECT_NEAR(l.camera->orthographicSize(), c.to, 1e-4) << c.from << (c.out ? " out" : " in");
    }
}

TEST(BoardModes, EachModeShowsTheButtonBackAndHidesWhatItDoesNotUse) {
    Level l;
    UIManager& b = *l.board;
    b.circlegou = l.widget("circlegou");
    b.chupingmoshi = l.widget("chupingmoshi", false);
    b.guanchamoshi = l.widget("guanchamoshi");
    b.gensuimoshi = l.widget("gensuimoshi", false);
    b.Circle_Button = l.widget("Circle_Button");
    b.Left_Button = l.widget("Left_Button");
    b.Jump_Button = l.widget("Jump_Button");

    b.Guanchamoshi();
    EXPECT_FALSE(b.Camera_Follow);
    EXPECT_TRUE(b.gensuimoshi->activeSelf());
    EXPECT_FALSE(b.guanchamoshi->activeSelf());
    EXPECT_FALSE(b.Left_Button->activeSelf());
    EXPECT_FALSE(b.Jump_Button->activeSelf());
    EXPECT_FALSE(b.Circle_Button->activeSelf());  // circle aiming: the pad goes too
    b.Gensuimoshi();
    EXPECT_TRUE(b.Camera_Follow);
    EXPECT_TRUE(b.guanchamoshi->activeSelf() && b.Left_Button->activeSelf() &&
                b.Circle_Button->activeSelf());

    b.ChupinGou();
    EXPECT_FALSE(b.CircleGou);
    EXPECT_TRUE(b.chupingmoshi->activeSelf());
    EXPECT_FALSE(b.circlegou->activeSelf() || b.Circle_Button->activeSelf());
    // Touch aiming has no pad to bring back when the camera follows again.
    b.Guanchamoshi();
    b.Gensuimoshi();
    EXPECT_FALSE(b.Circle_Button->activeSelf());
    b.CircleGouzi();
    EXPECT_TRUE(b.CircleGou && b.circlegou->activeSelf() && b.Circle_Button->activeSelf());
    EXPECT_FALSE(b.chupingmoshi->activeSelf());
}

TEST(BoardModes, TheKickFieldTakesOnlyTheNumbersZeroToNineteen) {
    struct Step {
        const char* typed;
        int kept;
    };
    // In order: each step starts from the number the one before kept.
    const Step steps[] = {{"3", 3},   {"abc", 3}, {"20", 3}, {"19", 19}, {" 5", 19},
                          {"05", 19}, {"-1", 19}, {"0", 0},  {"", 0}};
    Level l;
    World& w = l.world;
    GameObject& field = w.createObject("KickInput");
    auto& input = field.addComponent<InputField>();
    l.board->KickInput = &field;
    EXPECT_EQ(l.board->Kickplayer_ID, -1);
    for (const Step& s : steps) {
        input.setText(s.typed);
        l.board->Tiren();  // outside a room nobody is banned
        EXPECT_EQ(l.board->Kickplayer_ID, s.kept) << '"' << s.typed << '"';
    }
}

}  // namespace
}  // namespace hh::test
