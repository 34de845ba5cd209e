// Bonds that cross players, between real games sharing a level over loopback UDP: handing a
// pair over and getting it back, shared gestures, merging, and what peers may not do.
#include <gtest/gtest.h>

#include <climits>

#include "BondsFixture.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/anim/Animation.h"
#include "platform/core/Layers.h"
#include "platform/physics/RelativeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::test {
namespace {

using Players = std::vector<std::unique_ptr<Player>>;

// Children of Dongzuo_Obj are numbered like the gestures, so child 12 is the figure that act(12)
// shows. The index is not checked here, so pass one that exists.
GameObject* figure(PlayerController* pc, int i) {
    return &pc->Dongzuo_Obj->transform().child(i)->gameObject();
}

// B asks A for control and A says yes: B's controls drive A's pair, B's own pair waits.
void handOver(Players& p, Player& giver, Player& taker) {
    // Giver and taker live in separate Worlds, so the request travels over the network before the
    // giver can answer it.
    taker.asks().Duosheforfriend(giver.userId());
    // AcceptDuoshe names nobody, so the request must be recorded on the giver's side first.
    // Answering before invitor_userid is set would leave it with no taker to answer.
    ASSERT_TRUE(
        runUntil(gamesOf(p), [&] { return giver.requests().invitor_userid == taker.userId(); }));
    giver.asks().AcceptDuoshe();
    // Ownership and the board are read in the taker's World, so a caller can steer through the
    // taker's board as soon as this returns. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        PlayerController* main = taker.body(giver.userId());
        return taker.board().FirstPlayer.get() == main && taker.owns(main) &&
               taker.owns(taker.body(giver.userId(), false));
    }));
}

// B stands right beside A, as both screens show.
void standBeside(Players& p, Player& a, Player& b) {
    // The position is read in A's World and used in B's, which works because both load the same
    // level and share its coordinates.
    Vec3 at = a.own()->transform().position();
    b.own()->transform().setPosition({at.x + 1.0f, at.y, at.z});
    b.own()->platform().moveBodyTo({at.x + 1.0f, at.y});
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        for (Player* seer : {&a, &b}) {
            // The gap is signed, B minus A, and is measured separately in each World. With A at 2
            // and B at 3 it is 1.0 and passes; a copy of B still lagging at 2.6 gives 0.6 and the
            // wait goes on.
            float d = seer->body(b.userId())->transform().position().x -
                      seer->body(a.userId())->transform().position().x;
            if (d < 0.8f || d > 1.3f) return false;
        }
        return true;
    }));
}

