#pragma once

#include <map>
#include <string>
#include <vector>

#include "LoginActions.h"
#include "platform/core/Component.h"
#include "platform/net/client/RealtimeTypes.h"
#include "platform/ui/Signal.h"

namespace hh {

class FriendListCell;
class InputField;
class NetworkManager;
class UiText;

// The login scene's friends list: one cell per friend of the signed-in account, each with the
// friend's online state and room as the room server answers them (for the caller's friends
// only), a join button for a friend in a room and a remove button. A friend's coded room
// admits a friend of a member without the code; when the server asks for it all the same
// (the friend has just left), the view's own dialog takes the code and the server checks it.
class FriendListView : public Component, public LoginActions, public net::RealtimeListener {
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
    Ref<GameObject> enterpwd_UI, wrongpwd_UI;
    Ref<InputField> pwd_ui;
    Ref<UiText> wanttoenterpwdroom;
    // Seconds between two status questions while the list is shown.
    float refreshSeconds = 5;

    void SetFriendDetails(const std::vector<FriendDetail>& friendList);
    void FindFriends();
    void ResetList();
    void deleteallfriends();
    void JoinFriendRoom(const std::string& RoomName);
    void Enterpwdroom();
    void closeCodeDialog();
    FriendListCell* cell(const std::string& userId) const;
    // The code typed in the dialog, for the join the event asks for; empty otherwise.
    const std::string& joinCode() const { return joinCode_; }
    bool runAction(std::string_view name, const std::string& argument) override;

    void onFriendList(const std::vector<net::FriendInfo>& friends) override;
    void onRoomListUpdate(const std::vector<net::RoomListEntry>&) override { FindFriends(); }
    void onJoinRoomFailed(int32_t code, const std::string& message) override;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

  private:
    bool listening_ = false;
    uint64_t joinListener_ = 0;
    std::string joiningRoom_, joinCode_;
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
