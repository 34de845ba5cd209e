#include "LocalRoom.h"

#include <algorithm>
#include <random>

#include "app/server/ChatVoiceHost.h"
#include "platform/net/chat/ChatService.h"
#include "platform/net/protocol/Endpoints.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/ui/UiText.h"
#include "platform/voice/VoiceService.h"
#include "room/board/UIManager.h"
#include "room/entry/LevelEntry.h"
#include "services/realtime/EnetServerHost.h"
#include "services/realtime/RoomServer.h"

namespace hh {

LocalRoom::LocalRoom(World& world, std::string level, uint16_t port, Mode mode)
    : world_(world), level_(std::move(level)), port_(port), mode_(mode) {}

LocalRoom::~LocalRoom() {
    if (hook_) world_.removeLoopHook(hook_);
    if (auto* chat = world_.findService<ChatService>()) chat->close();
    if (auto* service = world_.findService<RealtimeService>(); service && service->configured())
        service->client().removeListener(this);
}

bool LocalRoom::start(std::string& error) {
    realtime::ServerSettings settings;
    settings.bind = net::kLoopbackAddress;
    settings.port = port_;
    settings.allowGuests = true;  // loopback only: players of this machine
    settings.moderatorPasswordHash = setup_.moderatorPasswordHash;
    auto log = [this](std::string_view line) { world_.log().info(std::string(line)); };
    auto host = std::make_unique<realtime::EnetServerHost>(settings, log);
    std::string why;
    if (host->start(why)) {
        server_ = std::make_unique<realtime::RoomServer>(settings, *host, clock_, log);
        port_ = host->boundPort();
        host_ = std::move(host);
        world_.log().info("本地房间服务已启动，端口 " + std::to_string(port_));
        startChatAndVoice(settings);
    } else if (port_ == 0) {
        error = why;
        return false;
    } else {
        world_.log().info("本地房间服务已由另一个游戏提供: " + why);
    }

    std::random_device rd;
    std::string tag = std::to_string(rd() % 10000);
    net::ClientSettings client;
    client.nickname = "玩家" + tag;
    client.guestId =
        setup_.userId.empty() ? "local-" + std::to_string(rd()) + "-" + tag : setup_.userId;
    // Another game on this machine may host the service: its players stay out of this one.
    if (mode_ == Mode::KeepScene) roomSuffix_ = "-" + client.guestId;
    auto& service = world_.service<RealtimeService>();
    service.configure(client);
    world_.service<ChatService>().configure({net::kLoopbackAddress, chatPort(), {}});
    world_.service<VoiceService>().configure(
        {net::kLoopbackAddress, voicePort(), {}, client.guestId});
    service.client().addListener(this);
    if (!service.client().connect(net::kLoopbackAddress, port_)) {
        error = std::string("cannot reach the room service on ") + net::kLoopbackAddress + ":" +
                std::to_string(port_);
        return false;
    }
    hook_ = world_.addLoopHook(LoopPhase::FrameStart, [this] { frame(); });
    return true;
}

void LocalRoom::startChatAndVoice(realtime::ServerSettings settings) {
    settings.chatPort = chatPort();
    settings.voicePort = voicePort();
    side_ = std::make_unique<ChatVoiceHost>(settings);
    std::string why;
    if (!side_->startChat(why)) world_.log().warning("本地聊天服务未能启动: " + why);
    if (!side_->startVoice(why)) world_.log().warning("本地语音服务未能启动: " + why);
}

void LocalRoom::frame() {
    if (server_) host_->servicePass(*server_, 0, clock_.nowMs());
    showNoticeWhenLoaded();
    if (leaving_) return;
    if (side_) {
        side_->answerMembership(*server_);
        side_->drainLog([this](std::string_view line) { world_.log().info(line); });
    }
    if (spawned_ || mode_ == Mode::KeepScene) return;
    auto& client = world_.service<RealtimeService>().client();
    // Only once the room plays the level: a game that joins before the host's level load has
    // reached the room would lose its characters to that load.
    if (!client.inRoom() || client.roomScene() != level_ || client.holdingTraffic() ||
        world_.scenes().loadPending() || world_.scenes().activeName() != level_ ||
        !UIManager::Instance(world_))
        return;
    if (!entered_) enterLevel(world_);
    entered_ = true;
    // The board sets the level up from the room by itself, later in this frame.
    spawned_ = UIManager::Instance(world_)->roomSetUp();
}

bool LocalRoom::ready() const {
    auto* service = world_.findService<RealtimeService>();
    if (!service || !service->configured()) return false;
    auto& client = service->client();
    return client.inRoom() && !client.holdingTraffic();
}

void LocalRoom::onConnectedToMaster() {
    // Once the player has left the room, the lobby takes over the connection.
    if (!left_) world_.service<RealtimeService>().client().joinRoom(roomName(), setup_.code);
}

void LocalRoom::onJoinRoomFailed(int32_t code, const std::string& message) {
    // The room is there but will not take this player: making it again would only fail, and
    // joining again be refused again.
    if (code == net::code::BannedFromRoom || code == net::code::WrongRoomCode ||
        code == net::code::GameFull || code == net::code::GameClosed) {
        left_ = true;
        world_.log().info("无法进入本地房间: " + message);
        if (mode_ == Mode::KeepScene) return;
        return backToStart(code == net::code::BannedFromRoom ? "你已被禁止进入这个房间"
                                                             : "无法进入房间: " + message);
    }
    net::RoomCreateOptions options;
    options.maxPlayers = 20;
    options.properties = setup_.roomProperties;
    options.properties["地图"] = net::Value(level_);
    world_.service<RealtimeService>().client().createRoom(roomName(), options);
}

void LocalRoom::onCreateRoomFailed(int32_t, const std::string& message) {
    // Another game created it in the meantime: join that one.
    world_.log().info("创建本地房间失败: " + message);
    world_.service<RealtimeService>().client().joinRoom(roomName(), setup_.code);
}

void LocalRoom::onJoinedRoom() {
    auto& client = world_.service<RealtimeService>().client();
    // The lobby gives every player a look before it joins; this room has no lobby before it.
    if (const net::PlayerInfo* me = client.localPlayer();
        me && !me->properties.count("XingxiangID"))
        client.setLocalPlayerProperties({{"XingxiangID", net::Value(int32_t{0})}});
    if (mode_ == Mode::LoadLevel && client.isMasterClient()) client.loadLevel(level_);
}

void LocalRoom::onDisconnected(int32_t code) {
    world_.log().warning("与本地房间服务断开: " + std::to_string(code));
    if (mode_ == Mode::KeepScene) return;  // the editor stays; its test play is offline
    // The others' copies and the level go; the player learns why on the start scene.
    backToStart("与房间服务的连接已断开");
}

void LocalRoom::onLeftRoom() {
    left_ = true;
    if (mode_ == Mode::KeepScene) return;
    backToStart("");
}

void LocalRoom::backToStart(std::string notice) {
    std::string start = world_.scenes().has(kStartScene) ? kStartScene : std::string();
    if (start.empty()) return;
    leaving_ = true;
    notice_ = std::move(notice);
    world_.scenes().load(start);
}

void LocalRoom::showNoticeWhenLoaded() {
    if (!leaving_ || world_.scenes().loadPending() || world_.scenes().activeName() != kStartScene)
        return;
    leaving_ = false;
    if (notice_.empty()) return;
    GameObject* panel = world_.templates().instantiate("RoomNotice");
    if (!panel) return;
    if (Transform* text = panel->transform().find("Panel/Text"))
        if (auto* label = text->gameObject().getComponent<UiText>()) label->setText(notice_);
}

}  // namespace hh
