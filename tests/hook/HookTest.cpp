// The hook in play: hanging, firing again, bombs, and the remote copies that rebuild it.
#include <algorithm>

#include "HookFixture.h"
#include "level/objects/RoomObj.h"

namespace hh::test {
namespace {

constexpr Vec2 kUp{0, 100};
constexpr Vec2 kRight{100, 0};

// Each test calls begin itself, because the remote-copy tests need a second player while the
// others run with the default one.
class HookTest : public HookFixture {
  protected:
    // Fires straight up and allows ten steps for the state to reach a wall hold. A failed
    // ASSERT_TRUE returns from this helper alone, so the calling test still runs on and its later
    // checks fail as well.
    void hookCeiling(PlayerController& pc) {
        aimAndFire(pc, kUp);
        ASSERT_TRUE(
            stepUntil([&] { return pc.Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuQiang; }, 10));
    }
    // Counts the root objects whose name begins with "Zhadan"; rfind with position 0 matches at
    // the start of the string and nowhere else. A bomb parented under another object would not be
    // counted.
    int bombs(int player = 0) {
        auto roots = world(player).roots();
        return static_cast<int>(std::count_if(roots.begin(), roots.end(), [](GameObject* o) {
            return o->name().rfind("Zhadan", 0) == 0;
        }));
    }
};

TEST_F(HookTest, FiringWhileHangingKeepsTheWallUntilTheNewTipArrives) {
    begin();
    PlayerController& pc = own();
    body(pc).setPosition({2, 1});
    hookCeiling(pc);
    steps(60);  // pulled up under the ceiling
    // The body is remembered before the second shot, so the loop below can prove that the spring
    // still holds the very same anchor.
    Rigidbody2D* anchor = pc.Archorpoint->getComponent<Rigidbody2D>();
    float hangingY = pc.transform().position().y;
    EXPECT_GT(hangingY, 2.5f);

    aimAndFire(pc, kRight);  // open air: the new tip finds nothing
    EXPECT_EQ(pc.Mygouzi_Status, Gouzi_Status::Gouzi_Shenchu);
    int flying = 0;
    // The state is tested before each step, so the spring is checked at every step of the flight.
    // The limit of 10 ends the loop if the tip never gives up.
    while (pc.Mygouzi_Status == Gouzi_Status::Gouzi_Shenchu && flying < 10) {
        EXPECT_TRUE(spring(pc).enabled());
        EXPECT_EQ(spring(pc).connectedBody(), anchor);
        steps(1);
        ++flying;
    }
    EXPECT_GE(flying, 2);  // 5 units at 2 units a step
    // The miss starts the pull back, and the old wall hold has to be gone by that same step.
    EXPECT_EQ(pc.Mygouzi_Status, Gouzi_Status::Gouzi_Suohui);
    EXPECT_FALSE(spring(pc).enabled());
}

TEST_F(HookTest, OneBombASecondAtMostInABombArea) {
    begin();
    PlayerController& pc = own();
    body(pc).setPosition({51, 1});
    // Body and transform get the same point, so neither still holds the old place when the next
    // step runs.
    pc.transform().setPosition(Vec2{51, 1});
    ASSERT_TRUE(stepUntil([&] { return pc.Zhadanqu; }, 20));
    // Counted once the area flag is set and before the first shot, so bombs already lying in the
    // level drop out of the result.
    int before = bombs();
    std::vector<int> counts;
    for (int shot = 0; shot < 8; ++shot) {  // a shot every 0.2 s for 1.6 s
        aimAndFire(pc, kRight);
        steps(10);
        // These are running totals, not bombs per shot: the final 2 needs the first bomb to be
        // still there when the last count is taken.
        counts.push_back(bombs() - before);
    }
    // The first shot throws; the cooldown ends 1 s later, so the sixth shot throws again.
    EXPECT_EQ(counts, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2}));
}

TEST_F(HookTest, ARemoteCopyRebuildsTheWallHoldFromTheStream) {
    begin(2);
    PlayerController& pc = own(0);
    body(pc).setPosition({-1, 1});  // away from the other player's spawn point
    steps(1);
    hookCeiling(pc);
    // The first index names the viewing player and the second the owner, so this is player 0's
    // character as player 1 sees it.
    PlayerController& copy = remote(1, 0);
    ASSERT_TRUE(
        stepUntil([&] { return copy.Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuQiang; }, 20));
    steps(5);
    EXPECT_TRUE(spring(copy).enabled());
    EXPECT_EQ(spring(copy).connectedBody(), copy.Archorpoint->getComponent<Rigidbody2D>());
    EXPECT_TRUE(hookLine(copy).enabled());
    Vec3 anchorAt = copy.Archorpoint->transform().position();
    // The copy gets the point from the stream, so a small error is allowed here. The end of its
    // line is compared exactly below, because it must sit on the copy's own anchor.
    EXPECT_NEAR(anchorAt.x, pc.gouzidian.x, 0.05);
    EXPECT_NEAR(anchorAt.y, pc.gouzidian.y, 0.05);
    EXPECT_EQ(hookLine(copy).positions()[1], anchorAt);

    aimAndFire(pc, kRight);  // let go: the copy follows back to idle
    ASSERT_TRUE(stepUntil([&] { return copy.Mygouzi_Status == Gouzi_Status::None; }, 30));
    steps(2);
    EXPECT_FALSE(spring(copy).enabled());
    EXPECT_FALSE(hookLine(copy).enabled());
}

