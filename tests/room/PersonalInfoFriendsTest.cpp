// The personal-info panel's friendship state comes from the accounts service: three signed-in
// games in one level through the lobby, two of them friends.
#include "LobbyFixture.h"
#include "character/model/PlayerController.h"
#include "platform/store/StoreClient.h"
#include "room/board/UIManager.h"

namespace hh::test {
namespace {

class PersonalInfo : public LobbyFixture {
  protected:
    StoreClient& store(Game& g) { return g.w().service<StoreClient>(); }
    // Needs a signed-in game, because the account is dereferenced directly.
    std::string id(Game& g) { return store(g).account()->objectId; }
    // The main body of `user` on `g`'s board, by its index in AllPlayers.
    int mainOf(Game& g, const std::string& user) {
        // With no board the loop condition fails at once and -1 comes back, so this can be polled
        // while a level is still loading.
        UIManager* ui = UIManager::Instance(g.w());
        for (size_t i = 0; ui && i < ui->AllPlayers.size(); ++i)
            if (PlayerController* pc = ui->AllPlayers[i].get();
                pc && pc->IsBenti && pc->My_UserID == user && pc->activated())
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(PersonalInfo, AFriendShowsAsFriendAndTheNextPlayerShownGetsTheInviteButton) {
    Game& a = startGame();
    Game& b = startGame();
    Game& c = startGame();
    for (Game* g : {&a, &b, &c}) enterLobby(*g);

    // A and B become friends through the accounts service.
    bool sent = false, accepted = false;
    // The three service calls depend on each other: the request has to exist before B lists it,
    // and the id from that list is what B accepts. Each callback sets a local that the next wait
    // watches.
    store(a).sendFriendRequest(
        id(b), [&](std::optional<bool> ok, const StoreError&) { sent = ok.value_or(false); });
    ASSERT_TRUE(runUntil([&] { return sent; }));
    std::optional<std::vector<StoreFriendRequest>> pending;
    store(b).pendingRequests(0, 10, [&](auto requests, const StoreError&) { pending = requests; });
    ASSERT_TRUE(runUntil([&] { return pending.has_value(); }));
    ASSERT_EQ(pending->size(), 1u);
    store(b).acceptRequest(pending->front().id, [&](std::optional<bool> ok, const StoreError&) {
        accepted = ok.value_or(false);
    });
    ASSERT_TRUE(runUntil([&] { return accepted; }));

    net::RoomCreateOptions o;
    o.maxPlayers = 8;
    o.properties = {{"地图", net::Value(std::string("Playground"))},
                    {"口令", net::Value(std::string("没有密码"))}};
    a.client().createRoom("好友房", o);
    ASSERT_TRUE(runUntil([&] { return a.client().inRoom() && a.scene() == "Playground"; }));
    // Joining goes by room name, so A has to be in the room already.
    for (Game* g : {&b, &c}) g->client().joinRoom("好友房");
    // The panel is opened by index in AllPlayers, so both bodies must be on A's board first. The
    // index is looked up again for each call instead of being kept.
    ASSERT_TRUE(runUntil([&] { return mainOf(a, id(b)) >= 0 && mainOf(a, id(c)) >= 0; }));

    UIManager& ui = *UIManager::Instance(a.w());
    ui.ShowperfonalinfosAsync(mainOf(a, id(b)));
    // The friendship state arrives later than the call, so the button is waited for; the other
    // button is then checked at once.
    ASSERT_TRUE(runUntil([&] { return ui.alreadyfriend->activeSelf(); }));
    EXPECT_FALSE(ui.addfriend->activeSelf());
    EXPECT_EQ(ui.blockid, id(b));

    // Reuses the panel just shown for a friend, so an alreadyfriend button left on from B would
    // fail the check below.
    ui.ShowperfonalinfosAsync(mainOf(a, id(c)));
    ASSERT_TRUE(runUntil([&] { return ui.addfriend->activeSelf(); }));
    EXPECT_FALSE(ui.alreadyfriend->activeSelf());
    EXPECT_EQ(ui.blockid, id(c));
}

}  // namespace
}  // namespace hh::test
