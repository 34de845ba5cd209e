/*
 * Runs bombs, mines and brick walls through a simulated room and checks that the players' worlds
 * agree on what blew up. A test opens a session, parks the characters out of the way, sets
 * something off, advances the simulation by fixed steps and then reads the worlds through the
 * BoomLab helpers. Objects are looked up separately in each world, since every player has a copy
 * of the level. Other screens are read a few steps later, because calls need time to travel
 * between players.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LevelLabFixture.h"
#include "level/explosives/Brick.h"
#include "level/explosives/Dilei.h"
#include "level/explosives/Dileiregion.h"
#include "level/explosives/zhadan.h"
#include "level/objects/RoomState.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::test {
namespace {

// The simulation makes 50 steps a second, so 60 s are 3000 steps and the 2 s fuse of a bomb is
// 100.
constexpr int kSixtySeconds = 3000;  // steps

// The player number picks whose copy of the level is read; throwBombAt is fixed to world 0, so
// player 0 is the thrower in these tests.
class BoomLab : public LevelLab {
  protected:
    void open(int players) { begin(players, "{}", "BoomLab"); }
    // Where the bricks that are gone stand, as this player sees them.
    std::set<std::pair<int, int>> missingBricks(int player) {
        std::set<std::pair<int, int>> out;
        // Bricks that are gone are still found by this search, so a blast must switch a brick off
        // rather than destroy it.
        for (Brick* b : world(player).findAll<Brick>(true))
            if (!b->present()) {
                Vec3 p = b->transform().position();
                // Rounded to hundredths, so that the same wall in two worlds gives equal keys in
                // spite of float noise: x = 30.45 becomes 3045.
                out.insert(
                    {static_cast<int>(p.x * 100 + 0.5f), static_cast<int>(p.y * 100 + 0.5f)});
            }
        return out;
    }
    int bricks(int player) { return static_cast<int>(world(player).findAll<Brick>(true).size()); }
    Dileiregion& field(const std::string& name, int player = 0) {
        return *world(player).find(name)->getComponent<Dileiregion>();
    }
    // Which spots of a field hold a mine, as this player sees them.
    std::vector<bool> occupied(const std::string& name, int player) {
        std::vector<bool> out;
        // Spots are the field's children in order, so an index means the same spot in every world
        // and the vectors can be compared directly. A spot counts when its first child carries a
        // Dilei.
        for (Transform* spot : field(name, player).transform().children())
            out.push_back(spot->childCount() > 0 &&
                          spot->child(0)->gameObject().getComponent<Dilei>() != nullptr);
        return out;
    }
    Dilei* mineOn(const std::string& name, int spot, int player = 0) {
        Transform* s = field(name, player).transform().child(spot);
        return s && s->childCount() > 0 ? s->child(0)->gameObject().getComponent<Dilei>() : nullptr;
    }
    zhadan* throwBombAt(Vec2 at) {
        GameObject* bomb = roomstate::create(world(0), "Zhadan", {at.x, at.y, 0}, 0, false);
        return bomb ? bomb->getComponent<zhadan>() : nullptr;
    }
    int bombs(int player) { return static_cast<int>(world(player).findAll<zhadan>(true).size()); }
};

TEST_F(BoomLab, ABombInTheOpenGoesOffAfterTwoSecondsOnEveryScreenAndIsGoneHalfASecondLater) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    zhadan* bomb = throwBombAt({30, 4});
    ASSERT_NE(bomb, nullptr);
    int thrown = now();
    // stepsUntil gives the number of steps it took, or -1 when the limit passes first, so a result
    // above 0 means the event happened.
    int boom = stepsUntil([&] { return bomb->hasexplode; }, 200);
    ASSERT_GT(boom, 0);
    EXPECT_NEAR(now() - thrown, 100, 2) << "the fuse is 2 s";
    steps(3);
    auto copies = world(1).findAll<zhadan>(true);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0]->hasexplode) << "the other screen shows no blast";
    EXPECT_TRUE(copies[0]->transform().child(1)->gameObject().activeSelf());
    steps(30);
    EXPECT_EQ(bombs(0), 0);
    EXPECT_EQ(bombs(1), 0) << "the thrower removes the bomb for everyone";
}

TEST_F(BoomLab, ABlastPlaysItsClipOnEveryScreen) {
    struct Case {
        bool bomb;
        const char* state;  // the blast's animator state
    };
    for (const Case& c : {Case{true, "zhadan"}, Case{false, "Boom"}}) {
        SCOPED_TRACE(c.state);
        open(2);
        parkAside(0);
        parkAside(1, -3);
        steps(5);
        if (c.bomb) {
            zhadan* bomb = throwBombAt({30, 4});
            ASSERT_NE(bomb, nullptr);
            steps(2);
            bomb->Boom();
        } else {
            Dilei* mine = nullptr;
            for (int s = 0; !mine && s < 10; ++s) mine = mineOn("MineField", s);
            ASSERT_NE(mine, nullptr);
            mine->Boom();
        }
        // The exploding object on a screen and its blast child.
        auto exploding = [&](int p) -> Component* {
            // Searched by flag in each world, because the pointer from player 0's world says
            // nothing about player 1's copy.
            if (c.bomb) {
                for (zhadan* z : world(p).findAll<zhadan>(true))
                    if (z->hasexplode) return z;
            } else {
                for (Dilei* d : world(p).findAll<Dilei>(true))
                    if (d->exploded) return d;
            }
            return nullptr;
        };
        steps(4);
        // The steps inside this loop add up: player 0's pictures are taken 4 and 14 steps after
        // the blast, player 1's 14 and 24. A bomb goes away after about 25 steps, so longer waits
        // would leave player 1 nothing to look at.
        for (int p = 0; p < 2; ++p) {
            Component* e = exploding(p);
            ASSERT_NE(e, nullptr) << "player " << p;
            GameObject& blast = e->transform().child(c.bomb ? 1 : 0)->gameObject();
            auto* animator = blast.getComponent<Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_EQ(animator->currentState(), c.state) << "player " << p;
            std::string first = blast.getComponent<SpriteRenderer>()->spriteName();
            steps(10);
            // Another sprite name ten steps later shows that the clip advances, and not just that
            // its state was entered.
            EXPECT_NE(blast.getComponent<SpriteRenderer>()->spriteName(), first)
                << "player " << p << "'s blast shows a still picture";
        }
        session_.reset();
    }
}

TEST_F(BoomLab, AHammerKnocksABombTowardsAPointTwoUnitsAboveIt) {
    struct Case {
        const char* what;
        Vec2 holder;  // the hammer's holder, from the bomb
    };
    // Offsets from the bomb. For {-1.5, -0.5} the expected push is (0, 2) - (-1.5, -0.5) = (1.5,
    // 2.5), up and to the right; from {0.5, 6} it is (-0.5, -4), so a holder far above drives the
    // bomb down.
    const Case cases[] = {
        {"from the left, below", {-1.5f, -0.5f}},
        {"from the right", {1.2f, 0}},
        {"from far above", {0.5f, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(1);
        parkAside(0);
        Vec2 at{30, 4};
        zhadan* bomb = throwBombAt(at);
        ASSERT_NE(bomb, nullptr);
        steps(1);
        Rigidbody2D& rb = *bomb->RB;
        // Puts the bomb back and at rest, so the velocity read later comes from the knock and not
        // from falling during the first step.
        rb.setPosition(at);
        rb.setVelocity({});
        // A hammer's hit zone over the bomb, held by something at `holder`.
        GameObject& holder = world(0).createObject("Holder");
        holder.transform().setPosition(Vec3{at.x + c.holder.x, at.y + c.holder.y, 0});
        // Parented to the holder, whose position sets the direction of the knock, while the zone
        // itself lies on the bomb. The collider comes last, when tag and place are already set.
        GameObject& zone = world(0).createObject("HammerZone", &holder.transform());
        zone.setTag("Hammer");
        zone.transform().setPosition(Vec3{at.x, at.y, 0});
        zone.addComponent<BoxCollider2D>().setTrigger(true);
        steps(1);
        Vec2 v = rb.velocity();
        Vec2 expected = (at + Vec2{0, 2} - (at + c.holder)).normalized();
        // An impulse of 5 on a body of mass 1, and one step of gravity.
        EXPECT_NEAR(v.magnitude(), 5, 0.5f) << "not one knock of 5";
        // Both vectors have length 1, so this is the cosine of the angle between them; 0.97 allows
        // about 14 degrees.
        EXPECT_GT(v.normalized().x * expected.x + v.normalized().y * expected.y, 0.97f)
            << "pushed towards " << v.x << "," << v.y;
        EXPECT_FALSE(bomb->hasexplode) << "a hammer set it off";
        session_.reset();
    }
}

TEST_F(BoomLab, ABombThatMeetsABlastAtOnePointEightSecondsGoesOffThenAndIsGoneHalfASecondLater) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    zhadan* bomb = throwBombAt({30, 4});
    ASSERT_NE(bomb, nullptr);
    steps(90);  // 1.8 s
    ASSERT_FALSE(bomb->hasexplode);
    zhadan* other = throwBombAt({30, 0.8f});
    ASSERT_NE(other, nullptr);
    other->Boom();
    bomb->RB->setPosition({30, 0.8f});
    // After 90 steps the 100-step fuse has ten left. The limit of 5 ends before that, so only the
    // other blast can explain the explosion.
    int went = stepsUntil([&] { return bomb->hasexplode; }, 5);
    EXPECT_GT(went, 0) << "the blast did not set it off";
    letOthersSee();
    for (zhadan* z : world(1).findAll<zhadan>(true)) EXPECT_TRUE(z->hasexplode);
    EXPECT_GT(stepsUntil([&] { return bombs(0) == 0 && bombs(1) == 0; }, 30), 0)
        << "not gone half a second later";
}

TEST_F(BoomLab, ABombOnTheWallGoesOffAtOnceAndTheBricksAreBackAfterSixtySecondsForEveryone) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    steps(5);
    ASSERT_EQ(bricks(0), 12);
    ASSERT_EQ(bricks(1), 12);
    Vec3 wall = world(0).find("BrickWall")->transform().position();
    zhadan* bomb = throwBombAt({wall.x + 0.45f, 3.4f});
    ASSERT_NE(bomb, nullptr);
    // 90 steps are fewer than the 100 of the fuse, so an explosion within them must come from
    // touching the wall.
    int fell = stepsUntil([&] { return bomb->hasexplode; }, 90);
    ASSERT_GT(fell, 0) << "the bomb did not go off on the brick before its fuse ran out";
    steps(10);
    auto gone = missingBricks(0);
    EXPECT_FALSE(gone.empty()) << "the blast took no brick";
    EXPECT_LT(gone.size(), 12u);
    EXPECT_EQ(missingBricks(1), gone);
    steps(500);
    // Joins about 10 s after the blast, so the gaps have to come from the state of the room, not
    // from having seen the explosion.
    joinLate();
    steps(20);
    EXPECT_EQ(missingBricks(2), gone) << "the late player sees other gaps";
    int back = stepsUntil([&] { return missingBricks(0).empty(); }, kSixtySeconds);
    ASSERT_GT(back, 0);
    steps(3);
    EXPECT_TRUE(missingBricks(1).empty());
    EXPECT_TRUE(missingBricks(2).empty());
}

TEST_F(BoomLab, TwoBlastsInOneStepTakeABrickOnce) {
    open(1);
    parkAside(0);
    steps(2);
    Brick* brick = world(0).findAll<Brick>(true).front();
    brick->Hide();
    brick->Hide();
    EXPECT_FALSE(brick->present());
    // Ten steps above the minute, so that a return a step or two late is measured rather than
    // reported as a timeout.
    int back = stepsUntil([&] { return brick->present(); }, kSixtySeconds + 10);
    EXPECT_NEAR(back, kSixtySeconds, 2) << "a second blast restarted the 60 s";
}

TEST_F(BoomLab, AMineFieldKeepsItsMinesAsTheyGoOffAndALateJoinerSeesTheSameSpots) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    steps(5);
    Dileiregion& mines = field("MineField");
    int placed = mines.mines();
    EXPECT_GE(placed, 1);
    EXPECT_LE(placed, 10) << "more mines than spots";
    EXPECT_EQ(placed, mines.shuliang);
    EXPECT_EQ(occupied("MineField", 1), occupied("MineField", 0));
    for (int round = 0; round < 4; ++round) {
        auto before = occupied("MineField", 0);
        int spot = 0;
        while (!before[static_cast<size_t>(spot)]) ++spot;
        Dilei* mine = mineOn("MineField", spot);
        ASSERT_NE(mine, nullptr);
        mine->Boom();
        steps(40);  // 0.6 s and the network
        auto after = occupied("MineField", 0);
        EXPECT_EQ(field("MineField").mines(), placed) << "round " << round;
        // With 10 mines on 10 spots there is no free one to move to, so a change can be demanded
        // only below that.
        if (placed < 10) {
            EXPECT_TRUE(after != before) << "the new mine took the old spot";
        }
        EXPECT_EQ(occupied("MineField", 1), after);
    }
    joinLate();
    steps(20);
    EXPECT_EQ(occupied("MineField", 2), occupied("MineField", 0));
}

TEST_F(BoomLab, AFieldWithNoFreeSpotPlacesNothingAndAStrangeSpotIsIgnored) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    steps(5);
    ASSERT_EQ(field("MineFieldFull").mines(), 1) << "one spot holds at most one mine";
    Dilei* mine = mineOn("MineFieldFull", 0);
    ASSERT_NE(mine, nullptr);
    field("MineFieldFull").Reborn();  // every try meets the taken spot
    EXPECT_EQ(field("MineFieldFull").mines(), 1);
    mine->Boom();
    steps(40);
    EXPECT_EQ(field("MineFieldFull").mines(), 0) << "the mine was replaced on its own spot";
    EXPECT_EQ(field("MineFieldFull", 1).mines(), 0);
    Dilei* other = mineOn("MineField", 0) ? mineOn("MineField", 0, 1) : nullptr;
    for (int s = 0; !other && s < 10; ++s) other = mineOn("MineField", s, 1);
    ASSERT_NE(other, nullptr);
    Transform* spot = other->transform().parent();
    // The first number picks the field, the second the spot. Spots run from 0 to 9 here, so 10 is
    // the first one past the end.
    for (auto [order, id] : std::vector<std::pair<int, int>>{{7, 0}, {-1, 0}, {0, 10}, {0, -3}}) {
        other->Parent_Change(order, id);
        EXPECT_EQ(other->transform().parent(), spot) << order << "," << id;
    }
}

TEST_F(BoomLab, AMineMoveFromAPeerToAFieldOrSpotThatDoesNotExistIsIgnoredEverywhere) {
    open(2);
    parkAside(0);
    parkAside(1, -3);
    steps(5);
    Dilei* mine = nullptr;
    for (int s = 0; !mine && s < 10; ++s) mine = mineOn("MineField", s, 1);
    ASSERT_NE(mine, nullptr);
    auto* view = mine->gameObject().getComponent<NetworkView>();
    std::vector<bool> before0 = occupied("MineField", 0), before1 = occupied("MineField", 1);
    // The extreme values would upset any index sum or sign change made before the range check.
    const std::pair<int, int> strange[] = {{2, 0},         {-1, 0},        {0, 10},
                                           {0, -1},        {INT32_MAX, 0}, {INT32_MIN, 0},
                                           {0, INT32_MAX}, {0, INT32_MIN}, {1, 1}};
    for (auto [order, id] : strange) {
        SCOPED_TRACE(std::to_string(order) + "," + std::to_string(id));
        // AllBuffered keeps the calls for players who join later, so the joinLate below replays
        // them to player 2.
        view->send(Dilei::kParentChange, net::RpcTarget::AllBuffered, order, id);
        letOthersSee();
        EXPECT_EQ(occupied("MineField", 0), before0);
        EXPECT_EQ(occupied("MineField", 1), before1);
    }
    // Arguments of the wrong kind read as nothing usable either.
    view->rpc("Parent_Change", net::RpcTarget::All, std::string("0"), std::string("x"));
    letOthersSee();
    EXPECT_EQ(occupied("MineField", 0), before0);
    joinLate();
    steps(20);
    EXPECT_EQ(occupied("MineField", 2), before0) << "the replayed moves misled the late player";
}

}  // namespace
}  // namespace hh::test
