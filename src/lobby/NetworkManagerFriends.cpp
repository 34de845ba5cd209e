// NetworkManager: the friends list of the login scene.
#include "NetworkManager.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/store/StoreClient.h"

namespace hh {

void NetworkManager::LoadFriendlist() {
    FriendList.clear();
    auto& store = world().service<StoreClient>();
    if (!store.signedIn()) return;
    uint64_t request = ++friendRequest_;
    Ref<NetworkManager> self(this);
    store.friendList(
        0, 100,
        [self, request](std::optional<std::vector<StoreFriend>> friends, const StoreError&) {
            NetworkManager* n = self.get();
            if (!n || request != n->friendRequest_ || !friends) return;
            n->FriendList.clear();
            for (const StoreFriend& f : *friends) n->FriendList.push_back({f.nickname, f.objectId});
            if (FriendListView* v = n->friendListView.get()) v->SetFriendDetails(n->FriendList);
        });
}

void NetworkManager::JoinRoom(const std::string& roomName, const std::string& code) {
    FriendListView* v = friendListView.get();
    if (!v || !v->JoinfromFriend || roomName.empty()) return;
    auto& client = world().service<RealtimeService>().client();
    if (client.roomRequestPending()) return;
    // No leaving of the lobby, and no code unless the server asked for one: it admits a
    // friend of a member.
    client.joinRoom(roomName, code);
}

}  // namespace hh
