#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/net/client/RealtimeTypes.h"
#include "platform/ui/Signal.h"

namespace hh {

class FriendListCell;
class NetworkManager;
class UiText;

// The login scene's friends list: one cell per friend of the signed-in account, each with the
// friend's online state and room as the room server answers them (for the caller's friends
// only), a join button for a friend in a room and a remove button.
class FriendListView : public Component, public net::RealtimeListener {
    HH_COMPONENT(FriendListView)
  public:
    struct FriendDetail {
        std::string NickName;
        std::string UserId;
    };

    Ref<GameObject> CellPrototype;
    Ref<UiText> ContentFeedback, UpdateStatusText;
    Signal<const std::string&> OnJoinRoom;
    std::map<std::string, Ref<GameObject>> FriendCellList;
    std::vector<std::string> FriendsLUT;
    bool JoinfromFriend = false;
    Ref<NetworkManager> thismanager;
    // Seconds between two status questions while the list is shown.
    float refreshSeconds = 5;

    void SetFriendDetails(const std::vector<FriendDetail>& friendList);
    void FindFriends();
    void ResetList();
    void deleteallfriends();
    void JoinFriendRoom(const std::string& RoomName);
    FriendListCell* cell(const std::string& userId) const;

    void onFriendList(const std::vector<net::FriendInfo>& friends) override;
    void onRoomListUpdate(const std::vector<net::RoomListEntry>&) override { FindFriends(); }

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

  private:
    bool listening_ = false;
    uint64_t joinListener_ = 0;
};

// One friend of the list.
class FriendListCell : public Component {
    HH_COMPONENT(FriendListCell)
  public:
    Ref<FriendListView> ListManager;
    Ref<UiText> NameText;
    Ref<GameObject> OnlineFlag, inRoomText, JoinButton, RemoveButton;
    Ref<UiText> RoomName;
    net::FriendInfo _info;
    FriendListView::FriendDetail detail;

    void RefreshInfo(const FriendListView::FriendDetail& details);
    void RefreshInfo(const net::FriendInfo& info);
    void JoinFriendRoom();
    void deletehim();
    void RemoveFromList();

    void start() override;
    void visitFields(FieldVisitor& v) override;
};

}  // namespace hh
