// Fire and water on the owner and on the other players' copies: the fire burns down and kills,
// water puts it out, and a drowned character recovers after its three seconds unless something
// cuts the recovery short.
#include "../zones/ZoneLevelFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "room/board/Time_Caculate.h"
#include "room/controls/HudAction.h"

namespace hh::test {
namespace {

// Asks the AudioSource on the parent of Fire, so the answer does not hang on whether Fire itself
// is active. A missing source counts as silent, and so does one that plays with an empty clip.
bool fireSounds(PlayerController& pc) {
    auto* source = pc.Fire->transform().parent()->gameObject().getComponent<AudioSource>();
    return source && source->isPlaying() && !source->clip().empty();
}

class Burning : public ZoneLevel {
  protected:
    // Two players, because the tests also follow player 0's character on player 1's side through
    // remote(1, 0). The clip goes into both worlds since fireSounds is checked on both copies.
    void SetUp() override {
        begin(2, "{}", "ZonesWaterFire");
        // The fire's loop, as the game's generated sounds give it.
        for (int player : {0, 1}) world(player).service<AudioSystem>().addClip({"fire", 1.0f, {}});
    }
};

// Follows one fire from ignition to revival by step numbers: `lit` to `burnt` is the burning time,
// `burnt` to Alive the wait before the character returns. The copy in player 1's world is looked
// at while the fire burns and again after it has gone out.
TEST_F(Burning, TheFireTimeRunsOutOnEveryCopyAndTheBurntCharacterComesBackASecondLater) {
    PlayerController& pc = own();
    enter(pc, "Flame");
    // Read straight after entering, as this is the step the four seconds are counted from.
    int lit = now();
    ASSERT_TRUE(pc.On_Fire);
    EXPECT_FLOAT_EQ(pc.fire_time, 4);
    EXPECT_FLOAT_EQ(pc.speedx, 6);
    EXPECT_TRUE(pc.Fire->activeSelf());
    EXPECT_TRUE(fireSounds(pc));
    // The character steps out of the flame, so the rest of the burning happens away from the zone.
    leaveZones(pc);
    letOthersSee();
    PlayerController* seen = remote(1, 0);
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(seen->On_Fire);
    EXPECT_TRUE(fireSounds(*seen));

    // Four seconds of 0.02 s steps, counted from the step of ignition.
    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Dead; }, 260), 0);
    int burnt = now();
    // 4 s / 0.02 s = 200 steps. The bounds leave one step below that and two above.
    EXPECT_GE(burnt - lit, 199);
    EXPECT_LE(burnt - lit, 202);
    EXPECT_FALSE(pc.On_Fire);
    EXPECT_FALSE(fireSounds(pc));
    EXPECT_TRUE(pc.death);
    EXPECT_TRUE(body(pc).bodyType() == BodyType::Static);
    EXPECT_TRUE(pc.smoke->activeSelf());
    EXPECT_EQ(pc.my_sprite->color(), CharacterColors::kBurnt);
    letOthersSee();
    EXPECT_FALSE(seen->On_Fire);  // the other copy burnt down by itself

    // 1 s / 0.02 s = 50 steps, so a limit of 100 gives the revival twice the time it needs.
    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Alive; }, 100), 0);
    EXPECT_GE(now() - burnt, 49);  // one second of frames
    EXPECT_LE(now() - burnt, 52);
    // No other respawn point was entered in this test, so the character returns to the one at the
    // start.
    EXPECT_NEAR(pc.transform().position().x, zone("StartRespawn").transform().position().x, 1e-3);
    // The revival leaves deathtime at 0.1, not at the second just waited.
    EXPECT_FLOAT_EQ(pc.deathtime, 0.1f);
    EXPECT_TRUE(body(pc).bodyType() == BodyType::Dynamic);
    EXPECT_EQ(pc.my_sprite->color(), CharacterColors::kNormal);
}

