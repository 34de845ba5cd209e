/*
 * Runs the lobby screen: it switches between panels, turns the player's choices into room requests
 * and shows the cached rooms a page at a time. Buttons arrive by name through runAction, and
 * several choices live only as label text, written by one handler and read back by another.
 * Requests go to the realtime client, whose answers come back through the on... callbacks between
 * start and onDestroy. Room updates are merged into cachedRoomList, then filtered and drawn by
 * rebuildRows. Leaving the lobby empties that cache, so a refresh is a leave followed by a join
 * from onLeftLobby.
 */
#include "LobbyMainPanel.h"

#include <charconv>

#include "FriendListView.h"
#include "LobbyReturn.h"
#include "RoomListEntry.h"
#include "SceneObjects.h"
#include "chat/FilterHelp.h"
#include "platform/core/World.h"
#include "platform/net/chat/ChatText.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiText.h"
#include "room/customlevel/LevelCheck.h"
#include "room/customlevel/LevelPack.h"
#include "room/customlevel/LobbyNotice.h"

namespace hh {

namespace {

// These keys are written when a room is created and read back by the list filters, the random join
// and onJoinedRoom, so both sides must use the same strings.
const char* const kMapKey = "地图";
const char* const kKindKey = "密码";
const char* const kCodeKey = "口令";
const char* const kBanKey = "黑名单";
const char* const kItemsKey = "道具";
// Compared with the text of the kind labels, so an option's label has to read exactly like this
// for a code to be drawn or the filter to apply.
const char* const kCodedRoom = "密码房间";
const char* const kPublicRoom = "公共房间";
// Doubles as the code value of a room without a code and as the value a random join asks for. The
// two must stay equal or random joins match nothing.
const char* const kNoCode = "没有密码";
const char* const kRoomSuffix = "的房间";
const char* const kNoCustomLevel = "不用";

// A level's name as the lobby shows it: the host chose it, so it is cut and shown as plain text.
std::string shownLevelName(const std::string& name, size_t units) {
    // Cut before escaping: the limit then counts the name's own characters, and the cut cannot
    // fall inside an escape sequence.
    return net::escapeMarkup(net::cutToUtf16Units(name, units));
}

// Maps the action names handed to runAction to methods. Handlers that take no choice drop the
// argument; the two paging actions share turnPage with a step of 1 or -1.
const ActionTable<LobbyMainPanel>& actions() {
    using L = LobbyMainPanel;
    static const ActionTable<L> table{{
        {"OnCreateRoomButtonClicked",
         [](L& l, const std::string&) { l.OnCreateRoomButtonClicked(); }},
        {"OnJoinRandomRoomButtonClicked",
         [](L& l, const std::string&) { l.OnJoinRandomRoomButtonClicked(); }},
        {"OnTuturialClicked", [](L& l, const std::string&) { l.OnTuturialClicked(); }},
        {"OnRoomListButtonClicked", [](L& l, const std::string&) { l.OnRoomListButtonClicked(); }},
        {"OnBackButtonClicked", [](L& l, const std::string&) { l.OnBackButtonClicked(); }},
        {"OnLeaveGameButtonClicked",
         [](L& l, const std::string&) { l.OnLeaveGameButtonClicked(); }},
        {"RefreshRoomList", [](L& l, const std::string&) { l.RefreshRoomList(); }},
        {"OnSelectMapName", [](L& l, const std::string& a) { l.OnSelectMapName(a); }},
        {"OnSelectMaxPlayer", [](L& l, const std::string& a) { l.OnSelectMaxPlayer(a); }},
        {"OnSelectPWD", [](L& l, const std::string& a) { l.OnSelectPWD(a); }},
        {"OnSelectDaoju", [](L& l, const std::string& a) { l.OnSelectDaoju(a); }},
        {"SelectRoomKind", [](L& l, const std::string& a) { l.SelectRoomKind(a); }},
        {"OnSelectCustomLevel", [](L& l, const std::string&) { l.OnSelectCustomLevel(); }},
        {"ClearCustomLevel", [](L& l, const std::string&) { l.ClearCustomLevel(); }},
        {"Enterpwdroom", [](L& l, const std::string&) { l.Enterpwdroom(); }},
        {"SetActivePanel", [](L& l, const std::string& a) { l.SetActivePanel(a); }},
        {"NextPage", [](L& l, const std::string&) { l.turnPage(1); }},
        {"PreviousPage", [](L& l, const std::string&) { l.turnPage(-1); }},
    }};
    return table;
}

// Gives a pointer into the map's own value, without a copy, so it must not outlive the map. A
// missing key gives null.
const std::string* stringProperty(const net::PropertyMap& p, const char* key) {
    auto it = p.find(key);
    return it == p.end() ? nullptr : it->second.string();
}

// The fallback covers both a missing key and a value that yields no string, so callers can compare
// or show the result without a check.
std::string stringOr(const net::PropertyMap& p, const char* key, const char* otherwise = "") {
    const std::string* s = stringProperty(p, key);
    return s ? *s : otherwise;
}

}  // namespace

bool LobbyMainPanel::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

// The strings are the names the visitor sees, kept apart from the member names: renaming a member
// in C++ must leave its string as it is, odd spelling included.
void LobbyMainPanel::visitFields(FieldVisitor& v) {
    v.field("SelectionPanel", SelectionPanel);
    v.field("CreateRoomPanel", CreateRoomPanel);
    v.field("JoinRandomRoomPanel", JoinRandomRoomPanel);
    v.field("RoomListPanel", RoomListPanel);
    v.field("RoomNameInputField", RoomNameInputField);
    v.field("Map_Selected_name", Map_Selected_name);
    v.field("Player_Selected_name", Player_Selected_name);
    v.field("PWD_Slected_name", PWD_Slected_name);
    v.field("Daoju_Slected_name", Daoju_Slected_name);
    v.field("Custom_Selected_name", Custom_Selected_name);
    v.field("ALLmaps", ALLmaps);
    v.field("SelectShowrom", SelectShowrom);
    v.field("Allmapsstring", Allmapsstring);
    v.field("PWDforRoom", PWDforRoom);
    v.field("RoomListContent", RoomListContent);
    v.field("RoomListEntryPrefab", RoomListEntryPrefab);
    v.field("notice", notice);
    v.field("minganci_UI_Text", minganci_UI_Text);
    v.field("enterpwd_UI", enterpwd_UI);
    v.field("pwd_ui", pwd_ui);
    v.field("wanttoenterpwdroom", wanttoenterpwdroom);
    v.field("wrongpwd_UI", wrongpwd_UI);
    v.field("ListManager", ListManager);
    v.field("fullRoomToggle", fullRoomToggle);
    v.field("pageLabel", pageLabel);
    v.field("tutorialMap", tutorialMap);
    v.field("tutorialStandIn", tutorialStandIn);
    v.field("rowsPerPage", rowsPerPage);
}

// A missing label reads as empty text, so a choice whose label is not set counts as an empty
// choice instead of failing.
std::string LobbyMainPanel::textOf(const Ref<UiText>& t) {
    UiText* text = t.get();
    return text ? text->text() : std::string();
}

void LobbyMainPanel::setText(const Ref<UiText>& t, const std::string& s) {
    if (UiText* text = t.get()) text->setText(s);
}

// The cast only serves to reach world() from a const method; nothing is changed through it.
std::string LobbyMainPanel::nickname() const {
    return const_cast<LobbyMainPanel*>(this)
        ->world()
        .service<RealtimeService>()
        .client()
        .nickname();
}

void LobbyMainPanel::awake() {
    // Every player of a room follows the scene its master client loads.
    auto& rt = world().service<RealtimeService>();
    rt.client().settings().autoSceneSync = true;
    world().service<LobbyReturn>().watch(rt.client());
    // The row prefab is itself an object that could show, so it is hidden here; rebuildRows
    // activates its clones one by one.
    if (GameObject* p = RoomListEntryPrefab.get()) p->setActive(false);
}

void LobbyMainPanel::start() {
    world().service<RealtimeService>().client().addListener(this);
    // Remembered so that onDestroy takes the listener off only if start has put it on.
    listening_ = true;
    if (Toggle* t = fullRoomToggle.get()) {
        // The toggle takes the panel's current setting silently; only a later change by the player
        // should reset the page and rebuild the rows.
        t->setIsOnWithoutNotify(OnlyShowNotFullRoom);
        // The callback holds a Ref and looks the panel up at each call, rather than keeping a raw
        // pointer that could outlive it.
        Ref<LobbyMainPanel> self(this);
        toggleListener_ = t->onValueChanged.addListener([self](bool on) {
            if (LobbyMainPanel* l = self.get()) l->ShowFullroomornot(on);
        });
    }
}

void LobbyMainPanel::onDestroy() {
    // A zero toggleListener_ means start added no callback, for instance because there was no
    // toggle.
    if (Toggle* t = fullRoomToggle.get(); t && toggleListener_)
        t->onValueChanged.removeListener(toggleListener_);
    // At teardown the service is looked up rather than demanded: the client is touched only if the
    // service is found and configured.
    if (listening_)
        if (auto* rt = world().findService<RealtimeService>(); rt && rt->configured())
            rt->client().removeListener(this);
}

// ---- Panels and choices --------------------------------------------------------------------

void LobbyMainPanel::SetActivePanel(const std::string& activePanel) {
    // A panel is picked by its object's name, so the argument must equal that name exactly. A name
    // that fits none of the four hides them all.
    for (Ref<GameObject>* p :
         {&SelectionPanel, &CreateRoomPanel, &JoinRandomRoomPanel, &RoomListPanel})
        if (GameObject* g = p->get()) g->setActive(g->name() == activePanel);
    // Only opening the create panel goes on to reset choices: the suggested room name, a fresh
    // random map and no custom level. The player count, kind and item labels keep their last text.
    if (!isActive(CreateRoomPanel)) return;
    if (InputField* f = RoomNameInputField.get()) f->setTextWithoutNotify(nickname() + kRoomSuffix);
    setText(Map_Selected_name, randomMap());
    customLevel_.reset();
    setText(Custom_Selected_name, kNoCustomLevel);
}

// Built as text, digit by digit, so leading zeros survive: draws of 0, 7, 3 and 0 give "0730". The
// upper bound of range is exclusive, so 10 itself is not drawn.
std::string LobbyMainPanel::drawRoomCode(Random& random) {
    std::string code;
    for (int i = 0; i < 4; ++i) code += static_cast<char>('0' + random.range(0, 10));
    return code;
}

// Picks a child of ALLmaps and returns its label's text, which is what the room stores as its map.
// With no maps or no label the result is empty. With 8 children the draw is from 0 to 6, leaving
// out index 7.
std::string LobbyMainPanel::randomMap() {
    GameObject* maps = ALLmaps.get();
    if (!maps || maps->transform().children().empty()) return {};
    const auto& children = maps->transform().children();
    // The last map is never drawn: it is one a room should only play when chosen.
    int drawn = world().random().range(0, static_cast<int>(children.size()) - 1);
    UiText* label =
        children[static_cast<size_t>(drawn)]->gameObject().getComponentInChildren<UiText>(true);
    return label ? label->text() : std::string();
}

// The same action serves two panels. While creating, it sets the room's map and drops a chosen
// custom level, since a room has one or the other; in the room list it sets the map filter. With
// neither panel open it does nothing.
void LobbyMainPanel::OnSelectMapName(const std::string& label) {
    if (isActive(CreateRoomPanel)) {
        setText(Map_Selected_name, label);
        customLevel_.reset();
        setText(Custom_Selected_name, kNoCustomLevel);
    } else if (isActive(RoomListPanel)) {
        setText(SelectShowrom, label);
        // The entry whose text equals the Allmapsstring label turns the map filter off instead of
        // naming a map.
        ShowAllMaps = label == textOf(Allmapsstring);
        // A new filter changes which rooms the pages hold, so the view starts again at the first
        // page.
        page_ = 0;
        rebuildRows();
    }
}

// The choice is kept as label text only; OnCreateRoomButtonClicked parses it into a number.
void LobbyMainPanel::OnSelectMaxPlayer(const std::string& label) {
    if (isActive(CreateRoomPanel)) setText(Player_Selected_name, label);
}

void LobbyMainPanel::OnSelectPWD(const std::string& label) {
    if (isActive(CreateRoomPanel)) setText(PWD_Slected_name, label);
}

void LobbyMainPanel::OnSelectDaoju(const std::string& label) {
    if (isActive(CreateRoomPanel)) setText(Daoju_Slected_name, label);
}

// Sets the kind filter of the room list. The kind of a room being created is a separate label, set
// by OnSelectPWD.
void LobbyMainPanel::SelectRoomKind(const std::string& label) {
    setText(PWDforRoom, label);
    page_ = 0;
    rebuildRows();
}

void LobbyMainPanel::OnSelectCustomLevel() {
    if (!isActive(CreateRoomPanel)) return;
    // The saved levels are read afresh on each press, so the current position is found again by
    // name rather than kept as an index.
    std::vector<customlevel::SavedLevel> levels =
        customlevel::savedLevels(world().dataFolder().path());
    if (levels.empty()) {
        setText(Custom_Selected_name, "没有保存的关卡");
        return;
    }
    // Each press offers the next one, round the list.
    size_t next = 0;
    // With three levels and the last one chosen, (2 + 1) % 3 gives 0, back to the first. With
    // nothing chosen, or a chosen name that is no longer listed, next stays 0.
    if (customLevel_)
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i].name == customLevel_->name) next = (i + 1) % levels.size();
    customLevel_ = levels[next];
    // Custom levels are played in one fixed scene, so the map label follows the choice and
    // replaces the map picked before.
    setText(Map_Selected_name, customlevel::kScene);
    setText(Custom_Selected_name, shownLevelName(customLevel_->name, 12));
}

