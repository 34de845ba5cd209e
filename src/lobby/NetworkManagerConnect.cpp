// NetworkManager: the connection to a room server and the blacklist check.
#include "NetworkManager.h"
#include "account/UpdateVersionManager.h"
#include "lobby/SceneObjects.h"
#include "platform/core/World.h"
#include "platform/net/protocol/BlacklistText.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/store/StoreClient.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiText.h"
#include "platform/web/Application.h"
#include "platform/web/ServiceAddresses.h"
#include "platform/web/WebRequests.h"

namespace hh {

namespace {

// Builds the name shown to the player for a server: id 3 gives "服务器3".
std::string serverLabel(int id) {
    return "服务器" + std::to_string(id);
}

}  // namespace

// Every link change in these methods comes through here, so link_, the status line and the loading
// sign stay in step. SigningIn and Connecting leave the loading sign as it is; any other state
// hides it.
void NetworkManager::setLink(Link link, const std::string& text) {
    link_ = link;
    if (UiText* t = connectionStatus.get()) t->setText(text);
    bool waiting = link == Link::SigningIn || link == Link::Connecting;
    if (UpdateVersionManager* v = versionManager.get(); v && !waiting) setActive(v->loading, false);
}

// Starts an attempt by dropping the old connection, storing the player's choices, then going one
// of two ways: straight to the ticket request when signed in, or through sign-in, after which
// signedIn() resumes with the stored serverId_.
void NetworkManager::Connect(int serverid) {
    World& w = world();
    auto& client = w.service<RealtimeService>().client();
    client.disconnect();
    const auto& servers = w.service<ServiceAddresses>().realtimeServers;
    // An unknown id must stop here, because connectWithTicket later looks the address up with
    // at(), which throws for a missing key.
    if (!servers.count(serverid)) {
        w.log().warning("没有这个服务器: " + std::to_string(serverid));
        return;
    }
    serverId_ = serverid;
    UpdateVersionManager* v = versionManager.get();
    if (v) setActive(v->loading, true);
    std::string nickname;
    // The text field is read only when no name is settled yet; otherwise the existing playername
    // is used and neither the preference nor the account is touched.
    if (!hasname || playername.empty()) {
        if (InputField* f = Textname.get()) {
            f->setInteractable(true);
            playername = f->text();
        }
        nickname = playername;
        w.prefs().setString("Name", playername);
        // The typed name becomes the account's, so the next sign-in brings it back.
        auto& store = w.service<StoreClient>();
        if (store.signedIn() && !playername.empty() && playername != store.account()->nickname)
            store.setNickname(playername, [](auto, const StoreError&) {});
    } else {
        nickname = playername;
    }
    publish("ZiDingyiID", net::Value(SelectCumstomCharacterName));
    publish("ZiDingyiIDchuizi", net::Value(SelectCumstomChuiziName));
    // Stored before the sign-in check, so the chosen look and weapon are kept even if the player
    // never finishes signing in.
    w.prefs().setInt("Xingxiang", ID);
    w.prefs().setInt("Weapon", Weapon_ID);
    w.prefs().setString("ZiDingyi", SelectCumstomCharacterName);
    w.prefs().setString("ZiDingyichuizi", SelectCumstomChuiziName);

    // The room server admits only with a ticket of the signed-in account, so a player not
    // signed in signs in first and the connection follows.
    auto& store = w.service<StoreClient>();
    if (!store.signedIn()) {
        // SigningIn has to be set before the login starts: signedIn() does nothing in any other
        // state. The nickname is parked as well, because playername may change while the login
        // runs.
        pendingNickname_ = nickname;
        setLink(Link::SigningIn, "请先登录账号");
        if (v) v->TapUserLoginAsync();
        return;
    }
    connectWithTicket(serverid, nickname);
}

// Second half of Connect for a player who had to sign in first. A sign-in that no Connect is
// waiting for falls out at the first test.
void NetworkManager::signedIn() {
    if (link_ != Link::SigningIn || serverId_ == 0) return;
    // The name typed before signing in stays the player's choice.
    if (!pendingNickname_.empty()) {
        playername = pendingNickname_;
        if (InputField* f = Textname.get()) f->setTextWithoutNotify(playername);
        auto& store = world().service<StoreClient>();
        // The account is updated only when its nickname differs, which spares a needless request.
        if (playername != store.account()->nickname)
            store.setNickname(playername, [](auto, const StoreError&) {});
    }
    connectWithTicket(serverId_, playername);
}

// Asks for a ticket and connects once it arrives. The outcome then shows up in onConnectedToMaster
// or onDisconnected; the lambda holds a Ref because the manager may be gone by the time of the
// answer.
void NetworkManager::connectWithTicket(int serverid, const std::string& nickname) {
    setLink(Link::Connecting, "正在连接" + serverLabel(serverid) + "…");
    Ref<NetworkManager> self(this);
    world().service<StoreClient>().requestTicket(
        nickname,
        [self, serverid, nickname](std::optional<RoomTicket> ticket, const StoreError& error) {
            NetworkManager* n = self.get();
            // Drops an answer that no longer fits. If the player asked for server 1 and then
            // picked server 2, serverId_ is 2 when the answer for 1 comes, and it is ignored.
            if (!n || n->serverId_ != serverid || n->link_ != Link::Connecting) return;
            World& w = n->world();
            if (!ticket) {
                w.log().info("无法取得进入房间的票据: " + error.message);
                bool banned = error.errorCode == "banned";
                if (banned) setActive(n->BlackList, true);
                n->setLink(
                    banned ? Link::Banned : Link::Failed,
                    banned ? "账号已被封禁" : "无法登录" + serverLabel(serverid) + "，请稍后再试");
                return;
            }
            const auto& address = w.service<ServiceAddresses>().realtimeServers.at(serverid);
            auto& client = w.service<RealtimeService>().client();
            // This is a reference to the client's own settings, so they have to be filled in
            // before connect() is called.
            net::ClientSettings& settings = client.settings();
            settings.appVersion = w.service<Application>().version();
            settings.ticket = ticket->text;
            settings.guestId.clear();
            settings.nickname = nickname;
            if (!client.connect(address.host, address.port))
                n->setLink(Link::Failed, "无法连接" + serverLabel(serverid));
        });
}

void NetworkManager::onConnectedToMaster() {
    GotoLobby();
}

// Turns a lost or refused connection into a status text, and leads back to the login only if the
// player had already got past it.
void NetworkManager::onDisconnected(int32_t code) {
    // A refusal or a lost link: nothing to keep, and the player picks a server again.
    world().service<RealtimeService>().client().disconnect();
    // A state such as Banned or Failed was already explained to the player, and a late disconnect
    // must not overwrite that text.
    if (link_ != Link::Connecting && link_ != Link::Connected) return;
    if (code == net::code::AccountBanned) {
        setActive(BlackList, true);
        setLink(Link::Banned, "账号已被封禁");
    } else if (code == net::code::InvalidTicket) {
        setLink(Link::Refused, "登录已失效，请重新连接");
    } else {
        // The text depends on the old link_. Arguments are evaluated before setLink runs, so link_
        // still tells a broken connection from one that never came up.
        setLink(Link::Failed, link_ == Link::Connected
                                  ? "与服务器的连接已断开"
                                  : "连接" + serverLabel(serverId_) + "失败，请稍后再试");
    }
    // With the panel closed the player is still on the login screen, and there is nothing to go
    // back from.
    if (!isActive(SlectionPannel)) return;
    setActive(SlectionPannel, false);
    backtologin();
}

void NetworkManager::GotoLobby() {
    if (GameObject* g = Loadingobj.get()) world().destroy(*g);
    setLink(Link::Connected, "已连接");
    setActive(Login, false);
    setActive(login_characters, false);
    setActive(Login_Background, false);
    if (!isActive(SlectionPannel)) setActive(SlectionPannel, true);
    // Asked again after the line above, since a scene without SlectionPannel still counts as
    // inactive and then gets no needjiaoxue either.
    if (isActive(SlectionPannel) && isnewfplayerornot) setActive(needjiaoxue, true);
    LoadFriendlist();
}

// A line must equal the id exactly, so letter case and stray spaces count. An empty list matches
// nobody.
bool NetworkManager::checkBlacklist(const std::vector<std::string>& lines, const std::string& id) {
    for (const std::string& line : lines)
        if (line == id) return true;
    return false;
}

void NetworkManager::DonlowdBlackList() {
    auto& web = world().service<WebRequests>();
    // A zero blacklistRequest_ means that no download is running. Cancelling the earlier one keeps
    // two answers from competing for the same list.
    if (blacklistRequest_) web.cancel(blacklistRequest_);
    Ref<NetworkManager> self(this);
    blacklistRequest_ =
        web.get(world().service<ServiceAddresses>().updateUrl + "/blacklist.txt",
                [self](const HttpResponse& res) {
                    NetworkManager* n = self.get();
                    if (!n) return;
                    n->blacklistRequest_ = 0;
                    // A failed or empty answer leaves the list from the last good download in
                    // place.
                    if (res.status != 200 || res.body.empty()) return;
                    n->Black_List = res.body;
                    n->Black_list_Array = net::splitBlacklist(res.body);
                    n->world().log().info("黑名单一共有" +
                                          std::to_string(n->Black_list_Array.size()) + "个");
                    // Without an account there is no id to compare, so the list is only stored. A
                    // match shows BlackList; nothing here hides it again.
                    const auto& account = n->world().service<StoreClient>().account();
                    if (account && checkBlacklist(n->Black_list_Array, account->objectId))
                        setActive(n->BlackList, true);
                });
}

}  // namespace hh
