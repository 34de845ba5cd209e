/*
 * Shows the player's friends as cloned cells and lets the player join a friend's room or remove a
 * friend. SetFriendDetails builds the cells and the id list; FindFriends asks the realtime service
 * about those ids, and onFriendList passes each answer to its cell. A cell's join button goes back
 * through the view to the OnJoinRoom event, whose listener hands room and code to the
 * NetworkManager. A failed join comes back in onJoinRoomFailed, which opens the code dialog or
 * drops the attempt.
 */
#include "FriendListView.h"

#include "NetworkManager.h"
#include "SceneObjects.h"
#include "platform/core/World.h"
#include "platform/net/protocol/Protocol.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/store/StoreClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"

namespace hh {

namespace {

void put(const Ref<UiText>& t, const std::string& s) {
    if (UiText* text = t.get()) text->setText(s);
}

std::string textOf(const Ref<UiText>& t) {
    UiText* text = t.get();
    return text ? text->text() : std::string();
}

// A missing object or Button is passed over, so a layout without that button still works.
void onClick(const Ref<GameObject>& o, std::function<void()> action) {
    GameObject* g = o.get();
    if (Button* b = g ? g->getComponent<Button>() : nullptr)
        b->onClick.addListener(std::move(action));
}

}  // namespace

// ---- View -----------------------------------------------------------------------------------

void FriendListView::visitFields(FieldVisitor& v) {
    v.field("CellPrototype", CellPrototype);
    v.field("ContentFeedback", ContentFeedback);
    v.field("UpdateStatusText", UpdateStatusText);
    v.field("thismanager", thismanager);
    v.field("enterpwd_UI", enterpwd_UI);
    v.field("pwd_ui", pwd_ui);
    v.field("wanttoenterpwdroom", wanttoenterpwdroom);
    v.field("wrongpwd_UI", wrongpwd_UI);
    v.field("refreshSeconds", refreshSeconds);
}

bool FriendListView::runAction(std::string_view name, const std::string&) {
    if (name == "Enterpwdroom")
        Enterpwdroom();
    else if (name == "CloseCodeDialog")
        closeCodeDialog();
    else
        return false;
    return true;
}

void FriendListView::awake() {
    // The prototype is only a pattern to clone, so it stays hidden; SetFriendDetails switches each
    // clone on.
    setActive(CellPrototype, false);
}

void FriendListView::start() {
    world().service<RealtimeService>().client().addListener(this);
    listening_ = true;
    // The listener captures a Ref instead of this, so a call arriving after the view is gone does
    // nothing.
    Ref<FriendListView> self(this);
    joinListener_ = OnJoinRoom.addListener([self](const std::string& room) {
        FriendListView* v = self.get();
        if (NetworkManager* n = v ? v->thismanager.get() : nullptr)
            n->JoinRoom(room, v->joinCode());
    });
}

void FriendListView::onEnable() {
    put(ContentFeedback, "");
    put(UpdateStatusText, "");
    // Zero or less turns the periodic refresh off. The timer runs only while the view is enabled,
    // as onDisable cancels it.
    if (refreshSeconds > 0)
        invokeRepeating("refresh", refreshSeconds, refreshSeconds, [this] { FindFriends(); });
}

void FriendListView::onDisable() {
    cancelInvoke("refresh");
}

void FriendListView::onDestroy() {
    if (joinListener_) OnJoinRoom.removeListener(joinListener_);
    // Unlike start, this allows for a realtime service that is absent or not configured when the
    // view is torn down.
    if (listening_)
        if (auto* rt = world().findService<RealtimeService>(); rt && rt->configured())
            rt->client().removeListener(this);
}

// Null for an unknown id and also for a cell whose object is gone.
FriendListCell* FriendListView::cell(const std::string& userId) const {
    auto it = FriendCellList.find(userId);
    GameObject* o = it == FriendCellList.end() ? nullptr : it->second.get();
    return o ? o->getComponent<FriendListCell>() : nullptr;
}

// Only the cells go; FriendsLUT keeps its ids until SetFriendDetails replaces them.
void FriendListView::ResetList() {
    for (auto& [id, c] : FriendCellList)
        if (GameObject* o = c.get()) o->destroy();
    FriendCellList.clear();
}

void FriendListView::SetFriendDetails(const std::vector<FriendDetail>& friendList) {
    ResetList();
    GameObject* prototype = CellPrototype.get();
    Transform* parent = prototype ? prototype->transform().parent() : nullptr;
    if (!prototype || !parent) return;
    const std::string& self = world().service<RealtimeService>().client().userId();
    std::vector<std::string> ids;
    for (const FriendDetail& d : friendList) {
        // Skips the player and repeated ids. A second cell for one id would push the first out of
        // the map, and ResetList could no longer destroy it.
        if (d.UserId == self || FriendCellList.count(d.UserId)) continue;
        GameObject* o = world().templates().clone(*prototype, parent);
        if (!o) continue;
        // Cells stack downwards from where the prototype sits.
        if (auto* rt = o->getComponent<RectTransform>()) {
            Vec2 at = rt->anchoredPosition();
            float step = rt->sizeDelta().y + 8;
            // The size of ids is the number of cells already placed, so skipped friends leave no
            // gap: with cells 60 high, the third sits 136 below the prototype.
            rt->setAnchoredPosition({at.x, at.y - step * static_cast<float>(ids.size())});
        }
        FriendCellList[d.UserId] = o;
        o->setActive(true);
        if (auto* c = o->getComponent<FriendListCell>()) {
            c->ListManager = this;
            c->RefreshInfo(d);
        }
        ids.push_back(d.UserId);
    }
    FriendsLUT = std::move(ids);
    // New cells have no status yet, so one is requested at once; FriendsLUT must be filled first,
    // as that is the list sent.
    FindFriends();
}

// Without ids or a connection this does nothing, and the periodic refresh tries again later.
void FriendListView::FindFriends() {
    if (FriendsLUT.empty()) return;
    auto& client = world().service<RealtimeService>().client();
    if (!client.isConnected()) return;
    client.findFriends(FriendsLUT);
    put(ContentFeedback, "找呀找呀找朋友");
}

void FriendListView::onFriendList(const std::vector<net::FriendInfo>& friends) {
    put(UpdateStatusText, "已更新");
    // Restarts the one-second timer; otherwise an earlier answer's timer would wipe the newer note
    // too soon.
    cancelInvoke("status");
    invoke("status", 1, [this] { put(UpdateStatusText, ""); });
    if (!friends.empty()) {
        put(ContentFeedback, "");
        world().log().info("数量" + std::to_string(friends.size()));
    } else {
        put(ContentFeedback, "没朋友。。。");
    }
    // Answers for ids without a cell are dropped, as can happen when the list was rebuilt during
    // the request.
    for (const auto& info : friends)
        if (FriendListCell* c = cell(info.userId)) c->RefreshInfo(info);
}

void FriendListView::deleteallfriends() {
    ResetList();
    if (NetworkManager* n = thismanager.get()) n->LoadFriendlist();
}

// Both values are stored before the event fires because onJoinRoomFailed relies on them: the flag
// to claim the failure, the name to fill the code dialog.
void FriendListView::JoinFriendRoom(const std::string& RoomName) {
    JoinfromFriend = true;
    joiningRoom_ = RoomName;
    OnJoinRoom.invoke(RoomName);
}

void FriendListView::Enterpwdroom() {
    InputField* f = pwd_ui.get();
    JoinfromFriend = true;
    joiningRoom_ = textOf(wanttoenterpwdroom);
    // The server compares the code; the list never learns it.
    joinCode_ = f ? f->text() : std::string();
    OnJoinRoom.invoke(joiningRoom_);
    // The join listener runs inside invoke and takes the code there; clearing it afterwards keeps
    // it out of a later join.
    joinCode_.clear();
}

void FriendListView::closeCodeDialog() {
    setActive(enterpwd_UI, false);
    JoinfromFriend = false;
}

void FriendListView::onJoinRoomFailed(int32_t code, const std::string&) {
    // A join begun elsewhere leaves the flag false, so its failure is ignored here.
    if (!JoinfromFriend) return;
    if (code == net::code::WrongRoomCode || code == net::code::TooManyAttempts) {
        // Asked again while the dialog is open: the code was wrong, or typed too soon after one.
        if (isActive(enterpwd_UI)) {
            setActive(wrongpwd_UI, true);
        } else {
            // On the first refusal the room name goes into the dialog, where Enterpwdroom reads it
            // back for the next try.
            put(wanttoenterpwdroom, joiningRoom_);
            setActive(wrongpwd_UI, false);
            setActive(enterpwd_UI, true);
        }
        if (InputField* f = pwd_ui.get()) f->setTextWithoutNotify("");
        return;
    }
    // A full, closed or vanished room: the next room this player makes or joins from the
    // lobby loads its own level again.
    closeCodeDialog();
}

// ---- Cell -----------------------------------------------------------------------------------

void FriendListCell::visitFields(FieldVisitor& v) {
    v.field("NameText", NameText);
    v.field("OnlineFlag", OnlineFlag);
    v.field("inRoomText", inRoomText);
    v.field("JoinButton", JoinButton);
    v.field("RemoveButton", RemoveButton);
    v.field("RoomName", RoomName);
}

void FriendListCell::start() {
    Ref<FriendListCell> self(this);
    onClick(JoinButton, [self] {
        if (FriendListCell* c = self.get()) c->JoinFriendRoom();
    });
    onClick(RemoveButton, [self] {
        if (FriendListCell* c = self.get()) c->deletehim();
    });
}

// The status is unknown until the service answers, so the cell starts as offline and without a
// join button.
void FriendListCell::RefreshInfo(const FriendListView::FriendDetail& details) {
    detail = details;
    put(NameText, details.NickName);
    setActive(OnlineFlag, false);
    setActive(inRoomText, false);
    setActive(JoinButton, false);
}

void FriendListCell::RefreshInfo(const net::FriendInfo& info) {
    _info = info;
    setActive(OnlineFlag, info.online);
    // A room name counts only while the friend is online; an online friend without a room gets a
    // lobby text and no join button.
    bool inRoom = info.online && !info.room.empty();
    if (info.online) {
        if (UiText* t = NameText.get()) t->setColor({0, 1, 0, 1});
        put(RoomName, inRoom ? info.room : "大厅中");
    }
    setActive(inRoomText, inRoom);
    setActive(JoinButton, inRoom);
}

void FriendListCell::JoinFriendRoom() {
    FriendListView* view = ListManager.get();
    if (view && !_info.room.empty()) view->JoinFriendRoom(_info.room);
}

void FriendListCell::deletehim() {
    // The cell's own friend, also when no status has arrived for it yet.
    std::string id = detail.UserId.empty() ? _info.userId : detail.UserId;
    if (id.empty()) return;
    // The cell may be gone before the reply comes, so the callback holds the view's Ref and not
    // this.
    Ref<FriendListView> view = ListManager;
    // The list is read again once the service has removed the friend, not before.
    gameObject().world().service<StoreClient>().deleteFriend(
        id, [view](std::optional<bool>, const StoreError&) {
            // The result is not looked at, so the list is read again after a failed removal too.
            if (FriendListView* v = view.get()) v->deleteallfriends();
        });
}

// Destroys the object alone; the view's map keeps its entry, and cell() copes with an empty one.
void FriendListCell::RemoveFromList() {
    gameObject().destroy();
}

}  // namespace hh
