// The in-room controller's room side: setting the level up from the room, the header and the
// player count, the resume offer and the ranking.
#include <algorithm>
#include <cctype>

#include "character/model/PlayerController.h"
#include "platform/core/Preferences.h"
#include "platform/core/TextFormat.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/render/TextMesh.h"
#include "platform/web/Application.h"
#include "room/board/LevelProgress.h"
#include "room/board/Time_Caculate.h"
#include "room/board/UIManager.h"
#include "room/controller/HudWidgets.h"
#include "room/controller/RoomEventLink.h"

namespace hh {
namespace {

using namespace hud;

net::RealtimeClient* roomClient(World& world) {
    auto* service = world.findService<RealtimeService>();
    return service && service->configured() ? &service->client() : nullptr;
}

// Each player's pair a little to the right of the one before (by join order, four places), so
// characters do not stand in each other and their names stay apart.
Vec3 startFor(World& world, GameObject* startPoint) {
    Vec3 at = startPoint ? startPoint->transform().position() : Vec3{};
    net::RealtimeClient* client = roomClient(world);
    int place = client ? std::max(client->localActor() - 1, 0) % 4 : 0;
    return at + Vec3{3.0f * static_cast<float>(place), 0, 0};
}

// The version as numbers and dots only ("1.2.0-rc1" shows as "1.2.0"); a version without a
// leading number shows as it is.
std::string dottedVersion(const std::string& version) {
    size_t end = 0;
    while (end < version.size() &&
           (std::isdigit(static_cast<unsigned char>(version[end])) || version[end] == '.'))
        ++end;
    while (end > 0 && version[end - 1] == '.') --end;
    return end == 0 ? version : version.substr(0, end);
}

}  // namespace

bool UIManager::setUpRoom() {
    World& w = world();
    net::RealtimeClient* client = roomClient(w);
    if (!client || !client->inRoom()) return false;
    const net::PropertyMap& props = client->roomProperties();
    auto prop = [&](const char* key) -> const net::Value* {
        auto it = props.find(key);
        return it == props.end() ? nullptr : &it->second;
    };

    setText(Version.get(), dottedVersion(w.service<Application>().version()));
    setText(roomname.get(), "房间名: " + peerText(client->roomName()));
    w.time().setFixedDeltaTime(FixedDeltaTime);
    w.time().setTimeScale(TimeScale);

    // A coded room shows its code, so that players can pass it on.
    if (const net::Value* coded = prop("密码"); coded && coded->asString() == "密码房间") {
        if (GameObject* code = pwdforroom.get()) {
            if (Transform* parent = code->transform().parent())
                setShown(&parent->gameObject(), true);
            const net::Value* room_code = prop("口令");
            setText(code, peerText(room_code ? room_code->asString() : ""));
        }
    }
    if (const net::Value* items = prop("道具"); items && !items->asBool(true)) RoomHasDaoju = false;

    if (const net::Value* banned = prop("黑名单"); banned && !banned->asString().empty()) {
        for (const std::string& id : splitString(banned->asString(), '|')) {
            if (id != client->userId()) continue;
            setShown(Been_Banned.get(), true);
            Leave();
            return true;
        }
    }

    const std::string& scene = w.scenes().activeName();
    if (Time_Caculate* clock = Time_Caculate::Instance(w)) clock->showBestTime(w.prefs(), scene);

    // The chat panel joins the room's channel under the player's nickname; named here, before
    // a player without a look stops the setup.
    chatUserName = client->settings().nickname;
    chatChannel = client->roomName();

    const net::PlayerInfo* me = client->localPlayer();
    auto look = me ? me->properties.find("XingxiangID") : net::PropertyMap::const_iterator{};
    if (!me || look == me->properties.end()) return true;  // no look chosen: nobody to spawn
    jueseID = look->second.asInt();
    if (progress::hasResumableSave(w.prefs(), scene)) {
        setShown(loadsavepointornot.get(), true);
        return true;
    }
    spawnCharacterAt(startFor(world(), StartPoint.get()));
    return true;
}

void UIManager::spawnCharacterAt(Vec3 at) {
    int look = jueseID >= 0 && jueseID < static_cast<int>(character.size()) ? jueseID : 0;
    if (character.empty()) {
        world().log().warning("关卡没有角色模板");
        return;
    }
    world().service<RealtimeService>().instantiate(character[look], {at.x, at.y, at.z}, 0);
}

void UIManager::Loadsavepoint() {
    World& w = world();
    const std::string& scene = w.scenes().activeName();
    auto at = progress::readVector(w.prefs(), progress::saveKey(scene));
    auto time = progress::readVector(w.prefs(), progress::timeKey(scene));
    setShown(loadsavepointornot.get(), false);
    if (!at || !time) return DontLoadsavepoint();
    spawnCharacterAt(*at);
    if (Time_Caculate* clock = Time_Caculate::Instance(w))
        clock->restartAt(static_cast<int>(time->x), static_cast<int>(time->y),
                         static_cast<int>(time->z));
}

void UIManager::DontLoadsavepoint() {
    World& w = world();
    const std::string& scene = w.scenes().activeName();
    w.prefs().deleteKey(progress::saveKey(scene));
    w.prefs().deleteKey(progress::timeKey(scene));
    setShown(loadsavepointornot.get(), false);
    spawnCharacterAt(startFor(world(), StartPoint.get()));
}

void UIManager::frameStep() {
    net::RealtimeClient* client = roomClient(world());
    if (!client) return;
    if (roomEvents_ && roomEvents_->attach(*client)) KickPlayer();
    if (client->inRoom()) {
        // Once the room plays this level: a game that sets up before the level load reached
        // the room would lose its character to that load.
        if (!setUp_ && !client->holdingTraffic() && !world().scenes().loadPending() &&
            client->roomScene() == world().scenes().activeName())
            setUp_ = setUpRoom();
        setText(playeramount.get(), "玩家数: " + std::to_string(client->players().size()) + " / " +
                                        std::to_string(client->maxPlayers()));
        if (Score_paihang && Score_paihang->activeSelf()) Paihang();
    }
}

void UIManager::ShowPaihang() {
    GameObject* panel = Score_paihang.get();
    if (!panel) return;
    setShown(panel, !panel->activeSelf());
    if (panel->activeSelf()) Paihang();
}

void UIManager::Paihang() {
    GameObject* panel = Score_paihang.get();
    if (!panel) return;
    for (int i = 0; i < panel->transform().childCount(); ++i) setShown(childOf(panel, i), false);
    studentIdScoreTable.clear();
    std::vector<PlayerController*> mains;
    std::vector<int> times;
    for (auto& ref : AllPlayers) {
        PlayerController* pc = ref.get();
        if (!pc || !pc->IsBenti || studentIdScoreTable.count(pc->My_UserID)) continue;
        studentIdScoreTable[pc->My_UserID] = pc->My_Score_In_This_Level;
        mains.push_back(pc);
        times.push_back(pc->My_Score_In_This_Level);
    }
    std::vector<size_t> order = rankByBestTime(times);
    for (size_t i = 0; i < order.size(); ++i) {
        GameObject* row = childOf(panel, static_cast<int>(i));
        if (!row) break;
        PlayerController& pc = *mains[order[i]];
        setShown(row, true);
        setText(row, peerText(pc.NickName ? pc.NickName->text() : ""));
        setText(childOf(row, 0), std::to_string(i + 1) + ":");
        int t = times[order[i]];
        setText(childOf(row, 1), t == progress::kNoTime ? "暂无成绩" : std::to_string(t) + "秒");
    }
}

}  // namespace hh