void LobbyMainPanel::ClearCustomLevel() {
    if (!isActive(CreateRoomPanel)) return;
    customLevel_.reset();
    setText(Custom_Selected_name, kNoCustomLevel);
    // The map label may still name the custom level scene, so an ordinary map is drawn to replace
    // it.
    setText(Map_Selected_name, randomMap());
}

// Reads, checks and packs the chosen level; a step runs only while no earlier one has refused.
// customLevel_ is dereferenced unchecked, so the caller must make sure one is chosen. On a refusal
// the reason is logged and shown, and false tells the caller to send no request.
bool LobbyMainPanel::packCustomLevel(net::PropertyMap& properties) {
    using customlevel::Refusal;
    customlevel::LayerFiles files;
    Refusal refusal = customlevel::readSavedLevel(*customLevel_, files);
    // The host's level is held to the rules its receivers apply, so a room is never made with a
    // level nobody could enter.
    if (refusal == Refusal::None) {
        std::string detail;
        refusal = customlevel::checkLevelFiles(world(), files, &detail);
        // Logged whenever the check leaves a detail text, whatever its verdict.
        if (!detail.empty()) world().log().warning("自定义关卡: " + detail);
    }
    if (refusal == Refusal::None)
        refusal = customlevel::packLevel(customLevel_->name, files, properties);
    if (refusal == Refusal::None) return true;
    const std::string notice(customlevel::noticeFor(refusal));
    world().log().warning("自定义关卡不能创建房间: " + notice);
    world().service<LobbyNotice>().show(notice);
    return false;
}

