/*
 * Checks the level's scenery: fruit that changes a character's size, the spawner that replaces it
 * in batches, the dragon that pauses at its stop zone, and the backgrounds, line and braid that
 * follow other objects. Fruit tests bite through real contact, moving a character onto a fruit and
 * off again. Long lifetimes are shortened by setting the frame counters just short of their
 * limits, while the dragon's two-minute rest is run in full. Where sharing matters, the guest's
 * world is checked as well as the host's.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "LevelLabFixture.h"
#include "level/scenery/Backgroud_Moving.h"
#include "level/scenery/Bianzi.h"
#include "level/scenery/GuoziType.h"
#include "level/scenery/dragoncontrol.h"
#include "level/scenery/guozi.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"

namespace hh::test {
namespace {

class Scenery : public LevelLab {
  protected:
    std::vector<GuoziType*> fruit(int p) { return world(p).findAll<GuoziType>(); }
    // Returns the first fruit of that type in player p's world, or null if there is none, so
    // callers check the pointer before use.
    GuoziType* fruitOf(int p, GuoziType::guozi_Type type) {
        for (GuoziType* f : fruit(p))
            if (f->Mytype == type) return f;
        return nullptr;
    }
    // Puts player p's copy of the fruit on open ground, away from the other fruit, so one touch
    // is one bite.
    static void setApart(GuoziType& f) { f.transform().setPosition(Vec3{-1, 1, 0}); }
    // Touches the fruit with player p's main body, then steps off it.
    void eat(int p, GuoziType& f) {
        place(own(p), f.transform().position().xy());
        steps(1);
        // Stepping off makes the next touch a new contact, so each call counts as one bite.
        leaveZones(own(p), -5);
    }
};

TEST_F(Scenery, FruitGrowsAndShrinksInStepsWithinItsBounds) {
    begin(2, "{}", "SceneryLab");
    ASSERT_EQ(fruit(0).size(), 12u) << "the host spawns one batch when the level opens";
    EXPECT_EQ(fruit(1).size(), 12u) << "the other player sees the host's fruit";
    GuoziType* big = fruitOf(0, GuoziType::guozi_Type::bigger);
    GuoziType* small = fruitOf(0, GuoziType::guozi_Type::smaller);
    ASSERT_TRUE(big && small);
    setApart(*big);
    float start = own(0).changesizeoriginalx;
    // A bite adds 0.1 and the fourth changes nothing, because growth stops at 0.3 above the
    // starting size.
    const float grown[] = {start + 0.1f, start + 0.2f, start + 0.3f, start + 0.3f};
    for (float want : grown) {
        eat(0, *big);
        EXPECT_NEAR(own(0).originalx, want, 1e-5f);
        EXPECT_NEAR(own(0).transform().localScale().y, want, 1e-5f);
    }
    // Counting down from the upper limit, five bites of 0.1 reach 0.2 below the start, and the
    // sixth has no effect.
    const float shrunk[] = {start + 0.2f, start + 0.1f, start,
                            start - 0.1f, start - 0.2f, start - 0.2f};
    // setApart uses one fixed spot for any fruit, so the big one has to leave it first or both
    // would be bitten at once.
    big->transform().setPosition(Vec3{-20, 1, 0});
    setApart(*small);
    for (float want : shrunk) {
        eat(0, *small);
        EXPECT_NEAR(own(0).originalx, want, 1e-5f);
    }
    // The other player sees the size with the character, facing as its copy works it out.
    steps(10);
    PlayerController* copy = remote(1, 0);
    ASSERT_NE(copy, nullptr);
    Vec3 shown = copy->transform().localScale();
    // The sign of x carries the facing, which may differ on the copy, so only its size is
    // compared.
    EXPECT_NEAR(std::fabs(shown.x), start - 0.2f, 1e-5f);
    EXPECT_NEAR(shown.y, start - 0.2f, 1e-5f);
    // The fruit stays for the next player.
    EXPECT_EQ(fruit(0).size(), 12u);
    GuoziType* theirs = fruitOf(1, GuoziType::guozi_Type::bigger);
    ASSERT_NE(theirs, nullptr);
    setApart(*theirs);
    eat(1, *theirs);
    // Player 1 grows from its own starting size, untouched by what player 0 ate.
    EXPECT_NEAR(own(1).originalx, own(1).changesizeoriginalx + 0.1f, 1e-5f);
}

TEST_F(Scenery, UpsideDownCharactersStayUpsideDownWhenTheyGrow) {
    begin(1, "{}", "SceneryLab");
    own(0).fanzhongli = true;
    GuoziType::changeSize(own(0), GuoziType::guozi_Type::bigger);
    Vec3 s = own(0).transform().localScale();
    EXPECT_GT(s.x, 0);
    // An upside-down character has a negative y scale. Growing must change its size and keep that
    // sign, or the character would flip upright.
    EXPECT_NEAR(s.y, -own(0).originalx, 1e-6f);
}

TEST_F(Scenery, FruitLivesFiveThousandHostFramesAndComesInBatches) {
    begin(2, "{}", "SceneryLab");
    // Only the host's fruit and spawner are put three frames short of their limits, so the guest's
    // fruit can change only by following the host.
    for (GuoziType* f : fruit(0)) f->count_Time = GuoziType::kLifeFrames - 3;
    world(0).findFirst<guozi>()->count_Time = guozi::kSpawnFrames - 3;
    steps(1);
    EXPECT_EQ(fruit(1).size(), 12u);
    steps(5);
    // The old batch is gone everywhere; the spawner's next batch replaces it.
    EXPECT_EQ(fruit(0).size(), 12u);
    EXPECT_EQ(fruit(1).size(), 12u);
    // Old and new batches both hold 12 fruits, so the count alone proves nothing; the low age
    // shows that these are new ones.
    for (GuoziType* f : fruit(1)) EXPECT_LT(f->count_Time, 10);
}

TEST_F(Scenery, NoFruitWhenTheRoomHasNoItems) {
    begin(2, "{}", "SceneryLab");
    board(0).RoomHasDaoju = false;
    GameObject& spawner = world(0).createObject("SecondSpawner");
    world(0).createObject("Area", &spawner.transform()).transform().setPosition(Vec3{8, 2, 0});
    guozi& g = spawner.addComponent<guozi>();
    steps(3);
    // One frame short of a batch, so the spawner comes due within the next three steps and is held
    // back only by the room's setting.
    g.count_Time = guozi::kSpawnFrames - 1;
    steps(3);
    EXPECT_EQ(fruit(0).size(), 12u) << "only the level's first batch, from before";
    EXPECT_EQ(fruit(1).size(), 12u);
}

TEST_F(Scenery, TheDragonWatchesOncePerStopZoneInTwoMinutes) {
    begin(1, "{}", "SceneryLab");
    dragoncontrol& dragon = *world(0).findFirst<dragoncontrol>();
    GameObject& perch = *world(0).find("DragonStop");
    // It starts on its stop zone: it watches at once and the zone rests.
    ASSERT_TRUE(dragon.stop);
    EXPECT_FALSE(perch.activeSelf());
    int restedFrom = now();
    ASSERT_GT(stepsUntil([&] { return !dragon.stop; }, 200), 0) << "it never flew on";
    // It passes the resting zone every loop and flies on.
    int stops = 0;
    // Runs 5950 steps, stopping a second before the 120 s rest is over, so any stop seen here is
    // too early.
    while (now() - restedFrom < 119 * 50) {
        steps(1);
        if (dragon.stop) ++stops;
    }
    EXPECT_EQ(stops, 0) << "it stopped at a resting zone";
    steps(2 * 50);
    EXPECT_TRUE(perch.activeSelf()) << "the zone did not come back after 120 s";
    // The zone may come back while the dragon is elsewhere on its loop, so it gets up to 25 s to
    // fly round to it.
    EXPECT_GT(stepsUntil([&] { return dragon.stop; }, 25 * 50), 0) << "no watch after the rest";
}

TEST_F(Scenery, BackgroundsLinesAndBraidFollowWhatTheyHangOn) {
    begin(1, "{}", "SceneryLab");
    // Far from the origin the speed factors make a visible difference; with the camera near zero
    // almost any factor would pass.
    place(own(0), {30, 0.6f});
    steps(30);
    Vec3 cam = Camera::main(world(0))->transform().position();
    for (auto* layer : world(0).findAll<Backgroud_Moving>()) {
        Vec3 at = layer->transform().position();
        // A layer sits at the camera's position times its own factor: with the camera at 20, a
        // factor of 0.5 puts it at 10.
        EXPECT_NEAR(at.x, cam.x * layer->X_Speed, 1e-4f);
        EXPECT_NEAR(at.y, cam.y * layer->Y_Speed, 1e-4f);
    }
    LineRenderer& line = *world(0).find("Pointer")->getComponent<LineRenderer>();
    Vec3 swing = world(0).find("Swing")->transform().position();
    // This stops the test unless there are two points, since the second one is read right after.
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_NEAR(line.positions()[1].x, swing.x, 1e-4f);
    EXPECT_NEAR(line.positions()[1].y, swing.y, 1e-4f);
    Bianzi& braid = *world(0).findFirst<Bianzi>();
    ASSERT_TRUE(braid.mychara && braid.firstbone);
    Vec2 body = braid.mychara->position();
    Vec2 bone = braid.firstbone->position();
    EXPECT_NEAR(bone.x, body.x + Bianzi::kOffset.x, 0.05f);
    EXPECT_NEAR(bone.y, body.y + Bianzi::kOffset.y, 0.05f);
    // The comparison includes the sign, so the braid has to turn over together with the body it
    // hangs on.
    EXPECT_NEAR(braid.transform().localScale().x, 2 * braid.mychara->transform().localScale().x,
                1e-5f);
}

}  // namespace
}  // namespace hh::test