TEST_F(HookTest, ACaughtCharacterIsHeldOnBothDevices) {
    begin(2);
    PlayerController& holder = own(0);
    PlayerController& held = own(1);
    // Two worlds hold two copies of each character. A spring can join bodies of its own world, so
    // the holder is tied to heldHere, while TargetID carries the identity that lets player 1's
    // world find its own body.
    PlayerController& heldHere = hookOtherPlayer();
    EXPECT_EQ(holder.TargetID, held.RandomID);
    EXPECT_EQ(spring(holder).connectedBody(), &body(heldHere));
    EXPECT_EQ(heldHere.connectedmeamount, 1);

    PlayerController& holderThere = remote(1, 0);
    ASSERT_TRUE(stepUntil(
        [&] { return holderThere.Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuJuese; }, 20));
    steps(1);
    EXPECT_EQ(holderThere.target.get(), &held);
    EXPECT_EQ(spring(holderThere).connectedBody(), &body(held));
    // The count is kept separately on each device's copy of the held character, so both have to
    // rise to 1 and both have to fall back.
    EXPECT_EQ(held.connectedmeamount, 1);
    EXPECT_TRUE(hookLine(holderThere).enabled());

    // Firing again lets go on both devices; the counts come back to zero.
    aimAndFire(holder, Vec2{-100, 0});
    EXPECT_EQ(heldHere.connectedmeamount, 0);
    ASSERT_TRUE(stepUntil([&] { return holderThere.Mygouzi_Status == Gouzi_Status::None; }, 30));
    steps(1);
    EXPECT_EQ(held.connectedmeamount, 0);
    EXPECT_EQ(holderThere.target.get(), nullptr);
}

TEST_F(HookTest, ALevelObjectIsCaughtByOrderNumberAndFoundAgainRemotely) {
    begin(2);
    PlayerController& pc = own(0);
    pin(pc, {27, 1});
    aimAndFire(pc, kRight);  // the box stands 3 units to the right
    ASSERT_TRUE(
        stepUntil([&] { return pc.Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuDaoju; }, 10));
    EXPECT_TRUE(pc.connecttoGouOBJ);
    EXPECT_EQ(pc.GouOBJID, 1);  // after the watchdog
    // With this flag set, the box is named by its order number in GouOBJID, and the other device
    // has to find it from that number.
    EXPECT_TRUE(pc.GoupersonalOBJIDIsNull);
    auto* box = world(0).find("Box");
    ASSERT_NE(box, nullptr);
    // As a child of the box, the anchor travels with it.
    EXPECT_EQ(pc.Archorpoint->transform().parent(), &box->transform());
    EXPECT_EQ(spring(pc).connectedAnchor(), pc.GouOBJ_Anchor);

    PlayerController& copy = remote(1, 0);
    ASSERT_TRUE(
        stepUntil([&] { return copy.Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuDaoju; }, 20));
    steps(1);
    // The box in player 1's world is a separate object, and the copy must bind to that one rather
    // than to the box caught in world 0.
    GameObject* boxThere = world(1).find("Box");
    ASSERT_NE(boxThere, nullptr);
    EXPECT_EQ(spring(copy).connectedBody(), boxThere->getComponent<Rigidbody2D>());
    EXPECT_EQ(spring(copy).connectedAnchor(), pc.GouOBJ_Anchor);
    EXPECT_EQ(copy.Archorpoint->transform().parent(), &boxThere->transform());

    // An object being reset lets go.
    box->getComponent<RoomObj>()->chushihua = true;
    steps(1);
    EXPECT_EQ(pc.Mygouzi_Status, Gouzi_Status::None);
}

TEST_F(HookTest, AMovingPartCarriesTheAnchorAndIsFoundByNameRemotely) {
    begin(2);
    PlayerController& pc = own(0);
    pin(pc, {22, 1.4f});
    // Aim at the middle of the lower blade, wherever the turning windmill has it now.
    GameObject* blade = world(0).find("Fengche_Big/Blade4");
    ASSERT_NE(blade, nullptr);
    // The offset starts from the point where the character is pinned. Multiplying by 100 keeps the
    // direction and puts the aim far beyond the blade.
    Vec2 toBlade = blade->transform().position().xy() - Vec2{22, 1.4f};
    aimAndFire(pc, toBlade * 100);
    ASSERT_TRUE(
        stepUntil([&] { return pc.Mygouzi_Status == Gouzi_Status::Gouzi_GouzhuQiang; }, 10));
    ASSERT_TRUE(pc.connectedtoMovingOBJ);
    EXPECT_EQ(pc.moveobjParentname, "Fengche_Big");
    // Compared with the recorded name and not with "Blade4", since the windmill keeps turning
    // while the hook flies.
    EXPECT_EQ(pc.Archorpoint->transform().parent()->gameObject().name(), pc.moveobjname);

    PlayerController& copy = remote(1, 0);
    ASSERT_TRUE(stepUntil([&] { return copy.connectedtoMovingOBJ; }, 20));
    steps(2);
    EXPECT_EQ(copy.Archorpoint->transform().parent()->gameObject().name(), pc.moveobjname);
    // The part and its parent are both checked, because the owner records both names.
    EXPECT_EQ(copy.Archorpoint->transform().parent()->parent()->gameObject().name(), "Fengche_Big");
}

}  // namespace
}  // namespace hh::test