void LobbyMainPanel::ShowFullroomornot(bool showornot) {
    OnlyShowNotFullRoom = showornot;
    page_ = 0;
    rebuildRows();
}

std::optional<std::string> LobbyMainPanel::ifhasminganci(const std::string& inputtext) {
    return FilterHelp::Instance(world()).ifhasminganci(inputtext);
}

// ---- Creating and joining -----------------------------------------------------------------

void LobbyMainPanel::createRoom(const std::string& name, uint8_t limit, bool visible,
                                const net::PropertyMap& properties,
                                std::vector<std::string> lobbyKeys) {
    // Only the properties named in lobbyKeys are published to the lobby; the others stay with the
    // room. The call just sends the request, and a refusal arrives later in onCreateRoomFailed.
    net::RoomCreateOptions o;
    o.maxPlayers = limit;
    o.visible = visible;
    o.open = true;
    o.properties = properties;
    o.lobbyKeys = std::move(lobbyKeys);
    world().service<RealtimeService>().client().createRoom(name, o);
}

// Checks the name and the player limit before anything is sent, then builds the room's properties
// from the labels. Each failed check returns early and leaves the create panel open.
void LobbyMainPanel::OnCreateRoomButtonClicked() {
    InputField* field = RoomNameInputField.get();
    std::string name = field ? field->text() : std::string();
    if (!name.empty())
        if (auto word = ifhasminganci(name)) {
            // The string the filter returned is shown in the notice, whose parent object is opened
            // to make it visible.
            if (UiText* t = minganci_UI_Text.get()) {
                t->setText(*word);
                if (Transform* parent = t->gameObject().transform().parent())
                    parent->gameObject().setActive(true);
            }
            return;
        }
    if (name.empty()) name = nickname() + kRoomSuffix;
    std::string limitText = textOf(Player_Selected_name);
    int limit = 0;
    // The whole text must be a number from 1 to 255. "8" passes; "8x" stops before its end, "300"
    // is over the limit of a uint8_t, and empty text is a parse error, so all three are refused.
    auto [end, ec] = std::from_chars(limitText.data(), limitText.data() + limitText.size(), limit);
    if (ec != std::errc() || end != limitText.data() + limitText.size() || limit < 1 ||
        limit > 255) {
        world().log().warning("人数选项无效: " + limitText);
        return;
    }
    std::string kind = textOf(PWD_Slected_name);
    // A code is drawn for a coded room only. Other kinds store the fixed no-code text, which is
    // what OnJoinRandomRoomButtonClicked matches on.
    PWD_for_Room = kind == kCodedRoom ? drawRoomCode(world().random()) : kNoCode;
    // Items are on unless the label reads exactly as the no-items option, so a missing label also
    // leaves them on.
    Daoju_for_Room = textOf(Daoju_Slected_name) != "无道具";
    net::PropertyMap p;
    p[kMapKey] = net::Value(textOf(Map_Selected_name));
    p[kKindKey] = net::Value(kind);
    p[kCodeKey] = net::Value(PWD_for_Room);
    p[kBanKey] = net::Value(std::string());
    p[kItemsKey] = net::Value(Daoju_for_Room);
    std::vector<std::string> lobbyKeys{kMapKey, kKindKey, kCodeKey, kBanKey, kItemsKey};
    if (customLevel_) {
        // Packing adds the level to p. A refusal has already been reported by packCustomLevel, so
        // the click just ends without a room.
        if (!packCustomLevel(p)) return;
        p[kMapKey] = net::Value(std::string(customlevel::kScene));
        // Join random matches only what a room publishes, and asks for "口令": a room that does
        // not publish it is never drawn. A room without a code still lists as one (the server
        // flags coded rooms), and the code itself never reached the lobby anyway.
        lobbyKeys = {kMapKey, kKindKey, kBanKey, kItemsKey, customlevel::kNameKey};
    }
    // The narrowing cast keeps the value, since limit was held to 1..255 above.
    createRoom(name, static_cast<uint8_t>(limit), true, p, std::move(lobbyKeys));
    world().log().info("这里房间已经创建好了");
}

