/*
 * Drives a simulated session with named button calls and fixed steps, and checks which of a
 * player's two bodies has control. Opening the clone or switching moves the active flag and the
 * collision layers together, and movement goes only to the active body. Changes on the owner's
 * side are checked after at most a step, while other Worlds need several more for the next stream
 * to arrive.
 */
#include "SimFixture.h"
#include "platform/core/Layers.h"

namespace hh::test {
namespace {

class Clone : public SimFixture {};

TEST_F(Clone, OpeningTheCloneHandsControlToItAndClosingGivesItBack) {
    begin(2);
    PlayerController& main = own(0, true);
    PlayerController& clone = own(0, false);
    EXPECT_TRUE(main.Is_Actived);
    EXPECT_FALSE(clone.gameObject().activeSelf());

    call("Dakaifenshen", 0);
    steps(1);
    EXPECT_TRUE(clone.gameObject().activeSelf());
    EXPECT_FALSE(main.Is_Actived);
    EXPECT_TRUE(clone.Is_Actived);
    EXPECT_EQ(main.gameObject().layer(), layers::PlayerOther);
    EXPECT_EQ(clone.gameObject().layer(), layers::PlayerActive);
    EXPECT_EQ(clone.HammerObj->layer(), layers::HammerActive);
    EXPECT_EQ(clone.My_Character, Player_Status::Alive);

    // The controls now move the clone only.
    call("left", 0);
    steps(10);
    EXPECT_EQ(main.myspeedx, 0);
    // Left sets a signed speed of -6 on the active body, while the main body stays at 0.
    EXPECT_EQ(clone.myspeedx, -6);
    EXPECT_LT(velocity(clone).x, -5);

    // Every other World shows it too, as the active one.
    steps(5);
    // World 1's copy of player 0's clone; the pointer is kept and read again after the clone
    // closes.
    PlayerController* seen = remote(1, 0, false);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->gameObject().activeSelf());
    EXPECT_TRUE(seen->Is_Actived);
    EXPECT_FALSE(remote(1, 0, true)->Is_Actived);

    call("none", 0);
    call("Guanbifenshen", 0);
    steps(1);
    EXPECT_TRUE(main.Is_Actived);
    EXPECT_FALSE(clone.Is_Actived);
    EXPECT_FALSE(clone.gameObject().activeSelf());
    // Closing counts as a death of the clone, so both the status and the flag have to say so.
    EXPECT_EQ(clone.My_Character, Player_Status::Dead);
    EXPECT_TRUE(clone.death);
    EXPECT_EQ(main.gameObject().layer(), layers::PlayerActive);
    steps(15);  // streams go out ten times a second
    EXPECT_FALSE(seen->gameObject().activeSelf());
    EXPECT_TRUE(remote(1, 0, true)->Is_Actived);
}

TEST_F(Clone, TheSwitchButtonSwapsTheActiveBody) {
    begin();
    PlayerController& main = own(0, true);
    PlayerController& clone = own(0, false);
    call("Dakaifenshen");
    steps(1);
    // No step follows the switch, so flags and layers must have changed within the call itself.
    call("Switch");
    EXPECT_TRUE(main.Is_Actived);
    EXPECT_FALSE(clone.Is_Actived);
    EXPECT_EQ(main.gameObject().layer(), layers::PlayerActive);
    EXPECT_EQ(clone.gameObject().layer(), layers::PlayerOther);
    EXPECT_FALSE(clone.AimAlready);
}

}  // namespace
}  // namespace hh::test
