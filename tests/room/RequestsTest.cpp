// Requests between players of one level, between real games over loopback UDP: answers count
// once and only from the player asked, blocking hides both ways, a vote counts each player once.
#include <gtest/gtest.h>

#include "../character/BondsFixture.h"
#include "platform/core/DataFolder.h"
#include "platform/image/LookCodec.h"
#include "platform/render/TextMesh.h"

namespace hh::test {
namespace {

using Players = std::vector<std::unique_ptr<Player>>;

void choose(Player& asker, Player& target) {
    for (int i = 0; i < 8 && asker.asks().chosenUserId() != target.userId(); ++i)
        asker.asks().nextTarget();
    ASSERT_EQ(asker.asks().chosenUserId(), target.userId());
}

std::string textOf(GameObject* o) {
    auto* t = o ? o->getComponent<UiText>() : nullptr;
    return t ? t->text() : "<none>";
}

bool panelOf(GameObject* name) {
    return name && name->transform().parent()->gameObject().activeSelf();
}

// Sends `call` from `from` to `to`'s main body as a client may, whatever was asked.
void sendAs(Player& from, Player& to, const CharacterCalls::Request& call) {
    auto* view = from.body(to.userId())->gameObject().getComponent<NetworkView>();
    view->send(call, net::RpcTarget::All, from.userId(), from.client().nickname());
}

size_t looksIn(Player& p, const char* prefix) {
    size_t n = 0;
    for (const auto& f : p.world().dataFolder().list(".png"))
        if (f.filename().string().rfind(prefix, 0) == 0) ++n;
    return n;
}

TEST(Requests, AnAnswerCountsOnceAndOnlyFromThePlayerAsked) {
    Players p = startPlayers(2);
    Player& a = *p[0];
    Player& b = *p[1];

    // An answer nobody asked for: no panel, and no look file written.
    sendAs(b, a, CharacterCalls::Target_Accept_invite);
    sendAs(b, a, CharacterCalls::Target_Accept_skin);
    sendAs(b, a, CharacterCalls::Target_Accept_Duoshe);
    ASSERT_TRUE(delivered(p, b, a));
    EXPECT_FALSE(panelOf(a.requests().invit_target_name.get()));
    EXPECT_FALSE(panelOf(a.requests().skin_invite_target_name.get()));
    EXPECT_FALSE(a.requests().CancelDuosheButton->activeSelf());
    EXPECT_EQ(looksIn(a, "nMy_Skin"), 0u);

    // A friend invitation answered no; a later yes from the same player changes nothing.
    b.asks().inviteforfriend(a.userId());
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return panelOf(a.requests().invitor_Name.get()); }));
    EXPECT_EQ(textOf(a.requests().invitor_Name.get()), b.client().nickname());
    EXPECT_EQ(a.requests().invitor_userid, b.userId());
    a.asks().RejectInvite();
    GameObject* answer =
        &b.requests().invit_target_name->transform().parent()->child(1)->gameObject();
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return textOf(answer) == "拒绝了您的好友邀请"; }));
    sendAs(a, b, CharacterCalls::Target_Accept_invite);
    ASSERT_TRUE(delivered(p, a, b));
    EXPECT_EQ(textOf(answer), "拒绝了您的好友邀请");

    // A look asked for: the answer saves one copy among A's looks, ready to wear.
    Image picture(looks::kSentWidth, looks::kSentHeight);
    std::vector<std::string> pieces = looks::encodeForSending(picture);
    b.own()->gameObject().getComponent<NetworkView>()->sendRpc(
        std::string(CharacterCalls::TransferTexture), net::RpcTarget::AllBuffered,
        net::Value::Array(pieces.begin(), pieces.end()));
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return a.body(b.userId())->splitstring == pieces; }));
    a.body(b.userId())->usecustomcharacter = true;
    a.asks().Canugivemeskin(b.userId());
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return panelOf(b.requests().skin_inviter.get()); }));
    b.asks().AcceptSkin();
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return looksIn(a, "nMy_Skin") == 1; }));
    EXPECT_EQ(a.requests().texture_Split_Spring, pieces);
    EXPECT_TRUE(panelOf(a.requests().skin_invite_target_name.get()));
    sendAs(b, a, CharacterCalls::Target_Accept_skin);
    ASSERT_TRUE(delivered(p, b, a));
    EXPECT_EQ(looksIn(a, "nMy_Skin"), 1u);

    // A locked look is refused before anything is sent.
    a.body(b.userId())->skinlocked = true;
    a.asks().Canugivemeskin(b.userId());
    EXPECT_EQ(textOf(&a.requests().skin_invite_confirm->transform().child(0)->gameObject()),
              "对方皮肤锁定中无法索取");
}