// Called when a random join finds no match. The room carries the no-code text and publishes it, so
// another player's random join can find it. The drawn map also goes to the label, which
// onJoinedRoom falls back on.
void LobbyMainPanel::createPublicRoom() {
    setText(Map_Selected_name, randomMap());
    net::PropertyMap p;
    p[kMapKey] = net::Value(textOf(Map_Selected_name));
    p[kKindKey] = net::Value(std::string(kPublicRoom));
    p[kCodeKey] = net::Value(std::string(kNoCode));
    p[kBanKey] = net::Value(std::string());
    p[kItemsKey] = net::Value(true);
    createRoom(nickname() + kRoomSuffix, 20, true, p,
               {kMapKey, kKindKey, kCodeKey, kBanKey, kItemsKey});
    world().log().info("这里房间已经创建好了");
}

// Asks for a room whose published code property is the no-code text. If none matches,
// onJoinRandomFailed goes on to create one.
void LobbyMainPanel::OnJoinRandomRoomButtonClicked() {
    SetActivePanel("JoinRandomRoomPanel");
    net::PropertyMap expected;
    expected[kCodeKey] = net::Value(std::string(kNoCode));
    world().service<RealtimeService>().client().joinRandomRoom(expected, 0);
}

std::string LobbyMainPanel::tutorialScene() const {
    World& w = const_cast<LobbyMainPanel*>(this)->world();
    // The condition groups as (has the map, or no replacement named): tutorialStandIn is used only
    // when tutorialMap is not among the scenes and the replacement is not empty.
    return w.scenes().has(tutorialMap) || tutorialStandIn.empty() ? tutorialMap : tutorialStandIn;
}