// Each ending runs the same hand-over and the same steering check first, then differs only in who
// ends it and in whose side can still be checked afterwards.
TEST(Bonds, ATakenPairIsSteeredByTheTakerAndEveryEndingGivesItBack) {
    enum class End { TakerCancels, GiverCancels, GiverMainDies, TakerLeaves, GiverLeaves };
    struct Case {
        const char* name;
        End end;
    };
    const Case cases[] = {{"the taker cancels", End::TakerCancels},
                          {"the giver cancels", End::GiverCancels},
                          {"the handed main body dies", End::GiverMainDies},
                          {"the taker leaves", End::TakerLeaves},
                          {"the giver leaves", End::GiverLeaves}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh players for each ending, so no ownership or open clone carries over from the case
        // before.
        Players p = startPlayers(2);
        Player& a = *p[0];
        Player& b = *p[1];
        a.board().Dakaifenshen();
        // The clone has to exist in B's World before the hand-over, because handOver waits for B
        // to own both of A's bodies.
        ASSERT_TRUE(runUntil(gamesOf(p), [&] { return b.body(a.userId(), false) != nullptr; }));
        handOver(p, a, b);

        PlayerController* ownB = b.own();
        // During a takeover the taker's first two slots hold the giver's pair and the third keeps
        // the taker's own main body. A null ThirdPlayer is therefore the sign, further down, that
        // the takeover has ended.
        EXPECT_EQ(b.board().ThirdPlayer.get(), ownB);
        EXPECT_EQ(b.board().SecondPlayer.get(), b.body(a.userId(), false));
        EXPECT_FALSE(ownB->Is_Actived);
        EXPECT_TRUE(a.requests().CancelDuosheButton->activeSelf());
        EXPECT_TRUE(b.requests().CancelDuosheButton->activeSelf());

        // B's right button walks A's steered body, as A's own screen shows; B's pair waits.
        PlayerController* steered = b.board().FirstPlayer->Is_Actived
                                        ? b.board().FirstPlayer.get()
                                        : b.board().SecondPlayer.get();
        // A's clone was open at the hand-over, so either body may be the active one. IsBenti tells
        // the main body from the clone, and the same body is then looked up in A's World.
        PlayerController* seenByA = steered->IsBenti ? a.own() : a.own(false);
        float before = seenByA->transform().position().x;
        b.board().right();
        EXPECT_TRUE(runUntil(gamesOf(p),
                             [&] { return seenByA->transform().position().x > before + 0.5f; }));
        // The button press must not leak to B's own body, which would otherwise walk along with
        // the one it steers.
        EXPECT_EQ(ownB->myspeedx, 0);
        b.board().none();

        switch (c.end) {
            case End::TakerCancels:
                b.asks().CancelDuoshe();
                break;
            case End::GiverCancels:
                a.asks().CancelDuoshe();
                break;
            case End::GiverMainDies:
                // The status is set on B's copy because B owns the body at this moment, so the
                // death starts at the taker and has to reach the giver.
                b.body(a.userId())->setStatus(Player_Status::Dead);
                break;
            case End::TakerLeaves:
                b.board().Leave();
                break;
            case End::GiverLeaves:
                a.board().Leave();
                break;
        }
        // A is gone in this case, so only B's return to its own body can be checked, and the
        // shared checks on A below are skipped.
        if (c.end == End::GiverLeaves) {
            ASSERT_TRUE(
                runUntil(gamesOf(p), [&] { return b.board().ThirdPlayer.get() == nullptr; }));
            EXPECT_EQ(b.board().FirstPlayer.get(), b.own());
            EXPECT_TRUE(b.own()->Is_Actived);
            EXPECT_EQ(b.own()->gameObject().layer(), layers::PlayerActive);
            EXPECT_FALSE(b.requests().CancelDuosheButton->activeSelf());
            continue;
        }
        // The remaining four endings must all give A both bodies back. Ownership and the button
        // are waited for together, since they need not change in the same frame.
        ASSERT_TRUE(runUntil(gamesOf(p), [&] {
            return a.owns(a.own()) && a.owns(a.own(false)) &&
                   !a.requests().CancelDuosheButton->activeSelf();
        }));
        EXPECT_EQ(a.board().FirstPlayer.get(), a.own());
        EXPECT_TRUE(a.own()->Is_Actived);
        EXPECT_FALSE(a.own(false)->Is_Actived);
        // B has left the room here, so its board is not checked.
        if (c.end == End::TakerLeaves) continue;
        ASSERT_TRUE(runUntil(gamesOf(p), [&] { return b.board().ThirdPlayer.get() == nullptr; }));
        EXPECT_EQ(b.board().FirstPlayer.get(), b.own());
        EXPECT_TRUE(b.own()->Is_Actived);
        EXPECT_EQ(b.own()->gameObject().layer(), layers::PlayerActive);
        EXPECT_FALSE(b.requests().CancelDuosheButton->activeSelf());
        EXPECT_FALSE(b.owns(b.body(a.userId(), false)));
    }
}

