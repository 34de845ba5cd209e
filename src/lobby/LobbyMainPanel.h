#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LoginActions.h"
#include "platform/core/Component.h"
#include "platform/net/client/RealtimeTypes.h"
#include "room/customlevel/LevelShelf.h"

namespace hh {

class FriendListView;
class InputField;
class Random;
class RoomListEntry;
class Toggle;
class UiText;

// The lobby of the login scene: the selection, create, join-random and room-list panels,
// creating rooms (map, player limit, public or coded, items), joining by row, by code and
// at random, the two-player tutorial, and the master's level load once a room is joined.
// A room's code never reaches the lobby: a row only knows that a code is needed, and the
// server checks the typed one.
class LobbyMainPanel : public Component, public LoginActions, public net::RealtimeListener {
    HH_COMPONENT(LobbyMainPanel)
  public:
    // Rooms of the last lobby updates that are open, visible and not removed.
    std::map<std::string, net::RoomListEntry> cachedRoomList;
    // Rows currently shown, by room name.
    std::map<std::string, Ref<GameObject>> roomListEntries;
    bool OnlyShowNotFullRoom = true;
    bool ShowAllMaps = true;
    bool Daoju_for_Room = true;
    std::string PWD_for_Room;

    // Scene objects.
    Ref<GameObject> SelectionPanel, CreateRoomPanel, JoinRandomRoomPanel, RoomListPanel;
    Ref<InputField> RoomNameInputField;
    Ref<UiText> Map_Selected_name, Player_Selected_name, PWD_Slected_name, Daoju_Slected_name;
    // The level of the editor's the room will play, chosen by OnSelectCustomLevel.
    Ref<UiText> Custom_Selected_name;
    Ref<GameObject> ALLmaps;
    Ref<UiText> SelectShowrom, Allmapsstring, PWDforRoom;
    Ref<GameObject> RoomListContent, RoomListEntryPrefab;
    Ref<GameObject> notice;
    Ref<UiText> minganci_UI_Text;
    Ref<GameObject> enterpwd_UI;
    Ref<InputField> pwd_ui;
    Ref<UiText> wanttoenterpwdroom;
    Ref<GameObject> wrongpwd_UI;
    Ref<FriendListView> ListManager;
    Ref<Toggle> fullRoomToggle;  // the switch that hides full rooms
    Ref<UiText> pageLabel;       // "page / pages" of the room list
    // The scene the tutorial room plays, the one it plays while the game has no such scene,
    // and how many rows a page of the room list holds.
    std::string tutorialMap = "Tutourial";
    std::string tutorialStandIn;
    int rowsPerPage = 6;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;
    bool runAction(std::string_view name, const std::string& argument) override;

    // Buttons and choices.
    void OnCreateRoomButtonClicked();
    void OnJoinRandomRoomButtonClicked();
    void OnTuturialClicked();
    void OnRoomListButtonClicked();
    void OnBackButtonClicked();
    void OnLeaveGameButtonClicked();
    void RefreshRoomList();
    void OnSelectMapName(const std::string& label);
    void OnSelectMaxPlayer(const std::string& label);
    void OnSelectPWD(const std::string& label);
    void OnSelectDaoju(const std::string& label);
    void SelectRoomKind(const std::string& label);
    // "自定义关卡": the next of the player's saved editor levels becomes the room's level;
    // ClearCustomLevel goes back to a map of the list (so does choosing one).
    void OnSelectCustomLevel();
    void ClearCustomLevel();
    const std::optional<customlevel::SavedLevel>& customLevel() const { return customLevel_; }
    void ShowFullroomornot(bool showornot);
    void Enterpwdroom();
    void SetActivePanel(const std::string& activePanel);
    void turnPage(int step);
    std::optional<std::string> ifhasminganci(const std::string& inputtext);
    // A row's join button.
    void joinListedRoom(const std::string& roomName, bool needsCode);

    // A room code: four decimal digits, leading zeros kept.
    static std::string drawRoomCode(Random& random);
    // The map of a random room: any map but the last of the list.
    std::string randomMap();
    std::string tutorialScene() const;
    // The rooms that pass the filters, in list order.
    std::vector<const net::RoomListEntry*> filteredRooms() const;
    int page() const { return page_; }
    int pageCount() const;

    // Realtime callbacks.
    void onConnectedToMaster() override;
    void onJoinedLobby() override;
    void onLeftLobby() override;
    void onRoomListUpdate(const std::vector<net::RoomListEntry>& changes) override;
    void onCreateRoomFailed(int32_t code, const std::string& message) override;
    void onJoinRoomFailed(int32_t code, const std::string& message) override;
    void onJoinRandomFailed(int32_t code, const std::string& message) override;
    void onJoinedRoom() override;
    void onLeftRoom() override;

  private:
    void createRoom(const std::string& name, uint8_t limit, bool visible,
                    const net::PropertyMap& properties, std::vector<std::string> lobbyKeys);
    void createPublicRoom();
    // Adds the chosen custom level to a room being made; false (with the lobby's notice) when
    // it cannot travel.
    bool packCustomLevel(net::PropertyMap& properties);
    void rebuildRows();
    void clearRows();
    std::string nickname() const;
    static std::string textOf(const Ref<UiText>& t);
    static void setText(const Ref<UiText>& t, const std::string& s);
    std::vector<Ref<GameObject>> rowPool_;
    std::optional<customlevel::SavedLevel> customLevel_;
    int page_ = 0;
    bool rejoinLobby_ = false;
    bool listening_ = false;
    uint64_t toggleListener_ = 0;
};

}  // namespace hh