// Opens a two-seat room that is kept out of the room list. The random number added to the nickname
// makes a clash of room names unlikely. The map is the only property, and onJoinedRoom reads it to
// load the scene.
void LobbyMainPanel::OnTuturialClicked() {
    std::string name = nickname() + std::to_string(world().random().range(-9999, 9999));
    std::string map = tutorialScene();
    setText(Map_Selected_name, map);
    net::PropertyMap p;
    p[kMapKey] = net::Value(map);
    createRoom(name, 2, false, p, {kMapKey});
    world().log().info("这里房间已经创建好教学关卡了");
}

void LobbyMainPanel::joinListedRoom(const std::string& roomName, bool needsCode) {
    auto& client = world().service<RealtimeService>().client();
    // One request at a time: a second press while the first is still waiting for its answer is
    // ignored.
    if (client.roomRequestPending()) return;
    if (needsCode) {
        // For a coded room nothing is sent yet. The label keeps the room's name until Enterpwdroom
        // reads it back, and the old input and the wrong-code message are cleared so the dialog
        // opens fresh.
        setText(wanttoenterpwdroom, roomName);
        if (InputField* f = pwd_ui.get()) f->setTextWithoutNotify("");
        setActive(wrongpwd_UI, false);
        setActive(enterpwd_UI, true);
        return;
    }
    client.leaveLobby();
    client.joinRoom(roomName);
}