TEST(Bonds, ForgedRequestsUnaskedHandOversAndOutOfRangeIndicesChangeNothing) {
    Players p = startPlayers(2);
    Player& a = *p[0];
    Player& b = *p[1];
    // This is the view of A's main body in B's World, so whatever is sent through it reaches A's
    // character while coming from B.
    auto* viewOfA = b.body(a.userId())->gameObject().getComponent<NetworkView>();

    // A control request naming a third player as its sender.
    viewOfA->send(CharacterCalls::IgotDuoshe, net::RpcTarget::All, std::string("someone-else"),
                  std::string("假名字"));
    // B pushes its own pair onto A, who never asked for it.
    b.requests().invitor_userid = a.userId();
    b.own()->startrpccontroller();
    // Indices that name no figure, no mark group and no thorn.
    for (int32_t id : {-1, 15, 1000, INT_MAX}) {
        viewOfA->send(CharacterCalls::DongzuoAct, net::RpcTarget::All, id);
        viewOfA->send(CharacterCalls::RemoveJianandBao, net::RpcTarget::All, id);
    }
    viewOfA->send(CharacterCalls::QuCi, net::RpcTarget::All, std::vector<int32_t>{-3, 32, 1000});
    // Without this wait the checks below could pass merely because nothing had arrived yet.
    ASSERT_TRUE(delivered(p, b, a));
    // Ownership of B's body does change hands, which proves the call arrived. What must stay
    // untouched is A's board: its own body first and no third player.
    EXPECT_TRUE(a.owns(a.body(b.userId())));  // the push itself went through

    EXPECT_EQ(a.requests().invitor_userid, "");
    EXPECT_FALSE(a.requests().invitor_duoshe_Name->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(a.board().FirstPlayer.get(), a.own());
    EXPECT_EQ(a.board().ThirdPlayer.get(), nullptr);
    // The calls went to All, so B's copy of A is checked as well as A's own.
    for (Player* seer : {&a, &b}) {
        PlayerController* main = seer->body(a.userId());
        EXPECT_FALSE(main->Dongzuo_Pressed);
        for (Transform* f : main->Dongzuo_Obj->transform().children())
            EXPECT_FALSE(f->gameObject().activeSelf()) << f->gameObject().name();
        for (Transform* thorn : main->Stick_Parent->transform().children())
            EXPECT_FALSE(thorn->gameObject().activeSelf());
    }
}

TEST(Bonds, ASharedGesturePlaysOnBothScreensOnlyWhenBothChoseIt) {
    Players p = startPlayers(2);
    Player& a = *p[0];
    Player& b = *p[1];
    // B stands right beside A.
    standBeside(p, a, b);

    // Two different choices while the players stand close enough: each figure shows, but no shared
    // gesture may start.
    a.act(12);  // hug
    b.act(11);  // handshake
    ASSERT_TRUE(delivered(p, a, b));
    ASSERT_TRUE(delivered(p, b, a));
    // A few extra frames give a wrongly started gesture time to show itself before the checks.
    frames(p, 5);
    for (Player* seer : {&a, &b})
        for (Player* seen : {&a, &b}) {
            // Moveable turns false once a shared gesture runs, so true on all four copies means
            // that none has begun.
            EXPECT_TRUE(seer->body(seen->userId())->Moveable);
            EXPECT_TRUE(figure(seer->body(seen->userId()), seen == &a ? 12 : 11)->activeSelf());
        }
    EXPECT_TRUE(a.own()->my_sprite->enabled());

    // B changes from 11 to 12, which now matches the choice A made earlier; A does not have to
    // choose again.
    b.act(12);
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return !a.own()->Moveable && !b.own()->Moveable; }));
    for (Player* seer : {&a, &b})
        for (Player* seen : {&a, &b}) {
            PlayerController* pc = seer->body(seen->userId());
            auto* clip = figure(pc, 12)->getComponent<Animation>();
            EXPECT_TRUE(clip && clip->isPlaying("Yongbao"));
            EXPECT_FALSE(pc->my_sprite->enabled());  // the figure stands in for the body
        }
    // 1.5 s later both move again and the bodies show on both screens.
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        // Both bodies must be visible again on both screens, four copies in all, while Moveable is
        // read only from each player's own body.
        for (Player* seer : {&a, &b})
            for (Player* seen : {&a, &b})
                if (!seer->body(seen->userId())->my_sprite->enabled()) return false;
        return a.own()->Moveable && b.own()->Moveable;
    }));
}

