/*
 * Checks the objects a room shares between its players: that everyone builds the same list, that a
 * pushed box comes to rest at the same place on both screens, and that boxes, toys and dead bodies
 * go home or vanish on time. Most tests set a body's position directly on the side that controls
 * it, run steps until a condition holds, and then compare the other player's copy. Waits are
 * counted in steps of 0.02 s. One test skips the network and feeds hand-made stream data straight
 * into a box's sync component.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "LevelLabFixture.h"
#include "level/objects/RigidbodySyncView.h"
#include "level/objects/RoomState.h"

namespace hh::test {
namespace {

class RoomObjects : public LevelLab {};

TEST_F(RoomObjects, HolderMakesTheSameObjectsInTheSameOrderForEveryone) {
    begin(2, "{}", "ObjectsLab");
    letOthersSee();
    for (int p = 0; p < 2; ++p) {
        auto& list = board(p).RoomOBJ;
        // Entry 0 is the controlling object; the box, plank and barrel follow as 1, 2 and 3. An
        // object's myorderid equals its place in this list, so the same number has to mean the
        // same object for every player.
        ASSERT_EQ(list.size(), 4u) << "player " << p;
        EXPECT_TRUE(list[0]->iscontrol);
        const char* names[] = {"Box", "Plank", "Barrel"};
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(list[static_cast<size_t>(i)]->gameObject().name(), names[i - 1]);
            EXPECT_EQ(list[static_cast<size_t>(i)]->myorderid, i);
        }
        // Placeholders are never shown.
        EXPECT_FALSE(world(p).find("RoomObj_Control/Box")->activeSelf());
    }
    // The starting pose is the placeholder's.
    EXPECT_EQ(roomObject(1, kBox)->originalpos.xy(),
              world(1).find("RoomObj_Control/Box")->transform().position().xy());
}

TEST_F(RoomObjects, BoxPushedByTheHostSitsStillOnTheOtherScreenWithinAFifthOfASecond) {
    begin(2, "{}", "ObjectsLab");
    // Player 1's character is moved out of the way, so the box is moved by player 0's push alone.
    parkAside(1, -5);
    PlayerController& pusher = own(0);
    place(pusher, {3.5f, 0.6f});
    Vec2 start = bodyOf(0, kBox).position();
    call("right");
    steps(70);
    call("none");
    // The pusher is taken off the box, so that it can come to rest by itself.
    place(pusher, {0, 0.6f});
    Rigidbody2D& hosts = bodyOf(0, kBox);
    ASSERT_GT(hosts.position().x - start.x, 0.5f) << "the push did not move the box";
    // Zero is accepted because the box may already lie still on the first check; a negative count
    // means the 300 steps ran out.
    ASSERT_GE(stepsUntil([&] { return hosts.velocity().magnitude() < 0.01f; }, 300), 0);
    Vec2 rest = hosts.position();
    steps(10);  // 0.2 s
    EXPECT_NEAR(bodyOf(1, kBox).position().x, rest.x, 0.05f);
    EXPECT_NEAR(bodyOf(1, kBox).position().y, rest.y, 0.05f);
    EXPECT_LT(bodyOf(1, kBox).velocity().magnitude(), 0.05f);
}

TEST_F(RoomObjects, MovedBoxGoesHomeAfterLyingStillAndStaysThere) {
    begin(1, "{}", "ObjectsLab");
    parkAside(0);
    RoomObj& box = *roomObject(0, kBox);
    Rigidbody2D& rb = bodyOf(0, kBox);
    Vec2 home = box.originalpos.xy();
    rb.setPosition(home + Vec2{4, 0});
    steps(5);
    int stillSince = now();
    // 2500 steps are 50 s, well past the latest moment allowed below, so a late return fails on
    // the time bounds and not as a missing one.
    int back = stepsUntil([&] { return (rb.position() - home).magnitude() < 0.05f; }, 2500);
    ASSERT_GT(back, 0) << "the box never went home";
    float seconds = static_cast<float>(now() - stillSince) * 0.02f;
    // The accepted window is 26.9 s to 36.1 s, about 1345 to 1805 steps. It is this wide because
    // stillness is noticed at intervals, not at the moment the box stops.
    EXPECT_GE(seconds, 30 - 3.1f);
    EXPECT_LE(seconds, 36 + 0.1f);
    EXPECT_TRUE(box.chongzhi);
    EXPECT_TRUE(box.chushihua);
    steps(21);
    EXPECT_FALSE(box.chushihua) << "hooks are let go only for 0.4 s";
    // At home and left alone, it is not reset again every 33 s.
    int resets = 0;
    // 2000 steps are 40 s, longer than one full 33 s period, so a repeated reset would show up at
    // least once.
    for (int i = 0; i < 2000; ++i) {
        steps(1);
        if (box.chushihua) ++resets;
    }
    EXPECT_EQ(resets, 0);
}

TEST_F(RoomObjects, CreepingBoxCountsAsStill) {
    begin(1, "{}", "ObjectsLab");
    parkAside(0);
    RoomObj& box = *roomObject(0, kBox);
    Rigidbody2D& rb = bodyOf(0, kBox);
    Vec2 home = box.originalpos.xy();
    rb.setPosition(home + Vec2{3, 0});
    bool wentHome = false;
    for (int i = 0; i < 2000 && !wentHome; ++i) {
        // About 0.5 units every 3 s: less than the 0.707 that counts as moving.
        if (i % 150 == 0 && i > 0) rb.setPosition(rb.position() + Vec2{0.5f, 0});
        steps(1);
        // Each nudge takes the box further to the right of its home, so it can get back here only
        // by being reset.
        wentHome = (rb.position() - home).magnitude() < 0.05f;
    }
    EXPECT_TRUE(wentHome);
}

TEST_F(RoomObjects, ReturnZoneSendsABoxHomeAtOnce) {
    begin(1, "{}", "ObjectsLab");
    parkAside(0);
    RoomObj& box = *roomObject(0, kBox);
    Rigidbody2D& rb = bodyOf(0, kBox);
    rb.setPosition(zone("ReturnPit").transform().position().xy());
    int back =
        stepsUntil([&] { return (rb.position() - box.originalpos.xy()).magnitude() < 0.05f; }, 5);
    // Home within 5 steps, or 0.1 s, cannot come from lying still, which takes around half a
    // minute.
    EXPECT_GT(back, 0);
    EXPECT_TRUE(box.chushihua);
}

TEST_F(RoomObjects, NonFinitePosesFromTheStreamAreIgnored) {
    begin(2, "{}", "ObjectsLab");
    letOthersSee();
    auto* sync = roomObject(1, kBox)->gameObject().getComponent<RigidbodySyncView>();
    ASSERT_NE(sync, nullptr);
    Vec2 before = sync->receivedPosition;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The second pose has a valid position and only its velocity is infinite. The position must
    // still stay as it was, so one bad value rejects the whole update and not just its own field.
    for (auto [x, vx] : {std::pair{nan, 0.0f}, std::pair{1.0f, inf}}) {
        net::StreamWriter w;
        w.write(net::Float2{x, 1});
        w.write(0.0f);
        w.write(net::Float2{vx, 0});
        w.write(0.0f);
        net::StreamReader r(w.slots());
        sync->readStream(r);
        EXPECT_EQ(sync->receivedPosition, before);
    }
    // One step lets the body follow the stored pose, so a bad value that had slipped through would
    // reach the physics here.
    steps(1);
    Vec2 p = bodyOf(1, kBox).position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(RoomObjects, DeadBodyBelongsToItsOwnerAndGoesAfterTenAndAHalfSeconds) {
    begin(2, "{}", "ZonesDeadly");
    enter(own(0), "Swamp");
    int made = now();
    letOthersSee();
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(board(p).personalOBJ.size(), 1u) << "player " << p;
        EXPECT_EQ(board(p).personalOBJ[0]->OwnID, own(0).My_UserID);
    }
    auto& bodies = board(0).personalOBJ;
    // The limit of 700 steps is 14 s. The expected life of 10.5 s is 525 steps, with 5 steps of
    // slack either way.
    ASSERT_GT(stepsUntil([&] { return bodies.empty(); }, 700), 0);
    EXPECT_NEAR(static_cast<float>(now() - made) * 0.02f, 10.5f, 0.1f);
    // The owner removes the body first; the other player gets up to 20 steps, 0.4 s, for the
    // removal to arrive.
    EXPECT_GT(stepsUntil([&] { return board(1).personalOBJ.empty(); }, 20), 0)
        << "the other player still shows the body";
}

TEST_F(RoomObjects, AHookedToyInTheReturnZoneGoesAndTheHookLetsGoForEveryone) {
    begin(2, "{}", "ObjectsLab");
    parkAside(0, -5);
    // Player 1 stands still beside the return zone; player 0's toy lies 3 units to its right.
    PlayerController& holder = own(1);
    Vec2 stand{21.5f, 1};
    // A kinematic body neither falls nor gets pulled along by the hook, so the distance to the toy
    // stays as set.
    body(holder).setBodyType(BodyType::Kinematic);
    place(holder, stand);
    // Made in player 0's world, so the toy belongs to player 0 while player 1 is the one who hooks
    // it.
    GameObject* toy =
        roomstate::create(world(0), "Toy_Box", Vec3(stand + Vec2{3, -0.3f}, 0), 0, false);
    ASSERT_NE(toy, nullptr);
    letOthersSee();
    letOthersSee();
    ASSERT_EQ(board(1).personalOBJ.size(), 1u);
    EXPECT_EQ(board(1).personalOBJ[0]->OwnID, own(0).My_UserID);
    int letGo = 0;
    // Counts the let-go messages that reach the hooking player's own character; the test later
    // wants exactly one.
    holder.gameObject().getComponent<NetworkView>()->onRpc<>("LostToy", [&letGo] { ++letGo; });
    // Aims straight to the right, where the toy lies.
    holder.AimlineEndPosition_UI = holder.button_Center + Vec2{100, 0};
    holder.Aimline();
    holder.gouzishenchu();
    ASSERT_GT(stepsUntil(
                  [&] {
                      // None means no hook is out and Gouzi_Shenchu is the throw still under way,
                      // so leaving both states means the hook has caught something.
                      return holder.Mygouzi_Status != Gouzi_Status::None &&
                             holder.Mygouzi_Status != Gouzi_Status::Gouzi_Shenchu;
                  },
                  30),
              0)
        << "the hook caught nothing";
    // This is player 1's character as player 0 sees it. Its anchor must hang on the toy before the
    // toy is removed, or the checks below would prove nothing about rescuing the anchor.
    PlayerController& seenHolder = *session_->character(0, 1, true);
    ASSERT_GT(
        stepsUntil(
            [&] { return seenHolder.Archorpoint->transform().parent() == &toy->transform(); }, 30),
        0)
        << "the toy's owner never saw the hook on it";
    // On its owner's screen the toy falls into the return zone.
    Vec2 pit = zone("ReturnPit").transform().position().xy();
    // Body and transform are both moved, so that physics and scene agree on the place before the
    // next step.
    toy->getComponent<Rigidbody2D>()->setPosition(pit);
    toy->transform().setPosition(pit);
    ASSERT_GT(stepsUntil([&] { return board(0).personalOBJ.empty(); }, 5), 0) << "it stayed";
    // The anchor must be back beside its character by now, because children are destroyed together
    // with the object they hang on.
    EXPECT_EQ(seenHolder.Archorpoint->transform().parent(), seenHolder.transform().parent())
        << "the anchor went with the toy";
    letOthersSee();
    EXPECT_TRUE(board(1).personalOBJ.empty());
    EXPECT_EQ(letGo, 1) << "the hooking player was not told to let go";
    EXPECT_EQ(holder.Mygouzi_Status, Gouzi_Status::None);
    // A later player does not see the toy, and replays the let-go.
    joinLate();
    EXPECT_TRUE(board(2).personalOBJ.empty());
    EXPECT_EQ(session_->character(2, 1, true)->Mygouzi_Status, Gouzi_Status::None);
}

}  // namespace
}  // namespace hh::test
