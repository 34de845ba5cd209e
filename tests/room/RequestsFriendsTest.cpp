// Friend invitations inside a level go through the accounts service's friend requests: signed-in
// games that met in a room become friends when the invited one says yes, and only then.
#include <gtest/gtest.h>

#include "../lobby/LobbyFixture.h"
#include "character/model/PlayerController.h"
#include "platform/store/StoreClient.h"
#include "room/board/RequestBoard.h"
#include "room/board/UIManager.h"
#include "room/requests/PlayerRequests.h"

namespace hh::test {
namespace {

// Looks at a friendship from two sides: the request boards inside the level, and the accounts
// service through friendsOf and pendingFor. Those two wait for their answer with runUntil
// themselves, so using them inside a runUntil predicate nests one wait in another.
class RequestsFriends : public LobbyFixture {
  protected:
    // This and requests() dereference what they find, so they are for use once the level is up,
    // after the wait on sees().
    static PlayerRequests& asks(Game& g) { return *g.w().findFirst<PlayerRequests>(true); }
    static RequestBoard& requests(Game& g) { return *RequestBoard::Instance(g.w()); }
    static bool sees(Game& g, const std::string& userId) {
        UIManager* board = UIManager::Instance(g.w());
        if (!board) return false;
        for (auto& ref : board->AllPlayers)
            if (PlayerController* pc = ref.get(); pc && pc->IsBenti && pc->My_UserID == userId)
                return true;
        return false;
    }
    std::vector<std::string> friendsOf(Game& g) {
        std::optional<std::vector<StoreFriend>> list;
        g.w().service<StoreClient>().friendList(0, 50, [&](auto got, const StoreError&) {
            // A failed call is stored as an empty list, so the wait below ends either way. The
            // callback writes to a local, which is why the function may not return before it has
            // run.
            list = got ? got : std::vector<StoreFriend>{};
        });
        EXPECT_TRUE(runUntil([&] { return list.has_value(); }));
        std::vector<std::string> ids;
        for (const auto& f : list.value_or(std::vector<StoreFriend>{})) ids.push_back(f.objectId);
        return ids;
    }
    size_t pendingFor(Game& g) {
        std::optional<size_t> n;
        g.w().service<StoreClient>().pendingRequests(
            0, 50, [&](auto got, const StoreError&) { n = got ? got->size() : 0; });
        EXPECT_TRUE(runUntil([&] { return n.has_value(); }));
        return n.value_or(0);
    }
    bool answered(Game& g, const char* answer) {
        // The answer is the second child of the panel that holds invit_target_name. The panel must
        // also be open, so text on a closed one does not count.
        GameObject* name = requests(g).invit_target_name.get();
        GameObject* text = &name->transform().parent()->child(1)->gameObject();
        return name->transform().parent()->gameObject().activeSelf() &&
               text->getComponent<UiText>()->text() == answer;
    }
};

TEST_F(RequestsFriends, AYesMakesFriendsANoDoesNotAndAFriendIsNotAddedTwice) {
    Game& host = startGame();
    Game& pal = startGame();
    Game& other = startGame();
    for (Game* g : {&host, &pal, &other}) enterLobby(*g);
    net::RoomCreateOptions options;
    options.maxPlayers = 4;
    options.properties = {{"地图", net::Value(std::string("Playground"))}};
    options.lobbyKeys = {"地图"};
    host.client().createRoom("交朋友", options);
    ASSERT_TRUE(runUntil([&] { return host.client().inRoom(); }));
    pal.client().joinRoom("交朋友");
    other.client().joinRoom("交朋友");
    std::string hostId = host.client().userId();
    // Requests run between the host and each guest, so those pairs must see each other; pal and
    // other need not.
    ASSERT_TRUE(runUntil([&] {
        return sees(pal, hostId) && sees(other, hostId) && sees(host, pal.client().userId()) &&
               sees(host, other.client().userId());
    }));

    // Yes: the store request is accepted and both are friends.
    asks(pal).inviteforfriend(hostId);
    // The question reaches the host's board and the request reaches the accounts service
    // separately, so both are awaited before the host answers.
    ASSERT_TRUE(runUntil([&] { return requests(host).invitor_userid == pal.client().userId(); }));
    ASSERT_TRUE(runUntil([&] { return pendingFor(host) == 1; }));
    asks(host).AcceptInvite();
    ASSERT_TRUE(runUntil([&] { return answered(pal, "同意了您的好友邀请\n,你们现在是好友了"); }));
    // Polled, because the answer on pal's panel does not show that the service's list has changed
    // yet.
    ASSERT_TRUE(runUntil([&] { return friendsOf(host).size() == 1; }));
    EXPECT_EQ(friendsOf(host).front(), pal.client().userId());
    EXPECT_EQ(friendsOf(pal).front(), hostId);

    // No: the store request is declined and nobody is added.
    asks(other).inviteforfriend(hostId);
    ASSERT_TRUE(runUntil([&] { return requests(host).invitor_userid == other.client().userId(); }));
    ASSERT_TRUE(runUntil([&] { return pendingFor(host) == 1; }));
    asks(host).RejectInvite();
    ASSERT_TRUE(runUntil([&] { return answered(other, "拒绝了您的好友邀请"); }));
    // The declined request has to leave the pending list; the one friend still counted for the
    // host is pal.
    ASSERT_TRUE(runUntil([&] { return pendingFor(host) == 0; }));
    EXPECT_EQ(friendsOf(host).size(), 1u);
    EXPECT_TRUE(friendsOf(other).empty());

    // Already friends: the question and its answer still travel, the friendship stays one.
    asks(pal).inviteforfriend(hostId);
    // This field last matched other's id, so matching pal's again shows that the new question has
    // arrived.
    ASSERT_TRUE(runUntil([&] { return requests(host).invitor_userid == pal.client().userId(); }));
    asks(host).AcceptInvite();
    // The answer text would not do as a signal here, since the first yes put the same words on
    // pal's panel.
    ASSERT_TRUE(runUntil([&] { return requests(pal).askedForFriendship.empty(); }));
    EXPECT_EQ(friendsOf(host).size(), 1u);
    EXPECT_EQ(pendingFor(host), 0u);
}

}  // namespace
}  // namespace hh::test