TEST(Bonds, AMergeHoldsAndPartsOnEveryCopyAndLateJoinersSeeWhatStands) {
    Players p = startPlayers(2);
    Player& a = *p[0];
    Player& b = *p[1];
    standBeside(p, a, b);

    // Looks for the joint inside one player's World. The partner's Rigidbody2D must come from that
    // same World, because every World has its own copies. Both bodies must exist, as neither
    // lookup is checked for null.
    auto jointTo = [](Player& seer, const std::string& from, const std::string& to) {
        PlayerController* pc = seer.body(from);
        Rigidbody2D* partner = seer.body(to)->gameObject().getComponent<Rigidbody2D>();
        for (auto* joint : pc->gameObject().getComponents<RelativeJoint2D>())
            if (joint->connectedBody() == partner) return true;
        return false;
    };
    // The owner's flag flips at once, while B's copy follows over the network and has to be waited
    // for.
    a.merge().toggleMerge();
    EXPECT_TRUE(a.own()->hetizhong);
    EXPECT_TRUE(a.own()->personalinfo->transform().child(1)->gameObject().activeSelf());
    ASSERT_TRUE(runUntil(gamesOf(p), [&] { return jointTo(b, a.userId(), b.userId()); }));
    EXPECT_TRUE(b.body(a.userId())->hetizhong);
    EXPECT_TRUE(jointTo(a, a.userId(), b.userId()));

    // A newcomer replays the merge.
    p.push_back(std::make_unique<Player>("bonds-late"));
    // The vector holds pointers, so growing it may move those but not the players themselves; the
    // references a, b and c stay valid through both push_back calls.
    Player& c = *p.back();
    std::string error;
    c.room = std::make_unique<LocalRoom>(c.world(), "Playground", a.room->port());
    ASSERT_TRUE(c.room->start(error)) << error;
    ASSERT_TRUE(runUntil(
        gamesOf(p),
        [&] {
            // The order matters: jointTo dereferences both bodies, so it may run only once they
            // exist in the newcomer's World.
            return c.body(a.userId()) && c.body(b.userId()) && jointTo(c, a.userId(), b.userId());
        },
        kJoinSeconds));

    // Parting: gone on every copy, and the next newcomer sees them apart.
    frames(p, 70);  // the merge lock (1 s) is over
    a.merge().toggleMerge();
    EXPECT_FALSE(a.own()->hetizhong);
    // The same toggle now parts them, and the joint must vanish from all three Worlds, including
    // the newcomer's, which only learned of the merge by replay.
    ASSERT_TRUE(runUntil(gamesOf(p), [&] {
        return !jointTo(a, a.userId(), b.userId()) && !jointTo(b, a.userId(), b.userId()) &&
               !jointTo(c, a.userId(), b.userId());
    }));
    EXPECT_FALSE(b.body(a.userId())->hetizhong);
    p.push_back(std::make_unique<Player>("bonds-later"));
    Player& d = *p.back();
    d.room = std::make_unique<LocalRoom>(d.world(), "Playground", a.room->port());
    ASSERT_TRUE(d.room->start(error)) << error;
    ASSERT_TRUE(runUntil(
        gamesOf(p), [&] { return d.body(a.userId()) && d.body(b.userId()); }, kJoinSeconds));
    // The bodies can appear before every replayed call has been handled. This wait and the frames
    // after it let a stale merge surface, so that its absence means something.
    ASSERT_TRUE(delivered(p, a, d));
    frames(p, 20);
    EXPECT_FALSE(d.body(a.userId())->hetizhong);
    // Stricter than jointTo: no joint to any body may remain on this copy.
    EXPECT_TRUE(d.body(a.userId())->gameObject().getComponents<RelativeJoint2D>().empty());
}

}  // namespace
}  // namespace hh::test
