/*
 * Checks which trigger and collision messages the physics world sends, who hears them and in what
 * order, while objects move, switch on and off, change shape or change layer. The usual round is
 * to set a scene, step(), and read the log with take(), which also clears it so that the next
 * check sees only what is new. Where only one listener matters, heardBy() narrows the log to that
 * object's lines. Full comparisons with ElementsAre also fix the order between listeners.
 */
#include <algorithm>

#include "PhysicsTestKit.h"

namespace hh::physics_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Keeps the lines whose listener is who and cuts that name off: for "Zone", the line "Zone enter
// Hero" becomes "enter Hero". The space in the prefix matters, since without it "Zone" would also
// match "ZoneA".
std::vector<std::string> heardBy(const std::vector<std::string>& events, const std::string& who) {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.rfind(who + " ", 0) == 0) out.push_back(e.substr(who.size() + 1));
    return out;
}

using TriggerEvents = PhysicsTest;

TEST_F(TriggerEvents, PassingThroughAZoneGivesEnterThenAStayEveryStepThenExit) {
    box("Zone", {0, 0}, {1, 1}, true);
    GameObject& hero = body("Hero", {-2, 0}, {0.5f, 0.5f});
    // Gravity is zero, so the hero moves in a straight line. It touches the zone while its centre
    // is between x = -0.75 and 0.75, the 1.5 m used below.
    hero.getComponent<Rigidbody2D>()->setVelocity({5, 0});

    std::vector<std::string> perStep;
    for (int i = 0; i < 40; ++i) {
        step();
        auto e = heardBy(take(), "Zone");
        // One line at most per step: the step that brings the enter must not bring a stay or an
        // exit too.
        ASSERT_LE(e.size(), 1u) << "step " << i;
        // Quiet steps get a placeholder, so the index in perStep stays equal to the step number.
        perStep.push_back(e.empty() ? "-" : e[0]);
    }
    // Collapse the timeline: nothing, enter, stays, exit, nothing.
    auto first = std::find(perStep.begin(), perStep.end(), "enter Hero");
    ASSERT_NE(first, perStep.end());
    // The search starts from the enter, so an exit that came before it could not satisfy the test.
    auto exit = std::find(first, perStep.end(), "exit Hero");
    ASSERT_NE(exit, perStep.end());
    EXPECT_TRUE(std::all_of(perStep.begin(), first, [](auto& s) { return s == "-"; }));
    EXPECT_GE(exit - first, 5);  // 1.5 m at 5 m/s: several steps inside
    EXPECT_TRUE(std::all_of(first + 1, exit, [](auto& s) { return s == "stay Hero"; }));
    EXPECT_TRUE(std::all_of(exit + 1, perStep.end(), [](auto& s) { return s == "-"; }));
}

TEST_F(TriggerEvents, BothSidesHearAndChildCollidersReportToTheirBodysObject) {
    box("Zone", {0, 0}, {2, 2}, true);
    GameObject& hero = body("Hero", {5, 0}, {0.5f, 0.5f});
    // The offset of -5 from a hero at x = 5 puts the hammer in the middle of the zone, while the
    // hero's own box stays well outside. Whatever the hero hears must come through its child.
    GameObject& hammer = box("Hammer", {-5, 0}, {0.5f, 0.5f}, true, &hero.transform());
    step();
    EXPECT_THAT(take(), ElementsAre("Zone enter Hammer", "Hammer enter Zone", "Hero enter Zone"));
    EXPECT_EQ(hammer.getComponent<Collider2D>()->attachedRigidbody(),
              hero.getComponent<Rigidbody2D>());
}

