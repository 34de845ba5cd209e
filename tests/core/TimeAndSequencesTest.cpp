/*
 * Runs worlds with chosen frame lengths and checks how real time becomes game time, fixed steps,
 * sequence waits and named invocations. Real time is scaled and clamped first; the fixed steps and
 * waits then follow the resulting game time. The expected counts are therefore the game time
 * divided by the step or interval, and many tests stop one frame short of a deadline before
 * crossing it.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"

namespace hh::test {
namespace {

class TimeTest : public ::testing::Test {
  protected:
    World world{WorldOptions::temporary()};
};

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    Recorder& r = world.createObject("r").addComponent<Recorder>();
    world.runFrames(50, 0.02);  // one real second
    EXPECT_EQ(r.fixedSteps, 50);
    // Slow motion: scale 0.1 and 0.005 s steps give 20 steps per real second.
    world.time().setTimeScale(0.1f);
    world.time().setFixedDeltaTime(0.005f);
    r.fixedSteps = 0;
    world.runFrames(50, 0.02);
    EXPECT_EQ(r.fixedSteps, 20);
    world.time().setTimeScale(1);
    world.time().setFixedDeltaTime(0.02f);
    r.fixedSteps = 0;
    // Ten frames of 0.04 make 0.4 s, which is two steps of 0.02 per frame.
    world.runFrames(10, 0.04);
    EXPECT_EQ(r.fixedSteps, 20);
}

// Notes the delta seen inside each fixed step and shortens the step during the second one. The
// note is taken before the change, so the second entry still holds the old length.
class StepLengthChanger : public Component {
    HH_COMPONENT(StepLengthChanger)
  public:
    void fixedStep() override {
        ++steps;
        seen.push_back(world().time().deltaTime());
        if (steps == 2) world().time().setFixedDeltaTime(0.005f);
    }
    int steps = 0;
    std::vector<float> seen;
};

TEST_F(TimeTest, StepLengthChangedMidFrameAppliesToTheNextStep) {
    auto& c = world.createObject("c").addComponent<StepLengthChanger>();
    world.runFrame(0.04);  // two steps of 0.02
    world.runFrame(0.02);  // then four steps of 0.005
    // Two steps from the first frame and four from the second, since 0.02 / 0.005 = 4.
    ASSERT_EQ(c.steps, 6);
    EXPECT_FLOAT_EQ(c.seen[1], 0.02f);
    EXPECT_FLOAT_EQ(c.seen[2], 0.005f);
}

TEST_F(TimeTest, LongFramesAreClampedToMaximumDeltaTime) {
    Recorder& r = world.createObject("r").addComponent<Recorder>();
    world.runFrame(5.0);
    EXPECT_NEAR(world.time().time(), 1.0 / 3.0, 1e-6);
    // The 5 s frame counts as a third of a second; divided by 0.02 that is 16.67, so 16 whole
    // steps run.
    EXPECT_EQ(r.fixedSteps, 16);
}

TEST_F(TimeTest, SequenceWaitsScaledSecondsThenActs) {
    Recorder& r = world.createObject("r").addComponent<Recorder>();
    std::vector<double> firedAt;
    r.startSequence()
        .wait(0.3)
        .then([&] { firedAt.push_back(world.time().time()); })
        .wait(1.0)
        .then([&] { firedAt.push_back(world.time().time()); });
    // 14 frames reach 0.28 s, just short of the wait; the fifteenth reaches 0.30.
    world.runFrames(14, 0.02);
    EXPECT_TRUE(firedAt.empty());
    world.runFrame(0.02);
    ASSERT_EQ(firedAt.size(), 1u);
    EXPECT_NEAR(firedAt[0], 0.3, 1e-6);
    world.time().setTimeScale(0.5f);  // game seconds, so real time doubles
    // At half scale each frame adds 0.01 game seconds, so the one-second wait needs 100 frames and
    // 99 must not be enough.
    world.runFrames(99, 0.02);
    EXPECT_EQ(firedAt.size(), 1u);
    world.runFrame(0.02);
    EXPECT_EQ(firedAt.size(), 2u);
}

TEST_F(TimeTest, StopAllDeactivationAndInactiveStartCancelSequences) {
    struct Case {
        const char* name;
        std::function<void(Recorder&)> interfere;
    };
    std::vector<Case> cases = {
        {"stop all and cancel by name",
         [](Recorder& r) {
             // The sequence and the named invocation each get their own cancel.
             r.stopAllSequences();
             r.cancelInvoke("later");
         }},
        {"deactivate", [](Recorder& r) { r.gameObject().setActive(false); }},
        {"destroy", [](Recorder& r) { r.gameObject().destroy(); }},
    };
    for (auto& c : cases) {
        Recorder& r = world.createObject(c.name).addComponent<Recorder>();
        Ref<GameObject> object = &r.gameObject();
        int fired = 0;
        r.startSequence().wait(0.1).then([&] { ++fired; });
        r.invoke("later", 0.1f, [&] { ++fired; });
        // One frame puts both timers under way, still well before 0.1 s.
        world.runFrame(0.02);
        c.interfere(r);
        // 0.4 s is far past the deadline, so anything not cancelled would have fired.
        world.runFrames(20, 0.02);
        EXPECT_EQ(fired, 0) << c.name;
        // The handle reads false in the destroy case. In the deactivate case this shows that
        // cancelled work does not resume.
        if (object) object->setActive(true);
        world.runFrames(20, 0.02);
        EXPECT_EQ(fired, 0) << c.name << ": nothing restarts by itself";
    }
    GameObject& hidden = world.createObject("hidden");
    Recorder& h = hidden.addComponent<Recorder>();
    hidden.setActive(false);
    // A sequence started on an inactive object is refused and gives back an invalid handle.
    EXPECT_FALSE(h.startSequence().then([] {}).valid());
}

TEST_F(TimeTest, RepeatedInvocationsRunUntilCancelledByName) {
    Recorder& r = world.createObject("r").addComponent<Recorder>();
    int ticks = 0, other = 0;
    r.invokeRepeating("countdown", 0.1f, 0.1f, [&] { ++ticks; });
    r.invokeRepeating("other", 0.1f, 0.1f, [&] { ++other; });
    world.runFrames(50, 0.02);  // 1 s: at 0.1, 0.2 … 1.0
    EXPECT_EQ(ticks, 10);
    EXPECT_TRUE(r.isInvoking("countdown"));
    r.cancelInvoke("countdown");
    EXPECT_FALSE(r.isInvoking("countdown"));
    world.runFrames(50, 0.02);
    EXPECT_EQ(ticks, 10);
    // Two seconds at 0.1 s each: cancelling by name left the other invocation of the same
    // component running.
    EXPECT_EQ(other, 20);
}

TEST_F(TimeTest, WaitFramesCountsFrames) {
    Recorder& r = world.createObject("r").addComponent<Recorder>();
    long at = -1;
    r.startSequence().waitFrames(3).then([&] { at = world.time().frameCount(); });
    // No frame has run since the sequence was started, so this is the count it began from.
    long started = world.time().frameCount();
    world.runFrames(5, 0.02);
    EXPECT_EQ(at, started + 3);
}

}  // namespace
}  // namespace hh::test
