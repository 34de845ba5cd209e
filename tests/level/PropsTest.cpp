/*
 * Checks the level's props in BoomLab: balloons that pop and return, a dispenser with a per-player
 * limit, and an effect that removes itself. Most tests act on one player's copy, give the network
 * time with letOthersSee, then compare what the other players' copies show. Tests that loop over
 * cases open a new session for each and reset it at the end, so no popped balloon or taken item
 * reaches the next case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelLabFixture.h"
#include "character/net/CharacterCalls.h"
#include "level/props/Balloon.h"
#include "level/props/CreateDaoju.h"
#include "level/props/Deleteauto.h"
#include "platform/core/World.h"

namespace hh::test {
namespace {

constexpr int kSecond = 50;  // steps

class PropsLab : public LevelLab {
  protected:
    void open(int players) { begin(players, "{}", "BoomLab"); }
    // Player `owner`'s main-body balloon as `viewer` sees it.
    Balloon& balloon(int viewer, int owner) {
        PlayerController* pc = remote(viewer, owner);
        EXPECT_NE(pc, nullptr);
        return *pc->transform().parent()->gameObject().getComponentInChildren<Balloon>(true);
    }
    // Thorns on player `p`'s main body for everybody, the way a hedgehog sticks them on.
    void stickThorns(int p) {
        own(p).gameObject().getComponent<NetworkView>()->send(
            CharacterCalls::QuCi, net::RpcTarget::AllBuffered, std::vector<int32_t>{0, 3});
    }
    // Pushes `viewer`'s copy of `owner`'s balloon into `other`'s character, as seen there.
    void bump(int viewer, int owner, int other) {
        // Places the balloon 0.3 to the right of the character and sends it left at 3, so it runs
        // into the body. Which world this happens in matters: `viewer` picks whose simulation sees
        // the contact.
        Balloon& b = balloon(viewer, owner);
        b.myRB->setPosition(remote(viewer, other)->transform().position().xy() + Vec2{0.3f, 0});
        b.myRB->setVelocity({-3, 0});
    }
    // Counts only root objects of that player's world, so an item parented to something else is
    // not included.
    int items(int player, const std::string& name) {
        int n = 0;
        for (GameObject* o : world(player).roots())
            if (o->templateName() == name) ++n;
        return n;
    }
};

TEST_F(PropsLab, ABalloonPopsOnlyWhereItsOwnerSeesTheBumpWithAPointedItemAndIsBackForAll) {
    struct Case {
        const char* what;
        bool thorns;
        int viewer;  // whose copy registers the bump
        bool pops;
    };
    // The last row has the thorns of the first but bumps player 1's copy of player 0's balloon. It
    // must stay whole on both screens, since only the owner's copy decides.
    const Case cases[] = {
        {"the owner's copy meets a thorny character", true, 0, true},
        {"the owner's copy meets a plain character", false, 0, false},
        {"only another player's copy meets the thorns", true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(2);
        parkAside(0, -5);
        parkAside(1, -2);
        steps(10);
        if (c.thorns) stickThorns(1);
        letOthersSee();
        // The push is repeated for up to six steps and stops once the owner's copy has popped.
        // Rows that expect no pop use all six tries.
        for (int i = 0; i < 6 && !balloon(0, 0).Explode; ++i) {
            bump(c.viewer, 0, 1);
            steps(1);
        }
        // Noted before the waiting and the late join below, so that the return is timed from the
        // pop itself.
        int poppedAt = now();
        leaveZones(own(1), 3);  // away, or the balloon pops again as soon as it is back
        letOthersSee();
        EXPECT_EQ(balloon(0, 0).Explode, c.pops);
        EXPECT_EQ(balloon(1, 0).Explode, c.pops);
        if (!c.pops) {
            session_.reset();
            continue;
        }
        EXPECT_FALSE(balloon(1, 0).myRB->gameObject().getComponent<SpriteRenderer>()->enabled());
        // Joins while the balloon is still popped, so player 2 has to learn that state on arrival
        // rather than by seeing the bump.
        joinLate();
        steps(20);
        EXPECT_TRUE(balloon(2, 0).Explode) << "the late player sees it whole while popped";
        int back = stepsUntil(
            [&] {
                return !balloon(0, 0).Explode && !balloon(1, 0).Explode && !balloon(2, 0).Explode;
            },
            5 * kSecond);
        ASSERT_GT(back, 0) << "not back for everybody";
        // 4 * 50 = 200 steps from pop to return, give or take 15; the wait above allows up to 250
        // more steps.
        EXPECT_NEAR(now() - poppedAt, 4 * kSecond, 15);
        // Being whole again is not enough: the late player's copy must also be moved by physics.
        EXPECT_EQ(balloon(2, 0).myRB->bodyType(), BodyType::Dynamic);
        session_.reset();
    }
}

TEST_F(PropsLab, TheClonesBalloonWaitsHiddenWhileTheCloneIsClosedAndComesWithIt) {
    open(2);
    parkAside(0, -5);
    parkAside(1, -2);
    steps(20);
    for (int viewer = 0; viewer < 2; ++viewer) {
        // The false asks for player 0's clone rather than its main body. Both viewers are checked,
        // the owner included.
        Balloon& b = *remote(viewer, 0, false)
                          ->transform()
                          .parent()
                          ->gameObject()
                          .getComponentInChildren<Balloon>(true);
        EXPECT_FALSE(b.gameObject().getComponent<SpriteRenderer>()->enabled()) << viewer;
        EXPECT_EQ(b.myRB->bodyType(), BodyType::Static) << "it floats off on " << viewer;
    }
    call("Dakaifenshen", 0);
    steps(30);
    PlayerController& clone = own(0, false);
    Balloon& b = *clone.transform().parent()->gameObject().getComponentInChildren<Balloon>(true);
    EXPECT_TRUE(b.gameObject().getComponent<SpriteRenderer>()->enabled());
    EXPECT_LT((b.myRB->position() - body(clone).position()).magnitude(), 4.0f)
        << "the balloon is not by its clone";
}

TEST_F(PropsLab, ADispenserLeavesOneItemPerPlayerAndNoneWhenItemsAreOff) {
    struct Case {
        const char* what;
        bool itemsOn;
        int expected;  // items of player 0 after two visits of its body and one of its clone
    };
    const Case cases[] = {{"items on", true, 1}, {"items off", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(2);
        parkAside(0, -5);
        parkAside(1, -2);
        // The setting is written on each player's own board, so both have to be given the same
        // value.
        for (int p = 0; p < 2; ++p) board(p).RoomHasDaoju = c.itemsOn;
        steps(5);
        // Leaving between the visits makes the second one a new entry. With the clone's visit
        // below that is three entries by player 0, which together may yield one item.
        for (int visit = 0; visit < 2; ++visit) {
            enter(own(0), "Dispenser");
            leaveZones(own(0));
        }
        call("Dakaifenshen", 0);
        steps(2);
        enter(own(0, false), "Dispenser");
        leaveZones(own(0, false), -6);
        letOthersSee();
        EXPECT_EQ(items(0, "Daoju_Cross"), c.expected);
        EXPECT_EQ(items(1, "Daoju_Cross"), c.expected) << "the other player counts otherwise";
        enter(own(1), "Dispenser");
        letOthersSee();
        // Player 1 has its own allowance: with items on the total goes from 1 to 2, with items off
        // it stays 0.
        EXPECT_EQ(items(0, "Daoju_Cross"), 2 * c.expected) << "the second player took none";
        session_.reset();
    }
}

TEST_F(PropsLab, ASelfRemovingEffectGoesAfterItsTime) {
    open(1);
    GameObject& effect = world(0).createObject("Sparkle");
    effect.addComponent<Deleteauto>().destroytime = 1.5f;
    // The token can still be asked once the object is gone, when the `effect` reference may no
    // longer be used.
    auto alive = effect.lifeToken();
    // At 50 steps a second, 1.5 seconds is 75 steps, so the checks at 70 and 80 lie on either side
    // of the removal.
    steps(70);
    EXPECT_FALSE(alive.expired()) << "gone before its time";
    steps(10);
    EXPECT_TRUE(alive.expired()) << "still there after its time";
}

}  // namespace
}  // namespace hh::test
