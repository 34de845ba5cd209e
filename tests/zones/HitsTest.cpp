// Hammer blows from another player's hammer and explosions: the throw, the short hit mark the
// other players see, the guard against a second blow, and the fire an explosion leaves.
#include <cmath>
#include <functional>

#include "ZoneLevelFixture.h"
#include "platform/anim/Animation.h"

namespace hh::test {
namespace {

class Hits : public ZoneLevel {
  protected:
    void SetUp() override { begin(2, "{}", "ZonesDeadly"); }

    // Player 1 stands just left of player 0 on the open ground past the last zone, facing it.
    void lineUp(float gap = 1) {
        // The hitter's copy first, so it does not sweep the victim aside on its way.
        place(own(1), {50.0f, 0.6f});
        steps(40);
        place(own(0), {50.0f + gap, 0.6f});
        steps(20);
    }
    // Player 1 swings (charged first when asked); its copy on player 0's client swings when
    // the stream brings the press over. True once player 0's character was hit.
    bool swing(bool charged = false) {
        if (charged) {
            board(1).HammerHold();
            steps(55);
        }
        board(1).Hammer();
        return stepsUntil([&] { return own(0).beHammered; }, 20) > 0;
    }
};

TEST_F(Hits, TheBlowThrowsByThePowersAndTheMarkShowsOnTheOtherCopyForAMoment) {
    struct Case {
        bool charged;
        int victimPower;
        float strength;  // length of the throw
        bool upwards;    // thrown mainly upwards (a normal blow) or sideways (a charged one)
    };
    // A normal blow throws by the victim's own power: 15 while the victim charges its hammer.
    const Case cases[] = {
        {false, 10, 10, true}, {false, 15, 15, true}, {true, 10, 15 * 1.41f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.charged ? "charged " : "normal ") +
                     std::to_string(c.victimPower));
        lineUp();
        PlayerController& victim = own(0);
        victim.Hammerpower = c.victimPower;
        ASSERT_TRUE(swing(c.charged));
        int hit = now();
        Vec2 v = velocity(victim);
        EXPECT_NEAR(v.magnitude(), c.strength, c.strength * 0.06f);
        EXPECT_GT(v.x, 0);  // away from the hitter
        EXPECT_EQ(std::fabs(v.y) > std::fabs(v.x) * 2, c.upwards);

        PlayerController* seen = remote(1, 0);
        EXPECT_GT(stepsUntil([&] { return seen->HammAudioplayed; }, 12), 0);
        EXPECT_TRUE(seen->beHammered);
        ASSERT_GT(stepsUntil([&] { return !victim.beHammered; }, 30), 0);
        EXPECT_GE(now() - hit, 14);
        EXPECT_LE(now() - hit, 16);
        EXPECT_GT(stepsUntil([&] { return !seen->beHammered; }, 12), 0);
        victim.Hammerpower = 10;
        steps(80);
    }
}

TEST_F(Hits, ACharacterFlungByAChargedBlowKeepsItsSpeedInTheAir) {
    lineUp();
    PlayerController& victim = own(0);
    call("right");
    ASSERT_TRUE(swing(true));
    int airborne = 0;
    for (int i = 0; i < 60 && !(airborne > 0 && victim.isGround); ++i) {
        steps(1);
        if (victim.isGround) continue;
        ++airborne;
        EXPECT_GT(velocity(victim).x, 6) << "step " << i;
    }
    EXPECT_GT(airborne, 10);
}

TEST_F(Hits, ABlowEndsAShockAndKnocksTheMarksOff) {
    lineUp(1.5f);  // out of reach of the shocked character's aura, not of the hammer
    PlayerController& victim = own(0);
    victim.Chui();
    victim.Arrow(true);
    ASSERT_TRUE(victim.youbao);
    ASSERT_TRUE(victim.youjian);
    victim.Be_Elec(3);
    ASSERT_EQ(victim.My_Character, Player_Status::Elec);
    ASSERT_TRUE(swing());
    EXPECT_EQ(victim.My_Character, Player_Status::Alive);
    EXPECT_FALSE(victim.youbao);
    EXPECT_FALSE(victim.youjian);
    for (Transform* group : victim.Pose_Result->transform().children())
        for (Transform* mark : group->children()) EXPECT_FALSE(mark->gameObject().activeSelf());
}

TEST_F(Hits, ThornsStuckInTheCharacterShakeOffWhenTheThornClipHasPlayed) {
    lineUp();
    PlayerController& victim = own(0);
    GameObject& thorn = victim.Stick_Parent->transform().child(3)->gameObject();
    thorn.setActive(true);
    ASSERT_TRUE(swing());
    int hit = now();
    steps(10);
    EXPECT_TRUE(victim.CianimtionBofang);
    EXPECT_TRUE(thorn.activeSelf()) << "the thorns stay while the clip plays";
    ASSERT_GT(stepsUntil([&] { return !victim.CianimtionBofang; }, 100), 0);
    EXPECT_GE(now() - hit, 70);  // one and a half seconds of shaking, counted from the blow
    EXPECT_FALSE(thorn.activeSelf());
    EXPECT_EQ(victim.ci.size(), static_cast<size_t>(victim.Stick_Parent->transform().childCount()));
}

TEST_F(Hits, EveryPoseReactionPlaysOnTheBody) {
    PlayerController& pc = own();
    auto* player = pc.gameObject().getComponent<Animation>();
    ASSERT_NE(player, nullptr);
    struct Case {
        std::function<void()> call;
        const char* clip;
    };
    const Case cases[] = {{[&] { pc.Cuoforward(true); }, "beicuo2"},
                          {[&] { pc.Cuoforward(false); }, "Beicuo"},
                          {[&] { pc.CuoUP(); }, "cuoUP"},
                          {[&] { pc.Pai(); }, "Pai"},
                          {[&] { pc.Chui(); }, "Chui"},
                          {[&] { pc.Arrow(true); }, "arrow2"},
                          {[&] { pc.Arrow(false); }, "arrow1"}};
    for (const Case& c : cases) {
        c.call();
        EXPECT_TRUE(player->isPlaying(c.clip)) << c.clip;
    }
}

TEST_F(Hits, AnExplosionSetsAShortFireThatKillsUnlessPutOut) {
    PlayerController& pc = own();
    enter(pc, "Blast/BlastWave");
    int blast = now();
    EXPECT_TRUE(pc.beBoomed);
    EXPECT_TRUE(pc.On_Fire);
    EXPECT_FLOAT_EQ(pc.fire_time, 0.7f);
    EXPECT_GT(velocity(pc).magnitude(), 15);
    leaveZones(pc);
    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Dead; }, 60), 0);
    EXPECT_GE(now() - blast, 35);
    EXPECT_LE(now() - blast, 37);
    EXPECT_EQ(pc.my_sprite->color(), CharacterColors::kBurnt);
    EXPECT_TRUE(pc.beBoomed);  // the thrown flag lasts a whole second
    ASSERT_GT(stepsUntil([&] { return pc.My_Character == Player_Status::Alive; }, 80), 0);
    EXPECT_GE(now() - blast, 35 + 49);
    EXPECT_FALSE(pc.beBoomed);
}

TEST_F(Hits, SteppingOnAMineArmsIt) {
    PlayerController& pc = own();
    GameObject& armed = zone("Mine/Armed");
    EXPECT_FALSE(armed.activeSelf());
    enter(pc, "Mine");
    EXPECT_TRUE(armed.activeSelf());
}

}  // namespace
}  // namespace hh::test
