/*
 * Drives the player's look, hammer, nickname and switches on the login screen. At start it
 * collects the previews, restores the stored profile into the members, publishes the result as
 * player properties and only then listens to the realtime client. Button clicks come in by name
 * through a table and change the same members; stepping through the previews publishes the new
 * index, and flipping a switch both publishes and stores it. Previews have to be collected before
 * the profile is restored, because a stored index is checked against their number.
 */
#include "NetworkManager.h"

#include "account/UpdateVersionManager.h"
#include "lobby/SceneObjects.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/render/Texture2D.h"
#include "platform/store/AnalyticsClient.h"
#include "platform/store/StoreClient.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/UiText.h"
#include "platform/web/Application.h"
#include "platform/web/ServiceAddresses.h"
#include "platform/web/WebRequests.h"

namespace hh {

namespace {

// Keeps the order of the transform's children, so a look or hammer index is the position of its
// preview under the parent. An empty parent gives an empty list, which turns the stepping buttons
// into no-ops.
std::vector<Ref<GameObject>> childrenOf(const Ref<GameObject>& parent) {
    std::vector<Ref<GameObject>> out;
    if (GameObject* p = parent.get())
        for (Transform* c : p->transform().children()) out.emplace_back(&c->gameObject());
    return out;
}

const ActionTable<NetworkManager>& actions() {
    using N = NetworkManager;
    // Built on the first call and shared from then on; the rows hold no instance, the target is
    // handed in by run. "Connect" maps "2" to 2, "1" to 1 and any other argument, an empty one
    // included, to 0.
    static const ActionTable<N> table{{
        {"Connect", [](N& n, const std::string& a) { n.Connect(a == "2"   ? 2
                                                               : a == "1" ? 1
                                                                          : 0); }},
        {"left", [](N& n, const std::string&) { n.left(); }},
        {"right", [](N& n, const std::string&) { n.right(); }},
        {"left2", [](N& n, const std::string&) { n.left2(); }},
        {"right2", [](N& n, const std::string&) { n.right2(); }},
        {"SelectCumstomCharacter", [](N& n, const std::string& a) { n.SelectCumstomCharacter(a); }},
        {"SelectCumstomChuizi", [](N& n, const std::string& a) { n.SelectCumstomChuizi(a); }},
        {"ClearCumstomCharacter", [](N& n, const std::string&) { n.ClearCumstomCharacter(); }},
        {"ClearCumstomChuizi", [](N& n, const std::string&) { n.ClearCumstomChuizi(); }},
        {"HideJiaoya", [](N& n, const std::string&) { n.HideJiaoya(); }},
        {"ShowJiaoya", [](N& n, const std::string&) { n.ShowJiaoya(); }},
        {"lockskin", [](N& n, const std::string&) { n.lockskin(); }},
        {"unlockskin", [](N& n, const std::string&) { n.unlockskin(); }},
        {"lockchuizi", [](N& n, const std::string&) { n.lockchuizi(); }},
        {"unlockchuizi", [](N& n, const std::string&) { n.unlockchuizi(); }},
        {"clearplacehoder", [](N& n, const std::string&) { n.clearplacehoder(); }},
        {"backtologin", [](N& n, const std::string&) { n.backtologin(); }},
        {"Paint", [](N& n, const std::string&) { n.Paint(); }},
        {"chooseserveragain", [](N& n, const std::string&) { n.chooseserveragain(); }},
        {"notnewanymore", [](N& n, const std::string&) { n.notnewanymore(); }},
        {"GiveUP", [](N& n, const std::string&) { n.GiveUP(); }},
        {"clearcundang", [](N& n, const std::string&) { n.clearcundang(); }},
        {"Qqun", [](N& n, const std::string&) { n.Qqun(); }},
        {"KefuQQ", [](N& n, const std::string&) { n.KefuQQ(); }},
        {"RemoveFriend", [](N& n, const std::string&) { n.RemoveFriend(); }},
    }};
    return table;
}

}  // namespace

// False for a name without a row, which lets a LoginButton go on to the target's next component.
bool NetworkManager::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

void NetworkManager::visitFields(FieldVisitor& v) {
    v.field("Textname", Textname);
    v.field("friendListView", friendListView);
    v.field("placeholder", placeholder);
    v.field("Version", Version);
    v.field("Login", Login);
    v.field("login_characters", login_characters);
    v.field("Login_Background", Login_Background);
    v.field("SlectionPannel", SlectionPannel);
    v.field("officecharacter", officecharacter);
    v.field("officechuizi", officechuizi);
    v.field("customcharacter", customcharacter);
    v.field("customchuizi", customchuizi);
    v.field("customrawimage", customrawimage);
    v.field("customrawimage_Chuizi", customrawimage_Chuizi);
    v.field("lockornot", lockornot);
    v.field("lockornot_chuizi", lockornot_chuizi);
    v.field("hidejiaoya_button", hidejiaoya_button);
    v.field("showjiaoya_button", showjiaoya_button);
    v.field("lockskin_button", lockskin_button);
    v.field("unlockskin_button", unlockskin_button);
    v.field("lockchuizi_button", lockchuizi_button);
    v.field("unlockchuizi_button", unlockchuizi_button);
    v.field("gonggao", gonggao);
    v.field("needjiaoxue", needjiaoxue);
    v.field("Notice", Notice);
    v.field("Notice2", Notice2);
    v.field("Notice3", Notice3);
    v.field("Internetwarning", Internetwarning);
    v.field("Loadingobj", Loadingobj);
    v.field("BlackList", BlackList);
    v.field("Sprites_Parent", Sprites_Parent);
    v.field("Weapon_Parent", Weapon_Parent);
    v.field("versionManager", versionManager);
    v.field("connectionStatus", connectionStatus);
}

void NetworkManager::awake() {
    // Started with the scene's controller, before anything can send an event.
    world().service<AnalyticsClient>();
}

void NetworkManager::start() {
    World& w = world();
    if (UiText* t = Version.get()) t->setText(w.service<Application>().version());
    // Must come before restoreProfile, which checks the stored indices against the sizes of these
    // lists and shows the chosen previews.
    sprites = childrenOf(Sprites_Parent);
    weapons = childrenOf(Weapon_Parent);
    if (InputField* f = Textname.get()) {
        // Captured as a Ref so that a change of the text after this component is gone finds null
        // instead of a dangling pointer.
        Ref<NetworkManager> self(this);
        nameListener_ = f->onValueChanged.addListener([self](const std::string&) {
            if (NetworkManager* n = self.get()) n->OnNameChanged();
        });
    }
    restoreSwitches();
    restoreProfile();
    totalids = static_cast<int>(sprites.size());
    totalweaponids = static_cast<int>(weapons.size());
    // Published after the restore, so the properties carry the checked values: an index that was
    // out of range goes out as 0, and a custom picture whose file is gone as an empty name.
    publish("XingxiangID", net::Value(ID));
    publish("WeaponID", net::Value(Weapon_ID));
    publish("ZiDingyiID", net::Value(SelectCumstomCharacterName));
    publish("ZiDingyiIDchuizi", net::Value(SelectCumstomChuiziName));
    // The presence of the key is enough; its value is not read.
    if (w.prefs().hasKey("NotNoticeAnymoreGonggao1")) setActive(gonggao, false);

    auto& client = w.service<RealtimeService>().client();
    client.addListener(this);
    listening_ = true;
    // Back from a room: the connection to the master server stands, the lobby shows at once.
    if (client.isConnected() && !client.inRoom()) GotoLobby();
}

// Undoes what start set up, each part only if it was really made. The services are looked up with
// findService and tested, since at teardown they may not be there.
void NetworkManager::onDestroy() {
    if (InputField* f = Textname.get(); f && nameListener_)
        f->onValueChanged.removeListener(nameListener_);
    if (listening_)
        if (auto* rt = world().findService<RealtimeService>(); rt && rt->configured())
            rt->client().removeListener(this);
    if (blacklistRequest_)
        if (auto* web = world().findService<WebRequests>()) web->cancel(blacklistRequest_);
}

void NetworkManager::restoreSwitches() {
    Preferences& p = world().prefs();
    // Any stored value other than "yes" counts as off. Both branches go through the button's own
    // operation, so the value is also published and written back.
    if (p.getString("HideJiaoYa") == "yes") {
        setActive(hidejiaoya_button, false);
        setActive(showjiaoya_button, true);
        HideJiaoya();
    } else {
        ShowJiaoya();
    }
    // For both locks, the lock button shows while the lock is off and the unlock button while it
    // is on, so one of each pair is visible.
    bool skin = p.getString("LockSkin") == "yes";
    setActive(lockskin_button, !skin);
    setActive(unlockskin_button, skin);
    bool chuizi = p.getString("LockChuizi") == "yes";
    setActive(lockchuizi_button, !chuizi);
    setActive(unlockchuizi_button, chuizi);
}

void NetworkManager::restoreProfile() {
    World& w = world();
    Preferences& p = w.prefs();
    // An empty stored name marks a new player: the stored look, hammer and custom pictures are not
    // read, and the previews show the members' current indices, 0 by default.
    if (p.getString("Name").empty()) {
        if (UiText* t = placeholder.get()) t->setText("");
        isnewfplayerornot = true;
        w.service<AnalyticsClient>().send("NewWanjia");
        showOnly(sprites, ID);
        showOnly(weapons, Weapon_ID);
        return;
    }
    // A stored index the previews do not cover (an older build, a hand-edited file) is look 0.
    ID = p.getInt("Xingxiang", 0);
    // With 8 previews the valid range is 0 to 7, so a stored 8 or -1 becomes 0. With no previews
    // at all every index fails the check and also ends at 0.
    if (ID < 0 || ID >= static_cast<int>(sprites.size())) ID = 0;
    Weapon_ID = p.getInt("Weapon", 0);
    if (Weapon_ID < 0 || Weapon_ID >= static_cast<int>(weapons.size())) Weapon_ID = 0;
    showOnly(sprites, ID);
    showOnly(weapons, Weapon_ID);
    // Has to run before the load below, as it fills in both the file name and the flag that the
    // load depends on.
    restoreCustom("ZiDingyi", SelectCumstomCharacterName, UseCustomCharacter, lockornot);
    if (UseCustomCharacter) loadcustomcharacterfromsaving();
    restoreCustom("ZiDingyichuizi", SelectCumstomChuiziName, UseCustomChuizi, lockornot_chuizi);
    if (UseCustomChuizi) loadcustomchuizifromsaving();
    // Set without notifying, so filling in the stored name does not count as an edit through
    // OnNameChanged.
    if (InputField* f = Textname.get()) f->setTextWithoutNotify(p.getString("Name"));
    playername = p.getString("Name");
    hasname = true;
}

// name and use are references to the caller's members, so the result lands there directly. Without
// a stored name it returns early and leaves the flag, the marker and the panels as they are.
void NetworkManager::restoreCustom(const char* key, std::string& name, bool& use,
                                   Ref<GameObject>& marker) {
    name = world().prefs().getString(key);
    if (name.empty()) return;
    use = Checkifcustompicexsit(name);
    setActive(marker, use);
    // Reads the UseCustom flags, so it must follow the assignment to use above.
    backtologin();
    // Clears only the member; the stored preference keeps the name of the missing file.
    if (!use) name.clear();
}

// A name counts as present only if it resolves to a path and that path appears in the data
// folder's own listing; a name that does not resolve is false.
bool NetworkManager::Checkifcustompicexsit(const std::string& picname) {
    auto wanted = world().dataFolder().resolve(picname);
    if (!wanted) return false;
    for (const auto& path : world().dataFolder().list())
        if (path == *wanted) return true;
    return false;
}

// Does nothing when the image object, its RawImage or the file is absent. The picture is decoded
// before it is assigned, so on a decoding failure the image keeps the texture it had.
void NetworkManager::loadCustomPicture(const std::string& name, const Ref<GameObject>& image) {
    RawImage* raw = image ? image->getComponent<RawImage>() : nullptr;
    auto bytes = world().dataFolder().read(name);
    if (!raw || !bytes) return;
    // A single transparent pixel serves as the starting content that loadImage replaces.
    auto texture = std::make_shared<Texture2D>(1, 1, Color32{0, 0, 0, 0}, name);
    // A view into bytes, not a copy, so bytes has to stay alive until loadImage returns.
    std::span<const uint8_t> png(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    if (!texture->loadImage(png)) {
        world().log().info("自定义形象无法读取: " + name);
        return;
    }
    raw->setTexture(std::move(texture));
}

void NetworkManager::loadcustomcharacterfromsaving() {
    loadCustomPicture(SelectCumstomCharacterName, customrawimage);
}

void NetworkManager::loadcustomchuizifromsaving() {
    loadCustomPicture(SelectCumstomChuiziName, customrawimage_Chuizi);
}

void NetworkManager::publish(const std::string& key, net::Value value) {
    world().service<RealtimeService>().client().setLocalPlayerProperties({{key, std::move(value)}});
}

// Exactly the preview at index is shown; an index outside the list hides them all.
void NetworkManager::showOnly(std::vector<Ref<GameObject>>& previews, int index) {
    for (size_t i = 0; i < previews.size(); ++i)
        setActive(previews[i], static_cast<int>(i) == index);
}

void NetworkManager::right() {
    if (totalids <= 0) return;
    // Wraps at the end: with 5 previews, 3 goes to 4 and 4 goes to 0. The new index is published
    // but not written to the preferences here.
    ID = ID + 1 >= totalids ? 0 : ID + 1;
    publish("XingxiangID", net::Value(ID));
    showOnly(sprites, ID);
}

void NetworkManager::left() {
    if (totalids <= 0) return;
    // Wraps at the start: with 5 previews, 0 goes to 4.
    ID = ID <= 0 ? totalids - 1 : ID - 1;
    publish("XingxiangID", net::Value(ID));
    showOnly(sprites, ID);
}

void NetworkManager::right2() {
    if (totalweaponids <= 0) return;
    // Same wrap as for the looks, but with the hammers' own index and count, so the two choices
    // move independently.
    Weapon_ID = Weapon_ID + 1 >= totalweaponids ? 0 : Weapon_ID + 1;
    publish("WeaponID", net::Value(Weapon_ID));
    showOnly(weapons, Weapon_ID);
}

void NetworkManager::left2() {
    if (totalweaponids <= 0) return;
    Weapon_ID = Weapon_ID <= 0 ? totalweaponids - 1 : Weapon_ID - 1;
    publish("WeaponID", net::Value(Weapon_ID));
    showOnly(weapons, Weapon_ID);
}

// Records the choice and shows its marker only; the picture is not loaded here, and the preview
// changes over when backtologin next reads the flag.
void NetworkManager::SelectCumstomCharacter(const std::string& name) {
    UseCustomCharacter = true;
    setActive(lockornot, true);
    SelectCumstomCharacterName = name;
    world().log().info("selectcustomcharactername已经变成了" + name);
}

void NetworkManager::SelectCumstomChuizi(const std::string& name) {
    UseCustomChuizi = true;
    setActive(lockornot_chuizi, true);
    SelectCumstomChuiziName = name;
}

// Resets flag, marker and name together, so that no name is left behind while the flag is off. The
// stored preference is not touched.
void NetworkManager::ClearCumstomCharacter() {
    UseCustomCharacter = false;
    setActive(lockornot, false);
    SelectCumstomCharacterName.clear();
}

void NetworkManager::ClearCumstomChuizi() {
    UseCustomChuizi = false;
    setActive(lockornot_chuizi, false);
    SelectCumstomChuiziName.clear();
}

// One key serves both the player property and the preference, and the value is the text "yes" or
// "no", not a boolean. restoreSwitches compares with exactly "yes", so the two must stay in step.
void NetworkManager::writeSwitch(const char* key, bool on) {
    const char* value = on ? "yes" : "no";
    publish(key, net::Value(std::string(value)));
    world().prefs().setString(key, value);
}

void NetworkManager::HideJiaoya() {
    writeSwitch("HideJiaoYa", true);
    setActive(hidejiaoya_button, false);
    setActive(showjiaoya_button, true);
}

void NetworkManager::ShowJiaoya() {
    writeSwitch("HideJiaoYa", false);
    setActive(hidejiaoya_button, true);
    setActive(showjiaoya_button, false);
}

void NetworkManager::lockskin() {
    writeSwitch("LockSkin", true);
    setActive(lockskin_button, false);
    setActive(unlockskin_button, true);
}

void NetworkManager::unlockskin() {
    writeSwitch("LockSkin", false);
    setActive(lockskin_button, true);
    setActive(unlockskin_button, false);
}

void NetworkManager::lockchuizi() {
    writeSwitch("LockChuizi", true);
    setActive(lockchuizi_button, false);
    setActive(unlockchuizi_button, true);
}

void NetworkManager::unlockchuizi() {
    writeSwitch("LockChuizi", false);
    setActive(lockchuizi_button, true);
    setActive(unlockchuizi_button, false);
}

// Any edit drops the flag that restoreProfile sets for a stored name.
void NetworkManager::OnNameChanged() {
    hasname = false;
}

void NetworkManager::clearplacehoder() {
    if (UiText* t = placeholder.get()) t->setText("");
}

void NetworkManager::backtologin() {
    setActive(Login, true);
    setActive(login_characters, true);
    setActive(Login_Background, true);
    // For look and hammer alike, the official object and the custom one are set from opposite
    // values of the same flag, so one of the two is shown.
    setActive(officecharacter, !UseCustomCharacter);
    setActive(customcharacter, UseCustomCharacter);
    setActive(lockornot, UseCustomCharacter);
    setActive(officechuizi, !UseCustomChuizi);
    setActive(customchuizi, UseCustomChuizi);
    setActive(lockornot_chuizi, UseCustomChuizi);
}

void NetworkManager::Paint() {
    // load answers false when the scene cannot be opened, and the player then stays where they are
    // with only a log line.
    if (!world().scenes().load("Paint")) world().log().info("画室还没有开放");
}

void NetworkManager::chooseserveragain() {
    world().service<RealtimeService>().client().disconnect();
}

void NetworkManager::notnewanymore() {
    isnewfplayerornot = false;
}

void NetworkManager::GiveUP() {
    world().service<Application>().quit();
}

// Deletes all preferences, not just the profile, and leaves the members as they are. Unless a name
// is stored again first, the next restoreProfile takes the new-player path.
void NetworkManager::clearcundang() {
    world().prefs().deleteAll();
}

void NetworkManager::Qqun() {
    world().service<Application>().openUrl(world().service<ServiceAddresses>().link("groupChat"));
}

void NetworkManager::KefuQQ() {
    world().service<Application>().openUrl(world().service<ServiceAddresses>().link("serviceChat"));
}

// The counter starts at 70, so the hiding pass runs from the first frame. Counting up from 0 it
// would reach 70 on the 70th call and hide the notices in that same call.
void NetworkManager::frameStep() {
    // Nothing here lowers the counter, so a notice shown by the scene is hidden on the next
    // frame that finds it standing at 70.
    if (noticeCounter_ < 70) ++noticeCounter_;
    if (noticeCounter_ != 70) return;
    // Pointers to the members, so the list copies no Ref; the check skips notices that are already
    // hidden.
    for (Ref<GameObject>* n : {&Notice, &Notice2, &Notice3, &Internetwarning})
        if (isActive(*n)) setActive(*n, false);
}

}  // namespace hh
