// The camera zoom zone and the two-finger zoom, the cape, the pose figures' look and the hook
// line's shock carrier.
#include <gtest/gtest.h>

#include "BondsFixture.h"
#include "character/accessories/CameraZoom.h"
#include "character/accessories/Zoom_Camera.h"
#include "character/accessories/pifeng.h"
#include "character/accessories/tail_Test.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::test {
namespace {

TEST(Accessories, TwoFingersAndTheWheelZoomWithinTheLimits) {
    struct Case {
        const char* name;
        float fingerSpread;  // pixels the fingers move apart (negative: together), per frame
        float scroll;        // wheel notches per frame
        int frames;
        float distance;  // expected afterwards, from 10
    };
    // Each frame a spread of 24 pixels changes the distance by 24 x 1 x 1/60 = 0.4 units; a
    // wheel notch by one unit.
    const Case cases[] = {
        {"spreading brings the camera closer", 24, 0, 10, 6},
        {"pinching takes it away", -24, 0, 10, 14},
        {"never closer than 5", 60, 0, 10, 5},
        {"the wheel forward comes closer", 0, 1, 3, 7},
        {"the wheel back goes away", 0, -1, 3, 13},
        {"the wheel never closer than 5", 0, 20, 1, 5},
        {"the wheel never further than 30", 0, -40, 1, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world(WorldOptions::temporary("zoom"));
        Input& input = world.service<Input>();
        GameObject& cameraObject = world.createObject("Main Camera");
        auto& camera = cameraObject.addComponent<Camera>();
        auto& zoom = world.createObject("Zoom").addComponent<Zoom_Camera>();
        zoom.camera = &camera;
        float left = 300, right = 700;
        if (c.fingerSpread != 0) {
            input.pointerDown(1, {left, 300});
            input.pointerDown(2, {right, 300});
        }
        world.runFrame(1.0 / 60);
        for (int i = 0; i < c.frames; ++i) {
            if (c.fingerSpread != 0) {
                left -= c.fingerSpread / 2;
                right += c.fingerSpread / 2;
                input.pointerMove(1, {left, 300});
                input.pointerMove(2, {right, 300});
            }
            if (c.scroll != 0) input.scroll(c.scroll);
            world.runFrame(1.0 / 60);
        }
        EXPECT_NEAR(zoom.distance, c.distance, 0.01f);
        EXPECT_NEAR(camera.orthographicSize(), c.distance * Zoom_Camera::kSizePerDistance, 0.01f);
    }
}

TEST(Accessories, TheZoneTheCapeThePoseAndTheShockCarrierFollowTheirCharacter) {
    auto p = startPlayers(2);
    Player& a = *p[0];
    Player& b = *p[1];

    // A camera zone: A's own character sets the view, B's copy on A's screen does not.
    Camera* camera = Camera::main(a.world());
    ASSERT_NE(camera, nullptr);
    auto& zone = a.world().createObject("Zone").addComponent<CameraZoom>();
    zone.CamZoom = 9;
    camera->setOrthographicSize(4);
    zone.onTriggerEnter(*a.body(b.userId())->gameObject().getComponent<Collider2D>());
    EXPECT_EQ(camera->orthographicSize(), 4);
    zone.onTriggerEnter(*a.own()->gameObject().getComponent<Collider2D>());
    EXPECT_EQ(camera->orthographicSize(), 9);

    // The cape hangs 0.3 above the character, on every copy.
    frames(p, 5);
    for (Player* seer : {&a, &b}) {
        PlayerController* pc = seer->body(a.userId());
        auto* cape = pc->transform().parent()->find("Accessories/Cape/Pifeng");
        ASSERT_NE(cape, nullptr);
        Rigidbody2D* anchor = cape->gameObject().getComponent<pifeng>()->myrig.get();
        Rigidbody2D* body = pc->gameObject().getComponent<Rigidbody2D>();
        ASSERT_NE(anchor, nullptr);
        EXPECT_NEAR(anchor->position().y, body->position().y + 0.3f, 0.05f);
        EXPECT_NEAR(anchor->position().x, body->position().x, 0.05f);
    }

    // A pose figure wears the look the body wears when it first shows.
    PlayerController* main = a.own();
    main->my_sprite->setSprite("look03.active");
    main->Dongzuo(0);
    frames(p, 2);
    auto* figure = main->Dongzuo_Obj->transform().find("Dongzuo0/Figure");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->gameObject().getComponent<SpriteRenderer>()->sprite(),
              main->my_sprite->sprite());

    // A shocked character's drawn hook line carries the shock; touching its own does nothing.
    Transform* line = main->transform().parent()->find("HookLine");
    auto* carrier = line->gameObject().getComponent<tail_Test>();
    ASSERT_NE(carrier, nullptr);
    auto* lineRenderer = line->gameObject().getComponent<LineRenderer>();
    lineRenderer->setEnabled(true);
    line->gameObject().getComponent<EdgeCollider2D>()->setPoints({{0, 0}, {3, 1}});
    main->Be_Elec(0.2f);
    carrier->frameStep();  // with the line drawn: the hook's own step would take it down
    GameObject& tail = line->child(0)->gameObject();
    EXPECT_TRUE(tail.activeSelf());
    EXPECT_TRUE(tail.getComponent<EdgeCollider2D>()->points() ==
                std::vector<Vec2>({{0, 0}, {3, 1}}));
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        return !main->be_elected && main->My_Character == Player_Status::Alive;
    }));
    EXPECT_FALSE(tail.activeSelf());
    carrier->onTriggerEnter(*main->Electricity->getComponent<Collider2D>());
    EXPECT_FALSE(main->be_elected);
    // Another character's shock does: its time runs here too.
    PlayerController* other = a.body(b.userId());
    other->elect_time = 2.5f;
    carrier->onTriggerEnter(*other->Electricity->getComponent<Collider2D>());
    EXPECT_TRUE(main->be_elected);
    EXPECT_FLOAT_EQ(main->elect_time, 2.5f);
    lineRenderer->setEnabled(false);
}

}  // namespace
}  // namespace hh::test
