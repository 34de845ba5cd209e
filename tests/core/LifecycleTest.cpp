/*
 * Drives small worlds through creation, activation, frames, destruction and scene loads, and
 * checks which component hooks run and in what order. Recorders made through the fixture append to
 * one journal, a frame is run with a chosen delta, and the journal is then compared. Clearing it
 * between steps leaves only the entries of the step under test. The last test steps two worlds
 * side by side to show that time, preferences and objects are not shared.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

namespace hh::test {
namespace {

// Reports how many children its transform has at the moment awake runs. The pointer must be set
// before then, because awake uses it without a check.
struct Probe : Component {
    HH_COMPONENT(Probe)
    std::vector<std::string>* seen = nullptr;
    void awake() override { seen->push_back(std::to_string(transform().childCount())); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    std::vector<std::string> journal;  // outlives the World, whose teardown still reports
    World world{WorldOptions::temporary()};

    // With the object active and no Construction open, awake and enable are already in the journal
    // when this returns. The reference stays good only while the world keeps the component.
    Recorder& make(const std::string& name, Transform* parent = nullptr) {
        return world.createObject(name, parent).addComponent<Recorder>(&journal);
    }
};

TEST_F(LifecycleTest, StartIsDeferredAndLoopsRunInOrder) {
    make("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a:awake", "a:enable"}));
    journal.clear();
    // The delta equals the default fixed step, so exactly one fixed step falls into this frame.
    world.runFrame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"a:start", "a:fixed", "a:frame", "a:after"}));
}

TEST_F(LifecycleTest, ComponentsRunInCreationOrder) {
    make("first");
    make("second");
    // Uses up both start calls, so the next frame shows the loops alone.
    world.runFrame(0.02);
    journal.clear();
    world.runFrame(0.02);
    // Order goes by phase first and by creation second: both fixed steps come before either frame
    // step.
    EXPECT_EQ(journal, (std::vector<std::string>{"first:fixed", "second:fixed", "first:frame",
                                                 "second:frame", "first:after", "second:after"}));
}

TEST_F(LifecycleTest, ConstructionWakesTreeOnlyWhenComplete) {
    std::vector<std::string> seenChildren;
    {
        // Holds awake back until c leaves scope. That is why seen can be assigned after
        // addComponent, and why the child created later is still counted.
        World::Construction c(world);
        GameObject& parent = world.createObject("parent");
        parent.addComponent<Probe>().seen = &seenChildren;
        world.createObject("child", &parent.transform());
        EXPECT_TRUE(seenChildren.empty());
    }
    EXPECT_EQ(seenChildren, std::vector<std::string>{"1"});
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject& o = world.createObject("late");
    // Set before the component is added, so even awake has to wait and not just enable.
    o.setActive(false);
    o.addComponent<Recorder>(&journal);
    world.runFrame(0.02);
    EXPECT_TRUE(journal.empty());
    o.setActive(true);
    world.runFrame(0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"late:awake", "late:enable", "late:start",
                                                 "late:fixed", "late:frame", "late:after"}));
}

TEST_F(LifecycleTest, DeactivatingParentDisablesSubtreeAndStopsItsLoops) {
    Recorder& parent = make("p");
    Recorder& child = make("c", &parent.transform());
    world.runFrame(0.02);
    journal.clear();
    parent.gameObject().setActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:disable", "c:disable"}));
    // Only the effective state of the child falls; its own flag stays set, which lets it come back
    // with the parent.
    EXPECT_TRUE(child.gameObject().activeSelf());
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    journal.clear();
    world.runFrame(0.02);
    EXPECT_TRUE(journal.empty());
    parent.gameObject().setActive(true);
    // Reactivation repeats enable without a second awake, again parent before child.
    EXPECT_EQ(journal, (std::vector<std::string>{"p:enable", "c:enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndHandlesReadGone) {
    Recorder& r = make("victim");
    Ref<GameObject> objectRef = &r.gameObject();
    Ref<Recorder> componentRef = &r;
    world.runFrame(0.02);
    journal.clear();
    r.gameObject().destroy();
    EXPECT_TRUE(objectRef);  // still there until the flush
    // A zero delta yields no fixed step, so victim:fixed is absent below, yet the frame still
    // reaches the flush.
    world.runFrame(0.0);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    // The rest of the frame still runs for it; the hooks come at the flush.
    EXPECT_EQ(journal, (std::vector<std::string>{"victim:frame", "victim:after", "victim:disable",
                                                 "victim:destroy"}));
    EXPECT_EQ(world.find("victim"), nullptr);
}

TEST_F(LifecycleTest, OnDestroyCanRescueChildren) {
    Recorder& dying = make("body");
    GameObject& anchor = world.createObject("Archor", &dying.transform());
    GameObject& lost = world.createObject("lost", &dying.transform());
    Ref<GameObject> anchorRef = &anchor, lostRef = &lost;
    // Runs during the flush while the children are still attached. Moving anchor to the root takes
    // it out of the dying subtree; lost stays in it and goes too.
    dying.onDestroyHook = [&](Recorder&) { anchor.transform().setParent(nullptr); };
    dying.gameObject().destroy();
    world.runFrame(0.02);
    EXPECT_TRUE(anchorRef);
    EXPECT_FALSE(lostRef);
    EXPECT_EQ(world.find("Archor"), &anchor);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesObject) {
    Recorder& r = make("o");
    GameObject& o = r.gameObject();
    // Destroys the component alone; the object lives on, so o remains usable below.
    world.destroy(r);
    EXPECT_EQ(o.getComponent<Recorder>(), nullptr);  // lookups skip it at once
    world.runFrame(0.02);
    EXPECT_TRUE(o.components().empty());
}

TEST_F(LifecycleTest, SceneLoadIsDeferredAndKeepsSurvivors) {
    static std::vector<std::string> events;
    // The static vector keeps its content if the test is repeated in one process.
    events.clear();
    world.scenes().add(
        "Level", [&](World& w) { w.createObject("levelThing").addComponent<Recorder>(&journal); });
    world.scenes().onSceneLoaded([&](const std::string& n) {
        events.push_back("loaded " + n);
        journal.push_back("loaded");
    });
    make("old");
    GameObject& keeper = world.createObject("keeper");
    world.keepAcrossSceneLoads(keeper);
    // Only queues the load and tells whether the name is known; the old objects are still found
    // until the next frame.
    ASSERT_TRUE(world.scenes().load("Level"));
    EXPECT_FALSE(world.scenes().load("Nowhere"));
    EXPECT_NE(world.find("old"), nullptr);
    journal.clear();
    world.runFrame(0.02);
    EXPECT_EQ(world.find("old"), nullptr);
    EXPECT_NE(world.find("keeper"), nullptr);
    EXPECT_NE(world.find("levelThing"), nullptr);
    EXPECT_EQ(world.scenes().activeName(), "Level");
    EXPECT_EQ(events, std::vector<std::string>{"loaded Level"});
    // The loaded hook runs after the new objects woke and before they start.
    auto at = [&](const std::string& s) {
        return std::find(journal.begin(), journal.end(), s) - journal.begin();
    };
    EXPECT_LT(at("levelThing:enable"), at("loaded"));
    // The journal is not cleared here, so positions from both frames can be compared.
    world.runFrame(0.02);
    EXPECT_LT(at("loaded"), at("levelThing:start"));
}

TEST(TwoWorlds, StepIndependently) {
    World a(WorldOptions::temporary("a")), b(WorldOptions::temporary("b"));
    Recorder& ra = a.createObject("x").addComponent<Recorder>();
    Recorder& rb = b.createObject("x").addComponent<Recorder>();
    // Three frames of 0.02 make 0.06 s, or 12 steps of 0.005, while the other world keeps 0.02 and
    // takes one step per frame.
    b.time().setFixedDeltaTime(0.005f);
    a.runFrames(10, 0.02);
    b.runFrames(3, 0.02);
    EXPECT_EQ(ra.fixedSteps, 10);
    EXPECT_EQ(rb.fixedSteps, 12);
    EXPECT_EQ(a.time().frameCount(), 10);
    EXPECT_EQ(b.time().frameCount(), 3);
    a.prefs().setInt("k", 1);
    EXPECT_FALSE(b.prefs().hasKey("k"));
    EXPECT_NE(a.find("x"), b.find("x"));
}

}  // namespace
}  // namespace hh::test
