// Electric shocks with their guard, the shock that runs along a hook into the character it
// holds, and freezing and thawing with the ice gauge.
#include "../zones/ZoneLevelFixture.h"
#include "character/status/CharacterStatusSupport.h"
#include "platform/physics/SpringJoint2D.h"
#include "platform/ui/UiImage.h"

namespace hh::test {
namespace {

class ShockAndIce : public ZoneLevel {
  protected:
    void SetUp() override { begin(2, "{}", "ZonesIceElec"); }
};

// The shock and its guard are timed separately. When the character is Alive again `be_elected` is
// still true, and as long as it is, the flower cannot shock it a second time.
TEST_F(ShockAndIce, ALevelShockLastsThreeSecondsAndGuardsAgainstAnotherForFourTenthsMore) {
    PlayerController& pc = own();
    enter(pc, "ElecFlower");
    int shocked = now();
    ASSERT_EQ(pc.My_Character, Player_Status::Elec);
    EXPECT_TRUE(pc.be_elected);
    EXPECT_TRUE(pc.Electricity->activeSelf());
    EXPECT_TRUE(body(pc).bodyType() == BodyType::Static);
    EXPECT_EQ(pc.my_sprite->color(), CharacterColors::kBurnt);
    letOthersSee();
    EXPECT_EQ(remote(1, 0)->My_Character, Player_Status::Elec);

    // Still standing in the flower: the shock ends after 3 s, the guard holds 0.4 s longer.
    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Alive; }, 200), 0);
    // 3 s / 0.02 s = 150 steps, give or take one.
    EXPECT_GE(now() - shocked, 149);
    EXPECT_LE(now() - shocked, 151);
    EXPECT_TRUE(pc.be_elected);
    EXPECT_FALSE(pc.Electricity->activeSelf());
    EXPECT_TRUE(body(pc).bodyType() == BodyType::Dynamic);
    // Put back into the middle of the flower, so that it is the guard and not the distance that
    // prevents a new shock.
    place(pc, zone("ElecFlower").transform().position().xy());
    // The guard lasts 0.4 s, or 20 steps. After 15 it must still hold, and within the next 20 the
    // flower must strike again.
    steps(15);
    EXPECT_EQ(pc.My_Character, Player_Status::Alive) << "shocked again inside the guard";
    int again = stepsUntil([&] { return pc.My_Character == Player_Status::Elec; }, 20);
    EXPECT_GT(again, 0);
    EXPECT_FLOAT_EQ(pc.elect_time, 3);  // a level's flower gives three seconds
}

TEST_F(ShockAndIce, AShockRunsAlongTheHookIntoTheHeldCharacterOnItsOwnersClient) {
    PlayerController& holder = own(0);
    // This is player 1's character as player 0's world has it. `victim` below is the same
    // character on its owner's client, so the shock has to cross from one world to the other.
    PlayerController* held = remote(0, 1);
    ASSERT_NE(held, nullptr);
    // The hook of player 0 holds player 1's character: its rope is tied to that body.
    holder.Mygouzi_Status = Gouzi_Status::Gouzi_GouzhuJuese;
    // No hook is thrown. The state, the target id, the joint and the count on the held character
    // are set by hand, and together they stand for a finished catch.
    holder.TargetID = held->RandomID;
    holder.gameObject().getComponent<SpringJoint2D>()->setConnectedBody(&body(*held));
    held->connectedmeamount = 1;
    enter(holder, "ElecFlower");
    ASSERT_EQ(holder.My_Character, Player_Status::Elec);
    letOthersSee();
    PlayerController& victim = own(1);
    EXPECT_EQ(victim.My_Character, Player_Status::Elec);
    EXPECT_TRUE(victim.be_elected);
    // The owner may have counted down for a while before this is read; the bound allows half a
    // second, or 25 steps.
    EXPECT_GT(victim.elect_time, 2.5f);  // the holder's three seconds, counting down
    EXPECT_LE(victim.elect_time, 3);
    EXPECT_TRUE(body(victim).bodyType() == BodyType::Static);
}

TEST_F(ShockAndIce, OnlyWellOrDrownedCharactersTakeAShock) {
    for (Player_Status s : {Player_Status::Ice, Player_Status::Dead}) {
        PlayerController& pc = own();
        pc.My_Character = s;
        // Cleared before entering, so that a true value afterwards can only come from this flower.
        pc.be_elected = false;
        enter(pc, "ElecFlower2");
        EXPECT_FALSE(pc.be_elected) << static_cast<int>(s);
        leaveZones(pc);
        // Both the state and the death flag are put back by hand, as the next pass uses the same
        // character.
        pc.My_Character = Player_Status::Alive;
        pc.death = false;
    }
}