// Both waters are tried in one level with the same character, so the second pass also shows that a
// fire that was put out can be lit again.
TEST_F(Burning, WaterPutsTheFireOutAndTheCharacterWalksOnAtNormalSpeed) {
    for (const char* water : {"Puddle", "Pool"}) {
        SCOPED_TRACE(water);
        PlayerController& pc = own();
        enter(pc, "Flame");
        ASSERT_TRUE(pc.On_Fire);
        EXPECT_TRUE(fireSounds(pc));
        enter(pc, water);
        EXPECT_FALSE(pc.On_Fire);
        EXPECT_FALSE(fireSounds(pc));
        EXPECT_FLOAT_EQ(pc.fire_time, 0);
        EXPECT_FALSE(pc.Fire->activeSelf());
        EXPECT_FLOAT_EQ(pc.speedx, 6);
        leaveZones(pc);
        // 250 steps are 5 s, longer than the four seconds a fire lasts, so a countdown still
        // running unseen would have killed the character by now.
        steps(250);
        EXPECT_NE(pc.My_Character, Player_Status::Dead);
        EXPECT_EQ(remote(1, 0)->On_Fire, false);
    }
}

TEST_F(Burning, AFireRaceRoomSlowsTheBurningCharacterAndMarksItOut) {
    // Set before the flame is entered, since the slowdown and the mark are checked right after
    // ignition.
    board(0).SenlinZongHuo = true;
    PlayerController& pc = own();
    enter(pc, "Flame");
    EXPECT_TRUE(pc.On_Fire);
    EXPECT_TRUE(pc.SenlinZongHuoSai_OnFire);
    // Burning alone leaves speedx at 6, as the tests above check; only with the race flag set does
    // it fall to 4.
    EXPECT_FLOAT_EQ(pc.speedx, 4);
    leaveZones(pc);
    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Dead; }, 260), 0);
    // Out of the race: the countdown does not revive it.
    steps(150);
    // 150 steps are 3 s, three times the one-second wait after which a burnt character otherwise
    // revives.
    EXPECT_EQ(pc.My_Character, Player_Status::Dead);
}

class Drowning : public ZoneLevel {
  protected:
    void SetUp() override { begin(2, "{}", "ZonesWaterFire"); }
    // In and out of the pool: the recovery countdown has just started.
    PlayerController& drownAndClimbOut() {
        PlayerController& pc = own();
        enter(pc, "Pool");
        // Deep water makes the character Dizz at once, and it stays so after it has left the
        // water. What leaving changes is `recover`, which marks the running countdown.
        EXPECT_EQ(pc.My_Character, Player_Status::Dizz);
        EXPECT_EQ(pc.my_sprite->spriteName(), pc.Dizz_sprite);
        EXPECT_EQ(pc.my_sprite->color(), CharacterColors::kDrowned);
        leaveZones(pc);
        // Taken right after leaving the pool, so that callers can measure the recovery from its
        // first step.
        climbedOut = now();
        EXPECT_TRUE(pc.recover);
        EXPECT_EQ(pc.My_Character, Player_Status::Dizz);
        return pc;
    }
    // Step number at which the last drownAndClimbOut left the pool; 0 before the first call.
    int climbedOut = 0;
};

