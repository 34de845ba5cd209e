#pragma once

#include <string>
#include <vector>

#include "FriendListView.h"
#include "LoginActions.h"
#include "platform/core/Component.h"
#include "platform/net/client/RealtimeTypes.h"

namespace hh {

class InputField;
class UiText;
class UpdateVersionManager;

// The login scene's controller: the player's profile (look, hammer, custom looks, nickname,
// switches) kept in the stored preferences and published as player properties, the two
// server buttons, the hand-over to the lobby once connected, and the blacklist check.
class NetworkManager : public Component, public LoginActions, public net::RealtimeListener {
    HH_COMPONENT(NetworkManager)
  public:
    // Profile.
    int ID = 0;
    int totalids = 0;
    int Weapon_ID = 0;
    int totalweaponids = 0;
    bool UseCustomCharacter = false;
    bool UseCustomChuizi = false;
    std::string SelectCumstomCharacterName;
    std::string SelectCumstomChuiziName;
    std::string playername;
    bool hasname = false;
    bool isnewfplayerornot = false;
    std::vector<Ref<GameObject>> sprites;
    std::vector<Ref<GameObject>> weapons;
    std::string Black_List;
    std::vector<std::string> Black_list_Array;

    // Scene objects.
    Ref<InputField> Textname;
    Ref<UiText> placeholder;
    Ref<UiText> Version;
    Ref<GameObject> Login, login_characters, Login_Background, SlectionPannel;
    Ref<GameObject> officecharacter, officechuizi, customcharacter, customchuizi;
    Ref<GameObject> customrawimage, customrawimage_Chuizi;
    Ref<GameObject> lockornot, lockornot_chuizi;
    Ref<GameObject> hidejiaoya_button, showjiaoya_button;
    Ref<GameObject> lockskin_button, unlockskin_button;
    Ref<GameObject> lockchuizi_button, unlockchuizi_button;
    Ref<GameObject> gonggao, needjiaoxue;
    Ref<GameObject> Notice, Notice2, Notice3, Internetwarning;
    Ref<GameObject> Loadingobj, BlackList;
    Ref<GameObject> Sprites_Parent, Weapon_Parent;
    Ref<UpdateVersionManager> versionManager;
    Ref<UiText> connectionStatus;  // what the connection is doing, in words
    Ref<FriendListView> friendListView;
    std::vector<FriendListView::FriendDetail> FriendList;

    void awake() override;
    void start() override;
    void frameStep() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;
    bool runAction(std::string_view name, const std::string& argument) override;

    // Operations bound to the scene's buttons and fields.
    void Connect(int serverid);
    void left();
    void right();
    void left2();
    void right2();
    void SelectCumstomCharacter(const std::string& name);
    void SelectCumstomChuizi(const std::string& name);
    void ClearCumstomCharacter();
    void ClearCumstomChuizi();
    void HideJiaoya();
    void ShowJiaoya();
    void lockskin();
    void unlockskin();
    void lockchuizi();
    void unlockchuizi();
    void OnNameChanged();
    void clearplacehoder();
    void backtologin();
    void Paint();
    void chooseserveragain();
    void notnewanymore();
    void GiveUP();
    void clearcundang();
    void DonlowdBlackList();
    void Qqun();
    void KefuQQ();
    void RemoveFriend() {}
    // The friends of the signed-in account, into the friends list.
    void LoadFriendlist();
    // A friend's room, joined from the friends list.
    void JoinRoom(const std::string& roomName, const std::string& code = {});
    bool Checkifcustompicexsit(const std::string& picname);
    void loadcustomcharacterfromsaving();
    void loadcustomchuizifromsaving();
    void GotoLobby();
    // The version manager's sign-in ended well: a connection waiting for it goes on.
    void signedIn();

    // Realtime callbacks.
    void onConnectedToMaster() override;
    void onDisconnected(int32_t code) override;

    // Steps of the connection, as shown in the status line.
    enum class Link { Idle, SigningIn, Connecting, Failed, Refused, Banned, Connected };
    Link link() const { return link_; }
    static bool checkBlacklist(const std::vector<std::string>& lines, const std::string& id);

  private:
    void restoreSwitches();
    void restoreProfile();
    void restoreCustom(const char* key, std::string& name, bool& use, Ref<GameObject>& marker);
    void loadCustomPicture(const std::string& name, const Ref<GameObject>& image);
    void publish(const std::string& key, net::Value value);
    void showOnly(std::vector<Ref<GameObject>>& previews, int index);
    void writeSwitch(const char* key, bool on);
    void connectWithTicket(int serverid, const std::string& nickname);
    void setLink(Link link, const std::string& text);
    int serverId_ = 0;
    std::string pendingNickname_;  // typed before signing in
    Link link_ = Link::Idle;
    int noticeCounter_ = 70;
    uint64_t blacklistRequest_ = 0;
    bool listening_ = false;
    uint64_t nameListener_ = 0;
    uint64_t friendRequest_ = 0;  // the friends load in flight; an older answer is dropped
};

}  // namespace hh