TEST_F(ShockAndIce, FreezingFillsTheGaugeOnEveryCopyAndMeltingThawsInOrder) {
    PlayerController& pc = own();
    enter(pc, "Snowflake");
    ASSERT_EQ(pc.My_Character, Player_Status::Ice);
    EXPECT_TRUE(pc.beIced);
    EXPECT_TRUE(pc.ice->activeSelf());
    EXPECT_FLOAT_EQ(pc.ice_fill, 1);
    // Ice and drowning share one tint, so the colour alone does not tell them apart; the state and
    // the active ice block do.
    EXPECT_EQ(pc.my_sprite->color(), CharacterColors::kDrowned);
    leaveZones(pc);
    letOthersSee();
    PlayerController* seen = remote(1, 0);
    EXPECT_EQ(seen->My_Character, Player_Status::Ice);
    EXPECT_FLOAT_EQ(seen->ice_fill, 1);
    EXPECT_TRUE(seen->ice->activeSelf());

    // A frozen character takes no shock.
    enter(pc, "ElecFlower");
    EXPECT_EQ(pc.My_Character, Player_Status::Ice);
    leaveZones(pc);

    pc.iceoff_for_Melt();
    // The owner's copy is checked without running a step, so the thaw has to be complete when the
    // call returns. Only the other client's copy is given time.
    EXPECT_EQ(pc.My_Character, Player_Status::Alive);
    EXPECT_FALSE(pc.beIced);
    EXPECT_FALSE(pc.ice->activeSelf());
    EXPECT_FLOAT_EQ(pc.ice_fill, 0);
    EXPECT_EQ(pc.my_sprite->color(), CharacterColors::kNormal);
    letOthersSee();
    EXPECT_EQ(seen->My_Character, Player_Status::Alive);
    EXPECT_FALSE(seen->ice->activeSelf());
}

// Reads the fill from the image itself and not from `ice_fill`, so a value that changed without
// being drawn is noticed. A missing image gives -1, which cannot pass for an empty gauge.
float gaugeShown(PlayerController& pc) {
    auto* image = pc.ice_Image ? pc.ice_Image->getComponent<UiImage>() : nullptr;
    return image ? image->fillAmount() : -1;
}

TEST_F(ShockAndIce, APartlyMeltedGaugeShowsOnEveryCopyAndBelowHalfTheHammerSwings) {
    PlayerController& pc = own();
    enter(pc, "Snowflake");
    leaveZones(pc);
    ASSERT_EQ(pc.My_Character, Player_Status::Ice);
    EXPECT_FLOAT_EQ(gaugeShown(pc), 1);
    board(0).HammerHold();
    EXPECT_FALSE(pc.Hammer_Start_Hold);  // deeply frozen
    // 0.4 lies below the half from which the hammer is held back. The value must then appear in
    // the image, in iceGaugeFill and on the other client alike.
    CharacterStatus::setIceFill(pc, 0.4f);
    EXPECT_FLOAT_EQ(gaugeShown(pc), 0.4f);
    EXPECT_FLOAT_EQ(pc.iceGaugeFill(), 0.4f);
    letOthersSee();
    PlayerController* seen = remote(1, 0);
    EXPECT_NEAR(seen->ice_fill, 0.4f, 1e-6);
    EXPECT_NEAR(gaugeShown(*seen), 0.4f, 1e-6);

    // The same call that was refused with a full gauge is now accepted.
    board(0).HammerHold();
    EXPECT_TRUE(pc.Hammer_Start_Hold);
}

// The block and its solid collider sit on the frozen character, wherever it is, on every copy;
// none stands at the level's start.
TEST_F(ShockAndIce, TheIceBlockIsOnTheFrozenCharacterWhereverItGoes) {
    PlayerController& pc = own();
    enter(pc, "Snowflake");
    // The character is taken well away from the start here; the last check, x above 10, relies on
    // it, since a block left at the start would fail there.
    leaveZones(pc, 12);
    ASSERT_EQ(pc.My_Character, Player_Status::Ice);
    letOthersSee();
    PlayerController* seen = remote(1, 0);
    for (PlayerController* copy : {&pc, seen}) {
        Vec2 block = copy->ice->transform().position().xy();
        // Within this loop the local name hides the fixture's body() helper.
        Vec2 body = copy->transform().position().xy();
        EXPECT_NEAR(block.x, body.x, 0.3f);
        EXPECT_NEAR(block.y, body.y, 0.6f);
    }
    EXPECT_GT(pc.ice->transform().position().x, 10);
}

TEST_F(ShockAndIce, RevivalThawsAFrozenCharacter) {
    PlayerController& pc = own();
    enter(pc, "Snowflake");
    ASSERT_EQ(pc.My_Character, Player_Status::Ice);
    leaveZones(pc);
    // The character is frozen, not dead, when the revival is called, so the thaw has to be part of
    // the revival itself.
    pc.RecoverFromDeath();
    EXPECT_EQ(pc.My_Character, Player_Status::Alive);
    EXPECT_FALSE(pc.ice->activeSelf());
    EXPECT_NEAR(pc.transform().position().x, 0, 1e-3);  // back at the start's respawn point
}

}  // namespace
}  // namespace hh::test