// Sends the join for the room that joinListedRoom left in the label, with the typed text as its
// code. The dialog stays open here; onJoinRoomFailed decides whether it remains for another try.
void LobbyMainPanel::Enterpwdroom() {
    InputField* f = pwd_ui.get();
    std::string typed = f ? f->text() : std::string();
    auto& client = world().service<RealtimeService>().client();
    // The server compares the code; the lobby never learns it.
    client.leaveLobby();
    client.joinRoom(textOf(wanttoenterpwdroom), typed);
}

void LobbyMainPanel::OnRoomListButtonClicked() {
    auto& client = world().service<RealtimeService>().client();
    if (!client.inLobby()) client.joinLobby();
    SetActivePanel("RoomListPanel");
}

void LobbyMainPanel::RefreshRoomList() {
    auto& client = world().service<RealtimeService>().client();
    // Leaving and joining again brings a fresh full list; the join waits for the leave.
    if (client.inLobby()) {
        // Set before leaving, because onLeftLobby reads this flag to tell a refresh from a real
        // departure.
        rejoinLobby_ = true;
        client.leaveLobby();
    } else {
        client.joinLobby();
    }
}

// Leaving the lobby ends in onLeftLobby, which empties the cache and the rows; rejoinLobby_ is not
// set here, so this press asks for no new join.
void LobbyMainPanel::OnBackButtonClicked() {
    world().service<RealtimeService>().client().leaveLobby();
    SetActivePanel("SelectionPanel");
}

void LobbyMainPanel::OnLeaveGameButtonClicked() {
    world().service<RealtimeService>().client().leaveRoom();
}

// ---- Room list ----------------------------------------------------------------------------

std::vector<const net::RoomListEntry*> LobbyMainPanel::filteredRooms() const {
    // The pointers refer to entries of cachedRoomList, so the result must be used before that
    // cache changes.
    std::vector<const net::RoomListEntry*> out;
    std::string mapFilter = textOf(SelectShowrom);
    std::string kindFilter = textOf(PWDforRoom);
    for (const auto& [name, room] : cachedRoomList) {
        if (OnlyShowNotFullRoom && room.playerCount == room.maxPlayers) continue;
        if (!ShowAllMaps && stringOr(room.properties, kMapKey) != mapFilter) continue;
        std::string kind = stringOr(room.properties, kKindKey);
        // The kind filter works by exclusion: each of the two known choices hides the opposite
        // kind. Any other filter text shows both kinds, and a room without a kind property passes
        // either filter.
        if (kindFilter == kCodedRoom && kind == kPublicRoom) continue;
        if (kindFilter == kPublicRoom && kind == kCodedRoom) continue;
        out.push_back(&room);
    }
    return out;
}