TEST_F(TriggerEvents, EnableDisableDeactivateAndDestroyWhileOverlapping) {
    // The target is solid, not a trigger. One trigger in the pair is enough for these events.
    box("Target", {0, 0}, {2, 2}, false);
    GameObject& hero = body("Hero", {4, 0}, {0.5f, 0.5f});
    GameObject& hammer = box("Hammer", {-4, 0}, {0.5f, 0.5f}, true, &hero.transform());
    auto* hammerCollider = hammer.getComponent<Collider2D>();
    hammerCollider->setEnabled(false);
    step(3);
    EXPECT_THAT(take(), IsEmpty());

    hammerCollider->setEnabled(true);  // switched on inside the target: a new hit
    step();
    EXPECT_THAT(heardBy(take(), "Target"), ElementsAre("enter Hammer"));
    step();
    EXPECT_THAT(heardBy(take(), "Target"), ElementsAre("stay Hammer"));

    hammerCollider->setEnabled(false);
    step();
    // Only the collider is off. The hammer object is still active, so its own log hears the exit
    // too, unlike after setActive(false) below.
    EXPECT_THAT(take(),
                ElementsAre("Target exit Hammer", "Hammer exit Target", "Hero exit Target"));
    step();
    EXPECT_THAT(take(), IsEmpty());

    hammerCollider->setEnabled(true);
    step();
    // Throws the new enter away, so the next comparison holds only what the deactivation causes.
    take();
    hammer.setActive(false);  // the hidden object hears nothing; its body's object does
    step();
    EXPECT_THAT(take(), ElementsAre("Target exit Hammer", "Hero exit Target"));
    hammer.setActive(true);
    step();
    EXPECT_THAT(heardBy(take(), "Target"), ElementsAre("enter Hammer"));

    hammer.destroy();  // exits reach the survivors when the destruction runs
    // Runs the pending destruction without a step, so the exits checked next cannot come from the
    // simulation. The two steps after it show that they are not sent a second time.
    world.flushDestroyed();
    EXPECT_THAT(take(), ElementsAre("Target exit Hammer", "Hero exit Target"));
    step(2);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(TriggerEvents, DisableAndEnableWithinOneFrameGivesExitBeforeTheNewEnter) {
    box("Zone", {0, 0}, {2, 2}, true);
    GameObject& hero = body("Hero", {0, 0}, {0.5f, 0.5f});
    step();
    take();
    auto* c = hero.getComponent<Collider2D>();
    // By the next step the collider is enabled again in the same place, so comparing only the
    // state at step time would miss the change. The old contact must still end and a new one
    // begin.
    c->setEnabled(false);
    c->setEnabled(true);
    step();
    EXPECT_THAT(heardBy(take(), "Zone"), ElementsAre("exit Hero", "enter Hero"));
}

TEST_F(TriggerEvents, RebuildingTheShapeWhileOverlappingIsNotANewContact) {
    box("Mushroom_Up", {0, 0}, {3, 3}, true);
    GameObject& hero = body("Hero", {0, 0}, {0.5f, 0.5f});
    auto* collider = hero.getComponent<BoxCollider2D>();
    step();
    EXPECT_THAT(heardBy(take(), "Mushroom_Up"), ElementsAre("enter Hero"));

    // Runs one step and demands that the zone hears a single stay. It relies on the enter having
    // been taken already, and each change made before a call must leave the hero inside the zone.
    auto onlyStays = [&](const char* what) {
        step();
        EXPECT_THAT(heardBy(take(), "Mushroom_Up"), ElementsAre("stay Hero")) << what;
    };
    hero.transform().setLocalScale({-1, 1, 1});
    onlyStays("facing flip");
    hero.transform().setLocalScale({-1.5f, -1, 1});
    onlyStays("size step and gravity flip");
    // The x scale is now -1.5, so this offset moves the box centre to about -0.45, still well
    // inside a zone that reaches from -1.5 to 1.5.
    collider->setOffset({0.3f, 0});
    onlyStays("offset");
    collider->setSize({1, 0.2f});
    onlyStays("size");
    hero.getComponent<Rigidbody2D>()->setBodyType(BodyType::Kinematic);
    onlyStays("body type change");

    // With the scale of -1.5 the box centre lands near x = -7.5.
    collider->setOffset({5, 0});  // now the rebuilt shape is outside
    step();
    EXPECT_THAT(heardBy(take(), "Mushroom_Up"), ElementsAre("exit Hero"));
}

// A character's trigger child (its hammer zone) turns with it: each turn meets the zone on the new
// side and leaves the old one in the same step, turn after turn.
TEST_F(TriggerEvents, ATurningTriggerChildMeetsTheOtherSideInTheSameStep) {
    box("Left", {-1.5f, 0}, {1, 1}, true);
    box("Right", {1.5f, 0}, {1, 1}, true);
    GameObject& hero = body("Hero", {0, 0}, {0.5f, 0.5f});
    Collider2D* hammer =
        box("Hammer", {1.5f, 0}, {0.5f, 0.5f}, true, &hero.transform()).getComponent<Collider2D>();
    step();
    EXPECT_THAT(heardBy(take(), "Hammer"), ElementsAre("enter Right"));
    for (int turn = 1; turn <= 6; ++turn) {
        const bool left = turn % 2 == 1;
        // Mirroring the parent moves the child from x = 1.5 to -1.5 or back. Odd turns face left,
        // even turns face right.
        hero.transform().setLocalScale({left ? -1.0f : 1.0f, 1, 1});
        // Seen at once by queries, before any step.
        auto found = physics().overlapPointAll({left ? -1.7f : 1.7f, 0});
        // The zone covers this point as well, so the hammer is looked for among the results and
        // not expected alone.
        EXPECT_NE(std::find(found.begin(), found.end(), hammer), found.end()) << "turn " << turn;
        step();
        // The enter on the new side is delivered ahead of the exit from the old one, although both
        // belong to the same step.
        EXPECT_THAT(heardBy(take(), "Hammer"), ElementsAre(left ? "enter Left" : "enter Right",
                                                           left ? "exit Right" : "exit Left"))
            << "turn " << turn;
    }
}

TEST_F(TriggerEvents, OneStepDeliversEntersThenStaysThenExits) {
    box("Wind", {0, 0}, {10, 10}, true);
    box("ZoneA", {-2, 0}, {1, 1}, true);
    box("ZoneB", {2, 0}, {1, 1}, true);
    GameObject& hero = body("Hero", {-2, 0}, {0.5f, 0.5f});
    step();
    take();
    hero.transform().setPosition(Vec2{2, 0});  // teleport from A to B, still in the wind
    step();
    // Wind was created first, yet its stay comes second: events are grouped by kind, not by the
    // age of the zone.
    EXPECT_THAT(heardBy(take(), "Hero"), ElementsAre("enter ZoneB", "stay Wind", "exit ZoneA"));
}

TEST_F(TriggerEvents, TriggerPairsAndSolidContactBegin) {
    world.service<PhysicsWorld>().setGravity({0, -9.81f});
    box("Ground", {0, -1}, {10, 1}, false);
    box("Fire", {3, 0}, {1, 1}, true);
    GameObject& hero = body("Hero", {0, 1}, {0.5f, 0.5f});
    GameObject& lantern = body("Lantern", {3, 0}, {0.4f, 0.4f}, /*trigger=*/true);
    // Without gravity the lantern stays inside the fire for the whole run. Step 1 gives the enter
    // and the other 59 steps give one stay each.
    lantern.getComponent<Rigidbody2D>()->setGravityScale(0);
    step(60);
    auto all = take();
    // Lines of two unrelated pairs are mixed in this log, so each is counted instead of matching
    // the whole sequence.
    EXPECT_EQ(std::count(all.begin(), all.end(), "Hero hit Ground"), 1);  // begin only
    EXPECT_EQ(std::count(all.begin(), all.end(), "Ground hit Hero"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Lantern enter Fire"), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), "Fire stay Lantern"), 59);
    // The ground's top is at -1 + 0.5 = -0.5, and half the hero's height of 0.5 brings its centre
    // to -0.25.
    EXPECT_NEAR(hero.transform().position().y, -0.25f, 0.02f);  // resting on the ground
}

TEST_F(TriggerEvents, KinematicTriggersMeetStaticZonesButStaticBodiesDoNot) {
    box("Respawn", {0, 0}, {1, 1}, true);
    GameObject& anchor = body("Anchor", {-3, 0}, {0.2f, 0.2f}, true, BodyType::Kinematic);
    GameObject& dead = body("Dead", {3, 0}, {0.2f, 0.2f}, false, BodyType::Static);
    // (Static bodies meet nothing static; the anchor is kept clear of this one.)
    step();
    anchor.transform().setPosition(Vec2{0, 0});
    // Overlaps the zone, whose edge is at x = 0.5, but stays clear of the anchor, which ends at
    // 0.1. Any line naming Dead would therefore come from the static pair.
    dead.transform().setPosition(Vec2{0.4f, 0});
    step();
    EXPECT_THAT(take(), ElementsAre("Respawn enter Anchor", "Anchor enter Respawn"));
    step();
    EXPECT_THAT(take(), ElementsAre("Respawn stay Anchor", "Anchor stay Respawn"));
    // Dead is still inside the zone at this point, so the exits below must name the anchor alone.
    anchor.transform().setPosition(Vec2{-3, 0});
    step();
    EXPECT_THAT(take(), ElementsAre("Respawn exit Anchor", "Anchor exit Respawn"));
}

TEST_F(TriggerEvents, LayerMatrixDecidesWhichLayersMeet) {
    PhysicsWorld& p = physics();
    GameObject& zone = box("Gravity", {0, 0}, {2, 2}, true);
    zone.setLayer(11);
    GameObject& hero = body("Hero", {0, 0}, {0.5f, 0.5f});
    hero.setLayer(8);
    p.setLayerCollision(8, 11, false);
    // The pair was set as (8, 11) and is read as (11, 8): the matrix is symmetric. The mask of
    // layer 8 then has every bit set except bit 11.
    EXPECT_FALSE(p.layersCollide(11, 8));
    EXPECT_EQ(p.collisionMask(8), ~(1u << 11));
    step(2);
    EXPECT_THAT(take(), IsEmpty());

    // Nothing moves here. Allowing the pair is enough to turn the existing overlap into an enter
    // at the next step.
    p.setLayerCollision(11, 8, true);
    step();
    EXPECT_THAT(heardBy(take(), "Gravity"), ElementsAre("enter Hero"));

    p.setLayerCollision(10, 11, false);
    // The overlap stays as it was, but the new layer may not meet the zone, so the contact ends
    // with a normal exit. Going back to layer 8 starts a fresh one.
    hero.setLayer(10);  // the steered body's layer does not meet the zone's
    step();
    EXPECT_THAT(heardBy(take(), "Gravity"), ElementsAre("exit Hero"));
    hero.setLayer(8);
    step();
    EXPECT_THAT(heardBy(take(), "Gravity"), ElementsAre("enter Hero"));
}

TEST_F(TriggerEvents, SolidsOnLayersThatDoNotMeetPassThrough) {
    physics().setGravity({0, -9.81f});
    box("Ground", {0, -1}, {10, 1}, false).setLayer(3);
    GameObject& ghost = body("Ghost", {0, 1}, {0.5f, 0.5f});
    ghost.setLayer(4);
    physics().setLayerCollision(3, 4, false);
    step(100);
    // A landing would have stopped the ghost at about y = -0.25, so a height below -5 means it
    // fell straight through. The empty log shows that no hit was reported on the way.
    EXPECT_LT(ghost.transform().position().y, -5);
    EXPECT_THAT(take(), IsEmpty());
}

}  // namespace
}  // namespace hh::physics_test