// No state leaves a player without a way out: the HUD's respawn button frees a character from
// deep water, ice, fire, death or the finish and stands it at the start with a fresh clock.
TEST_F(Drowning, TheRespawnButtonBringsTheSteeredCharacterBackToTheStartFromAnyState) {
    // Each case brings the character into one state by its own means. `strand` is a std::function
    // so that lambdas with and without captures fit in one table.
    struct Case {
        const char* name;
        std::function<void(PlayerController&)> strand;
    };
    const Case cases[] = {
        {"stuck in deep water",
         [&](PlayerController& pc) { place(pc, zone("Pool").transform().position().xy()); }},
        {"frozen", [](PlayerController& pc) { pc.IceOnforallRPC(); }},
        {"burning",
         [&](PlayerController& pc) {
             enter(pc, "Flame");
             leaveZones(pc);
         }},
        {"out of the game", [](PlayerController& pc) { pc.Out_Game = true; }},
    };
    // The button's action is run directly, without a pointer press, so the test covers what the
    // button does and not how it is touched.
    auto* respawn = zone("Canvas/Reborn_Button").getComponent<HudAction>();
    ASSERT_NE(respawn, nullptr);
    Vec2 start = zone("StartPoint").transform().position().xy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerController& pc = own();
        c.strand(pc);
        // Three steps let the state take hold before the button is used.
        steps(3);
        // The clock is set to 7 by hand so that the 0 read below can only come from the respawn.
        // The two steps in between last 0.04 s, far too short to count a new second.
        Time_Caculate::Instance(world())->second = 7;
        respawn->run();
        steps(2);
        EXPECT_EQ(pc.My_Character, Player_Status::Alive);
        EXPECT_FALSE(pc.On_Fire);
        EXPECT_FALSE(pc.Out_Game);
        EXPECT_FALSE(pc.ice->activeSelf());
        EXPECT_NEAR(pc.transform().position().x, start.x, 0.2);
        // The start point, or the respawn point placed on it that the character touches there.
        EXPECT_NEAR(pc.HitRespawn->transform().position().x, start.x, 1);
        EXPECT_EQ(Time_Caculate::Instance(world())->second, 0);
        EXPECT_EQ(pc.my_sprite->color(), CharacterColors::kNormal);
        // The states above could look right on a character that still cannot move, so it has to
        // walk as well: ten steps to the right must bring it above speed 1.
        call("right");
        steps(10);
        EXPECT_GT(velocity(pc).x, 1) << "it walks again";
        call("none");
        // 60 steps, or 1.2 s, without walking input before the next case strands the same
        // character.
        steps(60);
    }
}

TEST_F(Drowning, TheRecoveryEndsAfterThreeSecondsOfStepsAndShowsOnTheOtherCopy) {
    PlayerController& pc = drownAndClimbOut();
    letOthersSee();
    PlayerController* seen = remote(1, 0);
    EXPECT_EQ(seen->My_Character, Player_Status::Dizz);
    EXPECT_TRUE(pc.DrunkCharacter->activeSelf());
    EXPECT_TRUE(pc.Split_WaterParent->activeSelf());

    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Alive; }, 200), 0);
    // 3 s / 0.02 s = 150 steps, with up to two more allowed.
    EXPECT_GE(now() - climbedOut, 150);
    EXPECT_LE(now() - climbedOut, 152);
    EXPECT_FALSE(pc.recover);
    EXPECT_FALSE(pc.DrunkCharacter->activeSelf());
    EXPECT_FALSE(pc.Split_WaterParent->activeSelf());
    EXPECT_EQ(pc.my_sprite->color(), CharacterColors::kNormal);
    // The recovery was watched on the owner's copy, so the other client gets time to hear of it
    // before its copy is read.
    letOthersSee();
    EXPECT_EQ(seen->My_Character, Player_Status::Alive);
}

// Both zones end the recovery early in the same way. They differ in what follows: the spring
// leaves the character well, the flame sets it alight.
TEST_F(Drowning, ZonesThatCutTheRecoveryEndItOnTheNextStep) {
    struct Case {
        const char* zone;
        bool burns;
    };
    for (Case c : {Case{"Spring", false}, Case{"Flame", true}}) {
        SCOPED_TRACE(c.zone);
        PlayerController& pc = drownAndClimbOut();
        // Ten of the 150 recovery steps have passed, so the countdown is far from ending by itself
        // when the zone is entered.
        steps(10);
        enter(pc, c.zone);
        // Entering only sets the remaining time to zero. The change to Alive and the clearing of
        // `recover` are checked after the following step.
        EXPECT_FLOAT_EQ(pc.recovertime, 0);
        steps(1);
        EXPECT_EQ(pc.My_Character, Player_Status::Alive);
        EXPECT_FALSE(pc.recover);
        // Dried by the fire, the character catches it once well again.
        steps(2);
        EXPECT_EQ(pc.On_Fire, c.burns);
        // The puddle puts out a fire this pass may have started, so no pass ends with a burning
        // character.
        enter(pc, "Puddle");
        leaveZones(pc);
    }
}

