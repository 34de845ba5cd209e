/*
 * Checks what a character shows on its owner's screen and on other copies: level settings, size,
 * chat, idle and blocked looks, position, best time and thorns. Tests act on the owner in one
 * World, step the session, then read the copy in another through remote(). Timing matters
 * throughout, since a change made by the owner reaches other Worlds only after some steps.
 */
#include "SimFixture.h"
#include "character/look/CharacterLook.h"
#include "character/net/CharacterCalls.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/core/Layers.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace hh::test {
namespace {

class Display : public SimFixture {};

// begin() gets no board here, so these are the defaults that the other tests in this fixture start
// from.
TEST_F(Display, AnUnsetLevelBoardIsAnOrdinaryDayLevel) {
    begin();
    UIManager& b = board();
    EXPECT_EQ(own().gouziLength, 5);
    EXPECT_TRUE(b.CircleGou);
    EXPECT_TRUE(b.Camera_Follow);
    EXPECT_TRUE(b.RoomHasDaoju);
    EXPECT_FALSE(b.NightMode);
    EXPECT_EQ(b.fire_time, 4);
    EXPECT_FLOAT_EQ(session_->world(0).time().fixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(session_->world(0).time().timeScale(), 1);
}

// The key of the level's saved progress comes from the level's own board, so a new level
// brings its key with its scene.
TEST_F(Display, TheMainBodyTakesTheLevelsProgressKeyFromTheBoard) {
    const struct {
        const char* board;
        const char* key;
    } cases[] = {{"{}", "GuankaName"}, {R"({"progressKey": "Terrist"})", "Terrist"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        // Starting again inside the loop gives each board a new session; two steps then let the
        // main body take over the key.
        begin(1, c.board);
        steps(2);
        EXPECT_EQ(own().guankaname, c.key);
        EXPECT_EQ(own(0, false).guankaname, "GuankaName");  // the clone keeps its own
    }
}

TEST_F(Display, SizeReturnsByTwoHundredthsEvery900Steps) {
    begin();
    PlayerController& pc = own();
    pc.originalx = 0.45f;
    // Zeroing the counter puts the first change exactly on step 900, so step 899 must still show
    // the old size.
    pc.countforsizechangeback = 0;
    steps(899);
    EXPECT_FLOAT_EQ(pc.originalx, 0.45f);
    steps(1);
    EXPECT_NEAR(pc.originalx, 0.43f, 1e-6);
    EXPECT_NEAR(pc.transform().localScale().y, 0.43f, 1e-6);
    // The size runs 0.45, 0.43, 0.41, 0.39, 0.37 at each 900 steps, and the fifth change lands on
    // the base size.
    steps(900 * 3);
    EXPECT_NEAR(pc.originalx, 0.37f, 1e-5);
    steps(900);
    EXPECT_FLOAT_EQ(pc.originalx, pc.changesizeoriginalx);  // never past the base size
}

TEST_F(Display, TheChatBubbleShowsOnEveryCopyAndGoes140StepsAfterTheLine) {
    begin(2);
    UIManager& b = board(0);
    b.My_Chat = "你好";
    b.Isaid = true;
    steps(1);
    PlayerController& pc = own(0);
    // The line is used up in one step: flag and text are both cleared, so it is not said again in
    // the next.
    EXPECT_FALSE(b.Isaid);
    EXPECT_EQ(b.My_Chat, "");
    ASSERT_TRUE(pc.My_ChatonCharacter);
    EXPECT_EQ(pc.My_ChatonCharacter->text(), "你好");
    EXPECT_TRUE(pc.My_ChatonCharacter->gameObject().activeSelf());
    steps(3);
    PlayerController* seen = remote(1, 0);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->My_ChatonCharacter->text(), "你好");
    EXPECT_TRUE(seen->My_ChatonCharacter->gameObject().activeSelf());

    // The line arrived in step 1; the counter reaches 140 in step 141 and the next step hides it.
    steps(137);
    // 1 + 3 + 137 makes 141 steps, the last one with the bubble up; step 142 hides it.
    EXPECT_TRUE(pc.My_ChatonCharacter->gameObject().activeSelf());
    steps(1);
    EXPECT_FALSE(pc.My_ChatonCharacter->gameObject().activeSelf());
    // The other copy got the line later than the owner, so its bubble is given a few more steps to
    // go.
    steps(5);
    EXPECT_FALSE(seen->My_ChatonCharacter->gameObject().activeSelf());
}

TEST_F(Display, ASilentOwnerShowsIdleAfter3600StepsAndComesBackWithTheNextState) {
    begin(2);
    PlayerController* seen = remote(1, 0);
    ASSERT_NE(seen, nullptr);
    const std::string nick = seen->NickName->text();
    int silent = 0;
    // The copy's body turning kinematic marks the owner as idle. The cap of 4000 keeps the loop
    // from running forever if that never happens.
    while (!body(*seen).isKinematic() && silent < 4000) {
        steps(1);
        ++silent;
    }
    ASSERT_TRUE(body(*seen).isKinematic());
    EXPECT_GT(silent, 3500);  // counted from the owner's last state, sent before the run began
    // The body is already kinematic; one more step lets the layer, name and colour follow.
    steps(1);
    EXPECT_EQ(seen->gameObject().layer(), layers::PlayerIdle);
    EXPECT_EQ(seen->HammerObj->layer(), layers::PlayerIdle);
    EXPECT_EQ(seen->NickName->text(), nick + "<挂机中>");
    EXPECT_TRUE(seen->my_sprite->color() == CharacterColors::kIdle);

    call("left", 0);  // the owner moves: states flow again
    // A step is 0.02 s, so ten streams a second means one state every 5 steps; 10 steps leave room
    // for two.
    for (int i = 0; i < 10 && body(*seen).isKinematic(); ++i) steps(1);
    EXPECT_FALSE(body(*seen).isKinematic());
    steps(1);
    EXPECT_EQ(seen->gameObject().layer(), layers::PlayerOther);
    EXPECT_EQ(seen->HammerObj->layer(), layers::HammerOther);
    EXPECT_EQ(seen->NickName->text(), nick);
    EXPECT_TRUE(seen->my_sprite->color() == CharacterColors::kNormal);
}

TEST_F(Display, ABlockedPlayersCharactersAreShownAsSomePlayer) {
    begin(2);
    PlayerController* seen = remote(1, 0);
    ASSERT_NE(seen, nullptr);
    // Only the main body's copy is marked, before the clone opens. The clone's name further down
    // shows that the block covers it too.
    seen->isblocked = true;
    steps(1);
    EXPECT_EQ(seen->NickName->text(), "某个玩家");
    EXPECT_TRUE(body(*seen).isKinematic());
    EXPECT_EQ(seen->gameObject().layer(), layers::PlayerIdle);

    call("Dakaifenshen", 0);
    // 15 steps are 0.3 s, about three streams, enough for the opened clone to show in World 1.
    steps(15);  // streams go out ten times a second
    PlayerController* clone = remote(1, 0, false);
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(clone->gameObject().activeSelf());
    EXPECT_EQ(clone->NickName->text(), "某个玩家<分身>");
}

TEST_F(Display, TheRemoteBodyFollowsTheOwner) {
    begin(2);
    PlayerController& mine = own(0);
    PlayerController* seen = remote(1, 0);
    ASSERT_NE(seen, nullptr);
    call("left", 0);
    steps(30);
    call("none", 0);
    steps(30);
    // Proves that the owner really walked; two copies that never moved would also agree on their
    // position.
    EXPECT_LT(mine.transform().position().x, -2);
    EXPECT_NEAR(seen->transform().position().x, mine.transform().position().x, 0.02);
    EXPECT_NEAR(seen->transform().position().y, mine.transform().position().y, 0.02);
}

}  // namespace
}  // namespace hh::test