// Rounds up: 41 rooms at 20 a page give (41 + 19) / 20 = 3. An empty list still counts as one
// page, and a rowsPerPage of zero or less is taken as 1 to avoid dividing by zero.
int LobbyMainPanel::pageCount() const {
    int per = rowsPerPage > 0 ? rowsPerPage : 1;
    int n = static_cast<int>(filteredRooms().size());
    return n == 0 ? 1 : (n + per - 1) / per;
}

void LobbyMainPanel::turnPage(int step) {
    // Stepping past either end stays on the first or last page; pages do not wrap round.
    page_ = std::clamp(page_ + step, 0, pageCount() - 1);
    rebuildRows();
}

// Hides the pooled rows without destroying them, so rebuildRows can fill them again.
void LobbyMainPanel::clearRows() {
    roomListEntries.clear();
    for (auto& r : rowPool_)
        if (GameObject* o = r.get()) o->setActive(false);
    setText(pageLabel, "");
}

// Only one page of rows exists: a lobby of thousands of rooms fills the same few rows, and
// the pool is reused across updates instead of being destroyed and cloned again.
void LobbyMainPanel::rebuildRows() {
    clearRows();
    GameObject* content = RoomListContent.get();
    GameObject* prefab = RoomListEntryPrefab.get();
    if (!content || !prefab) return;
    auto rooms = filteredRooms();
    int per = rowsPerPage > 0 ? rowsPerPage : 1;
    int pages = rooms.empty() ? 1 : (static_cast<int>(rooms.size()) + per - 1) / per;
    // The list may have shrunk since the page was chosen, so the page is brought back into range
    // before the slice is taken.
    page_ = std::clamp(page_, 0, pages - 1);
    // With 45 rooms, 20 a page and page_ at 2, first is 40 and last is min(45, 60) = 45, so five
    // rows are filled.
    size_t first = static_cast<size_t>(page_ * per);
    size_t last = std::min(rooms.size(), first + static_cast<size_t>(per));
    auto* prefabRect = prefab->getComponent<RectTransform>();
    float height = prefabRect ? prefabRect->sizeDelta().y : 100;
    for (size_t i = first; i < last; ++i) {
        size_t slot = i - first;
        // The pool grows only up to the slot needed. A new row gets its pointer to this panel
        // once, when it is cloned.
        while (rowPool_.size() <= slot) {
            GameObject* row = world().templates().clone(*prefab, &content->transform());
            if (!row) return;
            if (auto* e = row->getComponent<RoomListEntry>()) e->mylobby = this;
            rowPool_.emplace_back(row);
        }
        GameObject* row = rowPool_[slot].get();
        // A pooled row whose object is gone is skipped, leaving its slot blank.
        if (!row) continue;
        const net::RoomListEntry& room = *rooms[i];
        // Rows are stacked downwards from the top: at a height of 100, slot 3 sits at y = -300.
        // The x position is left as it was.
        if (auto* rt = row->getComponent<RectTransform>())
            rt->setAnchoredPosition({rt->anchoredPosition().x, -height * static_cast<float>(slot)});
        row->setActive(true);
        std::string map = stringOr(room.properties, kMapKey);
        // A custom level room shows the level's name after the scene name, cut shorter than in the
        // create panel.
        if (map == customlevel::kScene)
            map += "·" + shownLevelName(stringOr(room.properties, customlevel::kNameKey), 7);
        // The last argument is empty for a room that needs a code. For the others it is the
        // published code text, or the no-code text when the room does not publish one, as custom
        // level rooms do not.
        if (auto* e = row->getComponent<RoomListEntry>())
            e->Initialize(room.name, stringOr(room.properties, kKindKey), map,
                          static_cast<uint8_t>(room.playerCount),
                          static_cast<uint8_t>(room.maxPlayers),
                          room.needsCode ? "" : stringOr(room.properties, kCodeKey, kNoCode));
        roomListEntries[room.name] = row;
    }
    // The content is sized to the rows on this page only, so a short last page leaves no empty
    // space to scroll through.
    if (auto* rt = content->getComponent<RectTransform>())
        rt->setSizeDelta({rt->sizeDelta().x, height * static_cast<float>(last - first)});
    setText(pageLabel, std::to_string(page_ + 1) + " / " + std::to_string(pages));
}

