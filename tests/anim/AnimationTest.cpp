/*
 * Plays animation clips on objects built from JSON and checks what they do to transforms, sprites,
 * colliders and active flags. The fixture parses its clips into the world's AnimationLibrary, and
 * objects then refer to them by name, so a clip has to be added before a test plays it. Time moves
 * only when a test runs frames, which makes poses at a given moment predictable. The last test
 * needs no world: it feeds bad clip descriptions straight to the parser.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/core/JsonContent.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {
namespace {

class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() {
        registerAnimComponents(world.componentTypes());
        registerRenderComponents(world.componentTypes());
        registerPhysicsComponents(world.componentTypes());
        // The door rises 4 units in one second, so it stands at y = 2 at 0.5 s, the moment the
        // lamp's key turns it on. Curve paths are relative to the object holding the Animation.
        addClip(R"({"name": "door_open", "length": 1, "wrap": "Once", "curves": [
            {"path": "Door", "property": "position", "keys": [[0, [0, 0]], [1, [0, 4]]]},
            {"path": "Door/Lamp", "property": "active", "keys": [[0, false], [0.5, true]]},
            {"path": "Door", "property": "color", "keys": [[0, "#FFFFFFFF"], [1, "#FF000080"]]}]})");
        addClip(R"({"name": "rotate_cw_8s", "length": 8, "wrap": "Loop", "curves": [
            {"path": "", "property": "rotation", "keys": [[0, 0], [8, -360]]}]})");
        addClip(R"({"name": "dog_idle", "length": 1, "wrap": "Loop", "curves": [
            {"path": "", "property": "sprite", "keys": [[0, "dog.idle"]]}]})");
        addClip(R"({"name": "dog_run", "length": 1, "wrap": "Loop", "curves": [
            {"path": "", "property": "sprite", "keys": [[0, "dog.run"]]}]})");
    }
    // ASSERT_TRUE returns from the enclosing function, which must be void, so it can't stand in
    // the constructor itself. A failure leaves only this call; the constructor goes on with the
    // next clip.
    void addClip(const char* text) {
        std::string error;
        auto clip = AnimationClip::fromJson(nlohmann::json::parse(text), &error);
        ASSERT_TRUE(clip) << error;
        world.service<AnimationLibrary>().add(std::move(*clip));
    }
    GameObject& build(const char* text) {
        GameObject* o = buildObject(world, nlohmann::json::parse(text), nullptr);
        EXPECT_NE(o, nullptr);
        return *o;
    }
    // Fifty frames of 0.02 s make a second. Adding 0.5 before the cast rounds to the nearest
    // frame, so a product just below a whole number doesn't lose one.
    void seconds(float s) { world.runFrames(static_cast<int>(s * 50 + 0.5f), 0.02); }

    // Members are initialised before the constructor body runs, so the body can already register
    // types and add clips here.
    World world{WorldOptions::temporary()};
};

// Child names must match the paths in door_open. The lamp starts inactive so that the clip's
// switch can be seen, and the door needs its SpriteRenderer for the color curve.
constexpr const char* kGate = R"({"name": "Gate",
    "components": [{"type": "Animation", "clips": ["door_open"]}],
    "children": [{"name": "Door", "components": [
        {"type": "SpriteRenderer"}, {"type": "BoxCollider2D", "size": [1, 2]}],
      "children": [{"name": "Lamp", "active": false}]}]})";

TEST_F(AnimationTest, PlayStopAndIsPlayingByTheGamesClipNames) {
    GameObject& gate = build(kGate);
    auto* anim = gate.getComponent<Animation>();
    Transform& door = *gate.transform().find("Door");
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->play("chuizi")) << "not one of its clips";
    EXPECT_FALSE(anim->play("chuizi"));
    size_t reports = 0;
    // Each log line adds at most one, so two failed plays that both logged would give 2.
    for (const auto& line : world.log().lines())
        reports += line.text.find("动画不存在: chuizi") != std::string::npos;
    EXPECT_EQ(reports, 1u) << "a missing clip asked for every frame is reported once";
    ASSERT_TRUE(anim->play("door_open"));
    EXPECT_TRUE(anim->isPlaying("door_open"));
    seconds(0.5f);
    // The door covers 0.08 units per frame at 4 units a second, so the tolerance of 0.05 also
    // catches a clip that is one frame early or late.
    EXPECT_NEAR(door.localPosition().y, 2, 0.05);
    EXPECT_TRUE(door.find("Lamp")->gameObject().activeSelf());
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(anim->time("door_open"), 0) << "stopping rewinds";
    seconds(0.2f);
    EXPECT_NEAR(door.localPosition().y, 2, 0.05) << "a stopped clip leaves its pose";
    // Playing after a stop starts from 0 again; 1.2 s then runs past the end of the one-second
    // clip.
    anim->play("door_open");
    seconds(1.2f);
    EXPECT_FALSE(anim->isPlaying()) << "a Once clip stops at its end";
    EXPECT_NEAR(door.localPosition().y, 4, 1e-4) << "and keeps its last pose";
    auto col = door.gameObject().getComponent<SpriteRenderer>()->color();
    // The last color key ends in hex 80, which is 128 of 255.
    EXPECT_NEAR(col.a, 128 / 255.0f, 1e-3);
    EXPECT_FLOAT_EQ(anim->length("door_open"), 1);
}

TEST_F(AnimationTest, AClipMovesTheColliderThePhysicsSees) {
    GameObject& gate = build(kGate);
    auto& physics = PhysicsWorld::of(world);
    auto* collider = gate.transform().find("Door")->gameObject().getComponent<BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    // The query answers before any frame has run, so this is the door's starting place.
    EXPECT_EQ(physics.overlapPoint({0, 0}), collider);
    gate.getComponent<Animation>()->play("door_open");
    seconds(1.1f);
    // The door has moved 4 units, twice its collider's height of 2, so the old and new places
    // can't overlap.
    EXPECT_EQ(physics.overlapPoint({0, 0}), nullptr) << "the door has moved up";
    EXPECT_EQ(physics.overlapPoint({0, 4}), collider);
}

TEST_F(AnimationTest, LoopsWrapAndSpeedAndTimeCanBeSet) {
    GameObject& wheel = build(R"({"name": "Wheel", "components": [
        {"type": "Animation", "clip": "rotate_cw_8s", "playAutomatically": true}]})");
    auto* anim = wheel.getComponent<Animation>();
    // Nobody calls play here: playAutomatically has to have started the clip by the end of the
    // first frame.
    world.runFrame(0.02);
    EXPECT_TRUE(anim->isPlaying("rotate_cw_8s"));
    anim->setTime("rotate_cw_8s", 6);  // a phase, as rotating platforms start
    seconds(4);                        // 10 s: two seconds into the second turn
    // The clip turns -360 degrees in 8 s, or -45 a second. Starting at 6 s, 4 s more make 10,
    // which wraps to 2 s: -90 degrees, read back as 270.
    EXPECT_NEAR(wheel.transform().localEulerZ(), 270, 0.5);
    anim->setSpeed("rotate_cw_8s", 0);  // slow motion freezes it
    float before = wheel.transform().localEulerZ();
    seconds(1);
    EXPECT_FLOAT_EQ(wheel.transform().localEulerZ(), before);
    // Speed 0 holds the clip in place but doesn't end it, unlike stop.
    EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimationTest, AnimatorFollowsItsParameters) {
    // States are written as state:clip and transitions as from->to:condition, with * standing for
    // whichever state is current.
    GameObject& dog = build(R"({"name": "Dog", "components": [{"type": "SpriteRenderer"},
        {"type": "Animator", "states": ["idle:dog_idle", "run:dog_run"], "defaultState": "idle",
         "transitions": ["*->run:state==1", "run->idle:state==0"]}]})");
    auto* animator = dog.getComponent<Animator>();
    auto* sprite = dog.getComponent<SpriteRenderer>();
    // The default state's sprite is checked only after a frame, since the clip is what sets it.
    world.runFrame(0.02);
    EXPECT_EQ(sprite->spriteName(), "dog.idle");
    animator->setInteger("state", 1);
    world.runFrame(0.02);
    EXPECT_EQ(animator->currentState(), "run");
    EXPECT_EQ(sprite->spriteName(), "dog.run");
    // The parameter changes while the animator is disabled; the value is kept, and the first frame
    // after enabling acts on it.
    animator->setInteger("state", 0);
    animator->setEnabled(false);  // a disabled animator holds its pose
    world.runFrame(0.02);
    EXPECT_EQ(sprite->spriteName(), "dog.run");
    animator->setEnabled(true);
    world.runFrame(0.02);
    EXPECT_EQ(sprite->spriteName(), "dog.idle");
}

TEST(AnimationClipFormat, MalformedClipsAreRefused) {
    // Each text is valid JSON, so parse succeeds and the refusal has to come from fromJson: no
    // name, zero length, unknown wrap, unknown property, a single number where a position needs a
    // pair, and a color with non-hex digits.
    for (const char* bad : {
             R"({"length": 1})",
             R"({"name": "x", "length": 0})",
             R"({"name": "x", "wrap": "Bounce"})",
             R"({"name": "x", "curves": [{"property": "wobble", "keys": []}]})",
             R"({"name": "x", "curves": [{"property": "position", "keys": [[0, 5]]}]})",
             R"({"name": "x", "curves": [{"property": "color", "keys": [[0, "#GG0000"]]}]})",
         }) {
        // Fresh for each case, so a message left from the previous one can't pass the check below.
        std::string error;
        EXPECT_FALSE(AnimationClip::fromJson(nlohmann::json::parse(bad), &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace hh