TEST(Requests, BlockingHidesBothWaysAndBothMustUnblock) {
    Players p = startPlayers(2);
    Player& a = *p[0];
    Player& b = *p[1];
    choose(a, b);
    choose(b, a);
    auto blockedBothWays = [&](bool blocked) {
        return a.body(b.userId())->isblocked == blocked &&
               a.body(b.userId(), false) == nullptr &&  // the closed clone is not shown
               b.body(a.userId())->isblocked == blocked;
    };

    a.asks().HideOtherPlayer();
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return blockedBothWays(true); }));
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        return a.body(b.userId())->NickName->text() == "某个玩家" &&
               b.body(a.userId())->NickName->text() == "某个玩家";
    }));
    EXPECT_EQ(a.body(b.userId())->gameObject().layer(), layers::PlayerIdle);
    // A blocked player gets no invitation panel, and whatever it sends, stays hidden.
    a.asks().inviteforfriend(b.userId());
    b.asks().inviteforfriend(a.userId());
    sendAs(b, a, CharacterCalls::Igotinvite);
    b.body(a.userId())
        ->gameObject()
        .getComponent<NetworkView>()
        ->send(CharacterCalls::ShowPlayer, net::RpcTarget::All, b.userId());
    ASSERT_TRUE(delivered(p, b, a));
    ASSERT_TRUE(delivered(p, a, b));
    EXPECT_TRUE(a.board().who_Blockedme.empty());
    EXPECT_FALSE(panelOf(a.requests().invitor_Name.get()));
    EXPECT_FALSE(panelOf(b.requests().invitor_Name.get()));
    EXPECT_TRUE(a.body(b.userId())->isblocked);

    // Both block; one unblocking keeps both hidden, the second shows both again.
    b.asks().HideOtherPlayer();
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        return a.board().who_Blockedme.size() == 1 && b.board().who_Blockedme.size() == 1;
    }));
    a.asks().ShowOtherPlayer();
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return b.board().who_Blockedme.empty(); }));
    EXPECT_TRUE(blockedBothWays(true));
    b.asks().ShowOtherPlayer();
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return blockedBothWays(false); }));
    EXPECT_TRUE(a.board().BlockPlayerNames.empty());
    EXPECT_TRUE(b.board().BlockPlayerNames.empty());
}

TEST(Requests, AVoteCountsEachPlayerOnceAndASecondStartDoesNothing) {
    Players p = startPlayers(3);
    Player& a = *p[0];
    Player& b = *p[1];
    Player& c = *p[2];
    choose(a, b);
    a.asks().IwannaVote();
    EXPECT_TRUE(a.requests().Votesystem->activeSelf());
    a.asks().VoteStart();
    EXPECT_TRUE(a.requests().waitingforvoterresult->activeSelf());
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return c.requests().IgotVote->activeSelf(); }));
    EXPECT_EQ(c.requests().voter_ID, a.userId());
    EXPECT_EQ(textOf(c.requests().votername.get()), a.client().nickname());
    EXPECT_EQ(textOf(c.requests().Be_Vote_Name.get()), b.client().nickname());

    c.asks().AgreeVote();
    c.client().agreeVoteKick(a.client().localActor());  // the same player again
    b.client().agreeVoteKick(a.client().localActor());  // the one to be kicked
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return a.requests().Be_Agreedtimes == 2; }));
    ASSERT_TRUE(delivered(p, c, a));
    ASSERT_TRUE(delivered(p, b, a));
    a.asks().VoteStart();
    ASSERT_TRUE(delivered(p, a, c));
    EXPECT_EQ(a.requests().Be_Agreedtimes, 2);
    EXPECT_EQ(textOf(a.requests().be_Agreed_Vote.get()), "2");
    EXPECT_TRUE(a.requests().waitingforvoterresult->activeSelf());
    EXPECT_TRUE(b.client().inRoom());
}

}  // namespace
}  // namespace hh::test