TEST_F(Drowning, ADeadCharacterInDeepWaterStaysDeadButLosesItsFire) {
    PlayerController& pc = own();
    enter(pc, "Flame");
    // The state is set by hand while the fire still burns, which a death by fire would not allow:
    // that one ends with On_Fire already false.
    pc.My_Character = Player_Status::Dead;
    place(pc, zone("Pool").transform().position().xy());
    steps(1);
    // On a living character the pool would give Dizz here; a dead one must keep Dead.
    EXPECT_EQ(pc.My_Character, Player_Status::Dead);
    EXPECT_FALSE(pc.On_Fire);
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

// There is no SetUp here. Each test calls begin itself, because the board settings that make a
// level dark differ from case to case.
class NightLamp : public ZoneLevel {
  protected:
    GameObject& lamp(PlayerController& pc) {
        // The lamp is found by its child index alone, so a change in the order of the children
        // under HammerAnimation makes every check here look at another object.
        return pc.HammerAnimation->transform().child(16)->gameObject();
    }
};

TEST_F(NightLamp, RainPutsTheHammerLampOutEverywhereForFourSecondsInNightLevelsOnly) {
    struct Case {
        const char* board;
        bool night;
    };
    const Case cases[] = {{R"({"NightMode": true, "NightModeNeedhuoba": false})", true},
                          {"{}", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        // The level is begun anew in every pass, so the character and its remote copy are fetched
        // again after it and not kept from the pass before.
        begin(2, c.board, "ZonesWaterFire");
        PlayerController& pc = own();
        PlayerController* seen = remote(1, 0);
        bool lit = lamp(pc).activeSelf();
        EXPECT_EQ(lit, c.night);
        enter(pc, "Shower");
        int wet = now();
        leaveZones(pc);
        letOthersSee();
        // Out on every copy: put out by night, never lit by day.
        EXPECT_FALSE(lamp(pc).activeSelf());
        EXPECT_FALSE(lamp(*seen).activeSelf());
        if (!c.night) {
            // 220 steps are 4.4 s, past the four seconds after which a night lamp comes back, so a
            // timer that wrongly lit the lamp by day would show.
            steps(220);
            EXPECT_FALSE(lamp(pc).activeSelf());
            continue;
        }
        ASSERT_GT(stepsUntil([&] { return lamp(pc).activeSelf(); }, 300), 0);
        // 4 s / 0.02 s = 200 steps, counted from the shower and not from leaving it.
        EXPECT_GE(now() - wet, 199);
        EXPECT_LE(now() - wet, 202);
        letOthersSee();
        EXPECT_TRUE(lamp(*seen).activeSelf());
    }
}

TEST_F(NightLamp, DeepWaterPutsTheLampOutAndRecoveryLightsItAgain) {
    // One player is enough, as only the owner's copy is looked at.
    begin(1, R"({"NightMode": true, "NightModeNeedhuoba": false})", "ZonesWaterFire");
    PlayerController& pc = own();
    ASSERT_TRUE(lamp(pc).activeSelf());
    enter(pc, "Pool");
    EXPECT_FALSE(lamp(pc).activeSelf());
    leaveZones(pc);
    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Alive; }, 200), 0);
    // Checked on the very step the character becomes Alive: the lamp returns with the recovery,
    // about 150 steps after the pool, and not after the shower's 200.
    EXPECT_TRUE(lamp(pc).activeSelf());
}

}  // namespace
}  // namespace hh::test