namespace hh::test {
namespace {

TEST_F(Display, EveryOtherCopyLearnsTheOwnersBestTime) {
    begin(2);
    PlayerController* seen = remote(1, 0);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->My_Score_In_This_Level, 99999);  // nothing stored on the owner's device
    // The handler writes this line in World 1's log, so it shows that the call was handled there
    // and not merely sent.
    EXPECT_TRUE(session_->world(1).log().contains("我接受到了成绩"));
    EXPECT_FALSE(session_->world(1).log().contains("no handler for remote call My_Score"));
}

TEST_F(Display, EveryCopyHandlesTheCharactersCallsAndThornsShowWhereTheyStick) {
    begin(2);
    // A clone's handlers are bound when it first opens.
    call("Dakaifenshen", 0);
    // Both players open their clones, since the loop checks the handlers of every main body and
    // clone in both Worlds: 2 viewers, 2 owners and 2 bodies make 8.
    call("Dakaifenshen", 1);
    steps(25);
    for (int viewer = 0; viewer < 2; ++viewer) {
        for (int owner = 0; owner < 2; ++owner)
            for (bool main : {true, false}) {
                PlayerController* pc = remote(viewer, owner, main);
                ASSERT_NE(pc, nullptr);
                EXPECT_TRUE(pc->gameObject().getComponent<NetworkView>()->checkHandlers(
                    CharacterCalls::kList));
            }
        EXPECT_FALSE(session_->world(viewer).log().contains("has no handler"));
    }
    // The entries are thorn indices, not flags: 3 and 0 show those two children, the repeated 0
    // changes nothing, and child 1 stays hidden.
    own().platform().call<CharacterCalls::QuCi>(net::RpcTarget::All,
                                                std::vector<int32_t>{3, 0, 0, 0});
    steps(5);
    for (PlayerController* copy : {&own(), remote(1, 0)}) {
        GameObject* sticks = copy->Stick_Parent.get();
        ASSERT_NE(sticks, nullptr);
        auto shown = [&](int i) { return sticks->transform().child(i)->gameObject().activeSelf(); };
        EXPECT_TRUE(shown(3));
        EXPECT_TRUE(shown(0));
        EXPECT_FALSE(shown(1));
    }
}

}  // namespace
}  // namespace hh::test