// An update carries changes, not the whole list, so each entry is merged by room name. A room that
// has closed or become hidden is dropped just like a removed one.
void LobbyMainPanel::onRoomListUpdate(const std::vector<net::RoomListEntry>& changes) {
    for (const auto& room : changes) {
        if (room.removed || !room.open || !room.visible)
            cachedRoomList.erase(room.name);
        else
            cachedRoomList[room.name] = room;
    }
    rebuildRows();
}

// Entries from an earlier stay could be out of date, so the cache starts empty and the updates
// that follow fill it.
void LobbyMainPanel::onJoinedLobby() {
    cachedRoomList.clear();
    clearRows();
}

void LobbyMainPanel::onLeftLobby() {
    cachedRoomList.clear();
    clearRows();
    if (rejoinLobby_) {
        // Cleared before joining, so one refresh leads to one join and a later departure does not
        // rejoin.
        rejoinLobby_ = false;
        world().service<RealtimeService>().client().joinLobby();
    }
}

// ---- Service answers ----------------------------------------------------------------------

void LobbyMainPanel::onConnectedToMaster() {
    SetActivePanel("SelectionPanel");
}

// Only a name already in use is handled; any other failure code leaves the panels as they are.
void LobbyMainPanel::onCreateRoomFailed(int32_t code, const std::string&) {
    if (code != net::code::GameIdAlreadyExists) return;
    world().log().info("房间名重复了");
    // The notice hides itself after its delay.
    if (!isActive(notice)) setActive(notice, true);
    // A public room made after a failed random join leaves nothing to wait for.
    if (isActive(JoinRandomRoomPanel)) SetActivePanel("SelectionPanel");
}

void LobbyMainPanel::onJoinRoomFailed(int32_t code, const std::string& message) {
    world().log().info("进入房间失败(" + std::to_string(code) + "): " + message);
    // A wrong code, or a code typed again too soon after one: the dialog stays for another try.
    bool codeRefused = code == net::code::WrongRoomCode || code == net::code::TooManyAttempts;
    // Needs the dialog to be open: a refused code without it, as for a join started elsewhere,
    // falls through to the general case below.
    if (codeRefused && isActive(enterpwd_UI)) {
        setActive(wrongpwd_UI, true);
        if (InputField* f = pwd_ui.get()) f->setTextWithoutNotify("");
        // The list goes on updating behind the dialog.
        if (isActive(RoomListPanel)) world().service<RealtimeService>().client().joinLobby();
        return;
    }
    // Any other failure ends the attempt: the dialog closes and the player is back at the
    // selection panel.
    setActive(enterpwd_UI, false);
    SetActivePanel("SelectionPanel");
}

// Finding no match is the expected case when no open room fits, and it is answered by making one.
// Other failures return to the selection panel.
void LobbyMainPanel::onJoinRandomFailed(int32_t code, const std::string&) {
    if (code == net::code::NoRandomMatchFound)
        createPublicRoom();
    else
        SetActivePanel("SelectionPanel");
}

void LobbyMainPanel::onJoinedRoom() {
    FriendListView* friends = ListManager.get();
    // With JoinfromFriend set, this panel loads no level and leaves its room cache alone.
    if (friends && friends->JoinfromFriend) return;
    // The room's own map: a room made elsewhere (a random or a friend's room made by code)
    // need not be the map the create panel shows.
    auto& client = world().service<RealtimeService>().client();
    std::string map = stringOr(client.roomProperties(), kMapKey);
    // The room's own map property wins; the create panel's label is used only when the room has
    // none.
    client.loadLevel(map.empty() ? textOf(Map_Selected_name) : map);
    cachedRoomList.clear();
}

void LobbyMainPanel::onLeftRoom() {
    world().log().info("这里执行了");
    SetActivePanel("SelectionPanel");
}

}  // namespace hh
