/*
 * Turns the level carried in the room's properties into a playable scene, or sends the player
 * away. awake() calls build(), which unpacks, checks and builds in that order and stops at the
 * first Refusal. A refusal switches the board off and sets leaving_, and frameStep() does the
 * actual leaving once the room's traffic flows and no scene load is pending. afterFrame() draws
 * the standing items for as long as the built root exists.
 */
#include "CustomLevel.h"

#include "LevelBuild.h"
#include "LevelCheck.h"
#include "LevelLook.h"
#include "LobbyNotice.h"
#include "editor/model/EditorLevel.h"
#include "editor/model/PaletteTemplates.h"
#include "platform/core/Preferences.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "room/board/LevelProgress.h"
#include "room/board/UIManager.h"

namespace hh {

namespace {

using customlevel::Refusal;

net::RealtimeClient* roomClient(World& world) {
    auto* service = world.findService<RealtimeService>();
    return service && service->configured() ? &service->client() : nullptr;
}

}  // namespace

CustomLevel::CustomLevel()
    : level_(std::make_unique<editor::EditorLevel>()),
      look_(std::make_unique<customlevel::LevelLook>()) {}
CustomLevel::~CustomLevel() = default;

void CustomLevel::visitFields(FieldVisitor& v) {
    v.field("StartPoint", StartPoint);
    v.field("Fireworks", Fireworks);
    v.field("board", board);
}

void CustomLevel::awake() {
    net::RealtimeClient* client = roomClient(world());
    if (!client || !client->inRoom()) {
        // Opened outside a room (a tool loading every scene, a stray flag): nothing to build,
        // and the way back is the lobby's scene.
        world().log().info("自定义关卡只在房间里玩");
        refusal_ = Refusal::Missing;
        if (GameObject* b = board.get()) b->setActive(false);
        leaving_ = true;
        return;
    }
    std::string detail;
    refusal_ = build(detail);
    if (refusal_ != Refusal::None) refuse(refusal_, detail);
}

Refusal CustomLevel::build(std::string& detail) {
    World& w = world();
    // Relies on awake() having found a client that is in a room; the pointer is not tested again.
    const net::PropertyMap& props = roomClient(w)->roomProperties();
    customlevel::LayerFiles files;
    if (Refusal r = customlevel::unpackLevel(props, files); r != Refusal::None) return r;
    // The palette has to be in place before loading, because an entry with an unknown template
    // counts as damage.
    if (!customlevel::addPalette(w, *level_)) {
        detail = "没有编辑器的物品模板";
        return Refusal::Damaged;
    }
    if (Refusal r = customlevel::loadCheckedLevel(files, *level_, &detail); r != Refusal::None)
        return r;
    // at() finds the key, since unpackLevel() has already refused a missing, non-text or unfit
    // name.
    name_ = props.at(customlevel::kNameKey).asString();

    const editor::EditorLevel& level = *level_;
    GameObject* root = customlevel::buildLevel(w, level, *look_);
    if (!root) return Refusal::NoStart;
    root_ = root;

    if (Transform* start = root->transform().find("StartPoint"))
        if (GameObject* mine = StartPoint.get()) mine->transform().setPosition(start->position());
    // Kind "009" on layer 0 sets the place of the fireworks, 4 units above the cell's centre: a
    // centre at y 2 puts them at y 6. With several such items the last one visited wins, and with
    // none the scene's own position stays.
    if (GameObject* fireworks = Fireworks.get())
        level.forEachItem(0, [&](int x, int y, std::string_view item) {
            if (editor::kindOf(item) != "009") return;
            const editor::CellCentre c = editor::cellCentre(x, y);
            fireworks->transform().setPosition(Vec3{c.x, c.y + 4, 0});
        });
    // Done only after the build has succeeded, so a refused level leaves the stored progress
    // alone.
    forgetOtherLevelsProgress(customlevel::fingerprint(props));
    w.log().info("自定义关卡: " + name_);
    return Refusal::None;
}

void CustomLevel::forgetOtherLevelsProgress(const std::string& fingerprint) {
    Preferences& prefs = world().prefs();
    if (prefs.getString(kPlayedKey) == fingerprint) return;
    const std::string& scene = world().scenes().activeName();
    // These keys depend on the scene's name and not on the level, so another level played in the
    // same scene would otherwise pick up the previous one's progress.
    for (const std::string& key : {scene, progress::saveKey(scene), progress::timeKey(scene)})
        prefs.deleteKey(key);
    prefs.setString(kPlayedKey, fingerprint);
}

void CustomLevel::refuse(Refusal refusal, const std::string& detail) {
    const std::string notice(customlevel::noticeFor(refusal));
    world().log().warning("自定义关卡: " + notice + (detail.empty() ? "" : " (" + detail + ")"));
    if (GameObject* b = board.get()) b->setActive(false);
    world().service<LobbyNotice>().show(notice);
    // Leaving is put off to frameStep(), because the scene is still waking and the client may be
    // holding traffic.
    leaving_ = true;
}

void CustomLevel::afterFrame() {
    // After everything else of the frame moved the camera.
    if (root_) look_->draw(world());
}

void CustomLevel::frameStep() {
    if (!leaving_) return;
    net::RealtimeClient* client = roomClient(world());
    if (!client || !client->inRoom()) {
        // No room to leave: straight back to the lobby's scene.
        leaving_ = false;
        if (world().scenes().has(LobbyNotice::kScene)) world().scenes().load(LobbyNotice::kScene);
        return;
    }
    // Once the scene change that brought us here has let the room's traffic through.
    if (client->holdingTraffic() || world().scenes().loadPending()) return;
    // leaving_ is cleared right after, so the request is made once.
    client->leaveRoom();
    leaving_ = false;
}

}  // namespace hh
