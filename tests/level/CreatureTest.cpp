/*
 * Runs dogs, hedgehogs, pests, sea urchins and ghosts with one or more players, each in a world of
 * their own. A test places a character or creature, waits until the meeting has happened in one
 * world, lets the calls travel and then checks the same creature elsewhere. Late joiners are used
 * to see that a hold, a release or a spawned animal is rebuilt once and correctly. Dogs are named
 * in calls by number, so those numbers must agree in all worlds.
 */
#include <gtest/gtest.h>

#include "LevelLabFixture.h"
#include "level/creatures/Deadfly.h"
#include "level/creatures/Dog.h"
#include "level/creatures/DogBite.h"
#include "level/creatures/Haidan.h"
#include "level/creatures/ciwei.h"
#include "level/creatures/ghost.h"
#include "level/objects/RoomState.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/FixedJoint2D.h"

namespace hh::test {
namespace {

class CreaturesLab : public LevelLab {
  protected:
    // Finds the dog by name in the given player's world; the same dog exists once per world.
    Dog& dog(int player, const char* name = "Dog1") {
        return *world(player).find(name)->getComponent<Dog>();
    }
    // Returns the first creature of the type in that world, or null if there is none, so callers
    // check it before use.
    template <class T>
    T* creature(int player) {
        auto all = world(player).findAll<T>();
        return all.empty() ? nullptr : all.front();
    }
    // Player `owner`'s main body as `viewer` sees it.
    PlayerController& seen(int viewer, int owner) {
        PlayerController* pc = session_->character(viewer, owner, true);
        EXPECT_NE(pc, nullptr);
        return *pc;
    }
    // Player 1 (not the host) walks up to the first dog and is bitten.
    void bitten() {
        parkAside(0, -5);
        place(own(1), dog(1).transform().position().xy() + Vec2{1.5f, 0.2f});
        // Waits for the bite on the bitten player's own screen. Tests that look at other screens
        // call letOthersSee afterwards.
        ASSERT_GT(stepsUntil([&] { return own(1).bebitbydog; }, 200), 0) << "the dog never bit";
    }
};

TEST_F(CreaturesLab, DogsTakeTheSameNumbersEverywhere) {
    begin(2, "{}", "CreaturesLab");
    for (int p = 0; p < 2; ++p) {
        ASSERT_EQ(board(p).Dogs.size(), 2u);
        // The number is what a bite call carries, so a different order in one world would make the
        // wrong dog hold the character.
        EXPECT_EQ(dog(p, "Dog1").dogID, 0);
        EXPECT_EQ(dog(p, "Dog2").dogID, 1);
    }
}

TEST_F(CreaturesLab, ADogHoldsACharacterOnBothScreensUntilItBreaksFree) {
    begin(2, "{}", "CreaturesLab");
    bitten();
    letOthersSee();
    EXPECT_EQ(own(1).dogdeid, 0);
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(dog(p).state(), 2);
        ASSERT_NE(dog(p).heldCharacter(), nullptr);
        // Each world's dog must hold that world's copy of the character, not an object from
        // another world.
        EXPECT_EQ(dog(p).heldCharacter(), &seen(p, 1));
        // The dog's box is switched off for as long as it holds someone and comes back on release.
        EXPECT_FALSE(dog(p).gameObject().getComponent<BoxCollider2D>()->enabled());
    }
    EXPECT_TRUE(seen(0, 1).bebitbydog) << "the host's copy of the character is not held";
    // A later player sees the character held too.
    joinLate();
    EXPECT_TRUE(seen(2, 1).bebitbydog);
    EXPECT_EQ(dog(2).heldCharacter(), &seen(2, 1));
    // The character breaks free (as dying in a "Dead" zone does): at once on its own screen,
    // and on the others as soon as the call arrives (a character left inside the dog's reach
    // may of course be bitten again).
    own(1).Leavedog();
    EXPECT_FALSE(own(1).bebitbydog);
    // -1 stands for no dog, since 0 is the number of the first one.
    EXPECT_EQ(own(1).dogdeid, -1);
    EXPECT_EQ(dog(1).heldCharacter(), nullptr);
    EXPECT_TRUE(dog(1).gameObject().getComponent<BoxCollider2D>()->enabled());
    for (int p : {0, 2})
        EXPECT_GT(stepsUntil([&] { return !seen(p, 1).bebitbydog && !dog(p).heldCharacter(); }, 10),
                  0)
            << "player " << p << " never saw the character break free";
}

TEST_F(CreaturesLab, AHammerBlowFreesTheBittenCharacterAndThrowsTheDog) {
    begin(2, "{}", "CreaturesLab");
    bitten();
    letOthersSee();
    // The hammer is built in the host's world under the host's copy of the bitten character, so
    // the blow lands there and its effect has to travel to the player who was bitten.
    GameObject& hammer = world(0).createObject("HammerHead", &seen(0, 1).transform());
    hammer.setTag("Hammer");
    // A kinematic body stays where it is put, and the trigger box reports the overlap without
    // pushing the dog.
    hammer.addComponent<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    auto& hit = hammer.addComponent<BoxCollider2D>();
    hit.setTrigger(true);
    hit.setSize({1, 1});
    Vec2 at = dog(0).transform().position().xy();
    hammer.transform().setPosition(at);
    hammer.getComponent<Rigidbody2D>()->setPosition(at);
    steps(2);
    // Removed after two steps, so that it cannot strike again while the release travels.
    world(0).destroy(hammer);
    EXPECT_EQ(dog(0).heldCharacter(), nullptr);
    EXPECT_FALSE(seen(0, 1).bebitbydog);
    letOthersSee();
    EXPECT_FALSE(own(1).bebitbydog) << "the bitten player is still held";
    EXPECT_EQ(dog(1).state(), 0);
    // A later player replays the bite and then its release.
    joinLate();
    EXPECT_FALSE(seen(2, 1).bebitbydog);
    EXPECT_EQ(dog(2).heldCharacter(), nullptr);
}

TEST_F(CreaturesLab, BitesNamingNoDogAreIgnored) {
    begin(1, "{}", "CreaturesLab");
    auto& bite = *own(0).gameObject().getComponent<DogBite>();
    // With two dogs the valid numbers are 0 and 1, so the list takes the values just outside on
    // both sides and one far off.
    for (int id : {-1, 2, 99}) {
        bite.Biteme(id);
        EXPECT_FALSE(own(0).bebitbydog) << id;
    }
    // The number 7 has no dog behind it, and the release must leave it unchanged instead of
    // resetting it to -1.
    own(0).dogdeid = 7;
    own(0).Leavedog();  // names no dog: nothing happens
    EXPECT_EQ(own(0).dogdeid, 7);
}

TEST_F(CreaturesLab, TheHostSpawnsEachAnimalOnce) {
    begin(2, "{}", "CreaturesLab");
    letOthersSee();
    for (int p = 0; p < 2; ++p) {
        // A guest who also spawned the animals would raise these counts above one hedgehog, one
        // urchin and two pests.
        EXPECT_EQ(world(p).findAll<ciwei>().size(), 1u);
        EXPECT_EQ(world(p).findAll<Haidan>().size(), 1u);
        EXPECT_EQ(world(p).findAll<Deadfly>().size(), 2u);
    }
    joinLate();
    EXPECT_EQ(world(2).findAll<Deadfly>().size(), 2u) << "a late player got extra creatures";
    // The host's count is read again, because the joiner's arrival must not add creatures to the
    // earlier worlds either.
    EXPECT_EQ(world(0).findAll<Deadfly>().size(), 2u);
}

TEST_F(CreaturesLab, HedgehogsChaseOnlyCharactersWithFewThorns) {
    begin(1, "{}", "CreaturesLab");
    ciwei* hog = creature<ciwei>(0);
    ASSERT_NE(hog, nullptr);
    Vec2 at = hog->transform().position().xy();
    place(own(0), at + Vec2{3, 0.2f});
    steps(2);
    EXPECT_TRUE(hog->zhui);
    GameObject* sticks = own(0).Stick_Parent.get();
    ASSERT_NE(sticks, nullptr);
    // The thorns are children of this object that get switched on, so at least 30 of them must
    // exist for the loop.
    ASSERT_GE(sticks->transform().childCount(), 30);
    for (int i = 0; i < 30; ++i) sticks->transform().child(i)->gameObject().setActive(true);
    steps(2);
    EXPECT_FALSE(hog->zhui) << "a character with 30 thorns is still chased";
}

TEST_F(CreaturesLab, APestInLightDoesNotMoveAndACrossDrivesItOff) {
    begin(1, "{}", "CreaturesLab");
    Deadfly* fly = creature<Deadfly>(0);
    ASSERT_NE(fly, nullptr);
    Vec2 lamp = world(0).find("Lamp")->transform().position().xy();
    // Sprite and body are moved together, so that the pest is in the light at the very next step.
    fly->My_SR->transform().setPosition(lamp);
    fly->RB->setPosition(lamp);
    // The character stands close by as something to go after, so the stillness below comes from
    // the light.
    place(own(0), lamp + Vec2{3, -2});
    steps(3);
    EXPECT_FALSE(fly->moveable);
    Vec2 still = fly->transform().position().xy();
    steps(30);
    EXPECT_LT((fly->transform().position().xy() - still).magnitude(), 0.01f);
    Vec2 cross = world(0).find("CrossItem")->transform().position().xy();
    // Placed 0.3 to the right of the cross, so being driven off means a positive x velocity.
    fly->RB->setPosition(cross + Vec2{0.3f, 0});
    steps(3);
    EXPECT_TRUE(fly->quzhu);
    EXPECT_GT(fly->RB->velocity().x, 0) << "not pushed away from the cross";
}

TEST_F(CreaturesLab, ASeaUrchinHoldsWhoeverTouchesItAndLetsGoFarAway) {
    begin(2, "{}", "CreaturesLab");
    Haidan* urchin = creature<Haidan>(0);
    ASSERT_NE(urchin, nullptr);
    // The host runs the urchin; the other player's character is dropped onto it.
    parkAside(0, -5);
    // Dropped from 4 units above, so that the fall brings about the touch.
    place(own(1), urchin->transform().position().xy() + Vec2{0, 4});
    ASSERT_GT(stepsUntil([&] { return urchin->holding() == 1; }, 100), 0) << "no hold";
    letOthersSee();
    EXPECT_EQ(creature<Haidan>(1)->holding(), 1) << "the hold did not reach the held player";
    joinLate();
    EXPECT_EQ(creature<Haidan>(2)->holding(), 1) << "a later player does not see the hold";
    // Twenty units is far beyond the urchin's reach, and the release must then arrive in the other
    // two worlds.
    place(own(1), urchin->transform().position().xy() + Vec2{20, 2});
    EXPECT_GT(stepsUntil([&] { return urchin->holding() == 0; }, 30), 0);
    letOthersSee();
    EXPECT_EQ(creature<Haidan>(1)->holding(), 0);
    EXPECT_EQ(creature<Haidan>(2)->holding(), 0);
}

TEST_F(CreaturesLab, GhostsLeaveAfterTenSecondsOrASecondAfterLight) {
    begin(2, "{}", "CreaturesLab");
    parkAside(0, -5);
    parkAside(1, -3);
    struct Case {
        bool light;
        float seconds;
    } cases[] = {{false, 10}, {true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        GameObject* g = roomstate::create(world(0), "Ghost", {60, 8, 0}, 0, false);
        ASSERT_NE(g, nullptr);
        letOthersSee();
        ASSERT_EQ(world(1).findAll<ghost>().size(), 1u);
        double from = world(0).time().time();
        // The ghost is carried into the light, and the clock starts again there because the second
        // is counted from that moment.
        if (c.light) {
            g->transform().setPosition(Vec2{54, 3});
            g->getComponent<Rigidbody2D>()->setPosition({54, 3});
            steps(2);
            EXPECT_TRUE(g->getComponent<ghost>()->vanishing);
            from = world(0).time().time();
        }
        // The limit of 700 steps leaves room for the ten-second case; the check below measures the
        // real time within 0.2 s.
        ASSERT_GT(stepsUntil([&] { return world(0).findAll<ghost>().empty(); }, 700), 0);
        EXPECT_NEAR(world(0).time().time() - from, c.seconds, 0.2);
        letOthersSee();
        // Both worlds must be empty again, since the next case expects to find exactly one ghost.
        EXPECT_TRUE(world(1).findAll<ghost>().empty());
    }
}

}  // namespace
}  // namespace hh::test
