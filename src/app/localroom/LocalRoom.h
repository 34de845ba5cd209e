#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/net/client/RealtimeTypes.h"
#include "platform/net/protocol/Clock.h"
#include "services/realtime/ServerSettings.h"

namespace hh {

class ChatVoiceHost;

namespace realtime {
class EnetServerHost;
class RoomServer;
}  // namespace realtime

// `hookhammer --level NAME` until the login scene exists: the first game on this machine hosts
// the room service on loopback, every game joins the local room of that level (the first one
// creates it and loads the level), and once the level stands the player's pair comes in.
// With `KeepScene` the room plays no level of its own: the open scene stays (the level editor's
// test play builds its level in place) and whoever opened the room spawns the characters.
class LocalRoom final : public net::RealtimeListener {
  public:
    enum class Mode { LoadLevel, KeepScene };
    // Port 0 hosts on any free port.
    LocalRoom(World& world, std::string level, uint16_t port, Mode mode = Mode::LoadLevel);
    ~LocalRoom() override;
    LocalRoom(const LocalRoom&) = delete;
    LocalRoom& operator=(const LocalRoom&) = delete;

    // What a room made here carries beyond its map and player limit (coded rooms, rooms without
    // items, a ban list), the code and user id this game joins with, and the moderator password
    // of the service hosted here. Set before `start`.
    struct Setup {
        net::PropertyMap roomProperties;
        std::string code;
        std::string userId;                 // empty: a fresh id of this machine
        std::string moderatorPasswordHash;  // empty: no moderator on this service
    };
    void setSetup(Setup setup) { setup_ = std::move(setup); }

    // Starts the embedded service if no other game hosts one, and connects. False with a reason
    // when neither hosting nor connecting is possible.
    bool start(std::string& error);
    bool hosting() const { return server_ != nullptr; }
    // The room service's port (the one found free when hosting on port 0); the chat service
    // and the voice relay listen on the next two.
    uint16_t port() const { return port_; }
    uint16_t chatPort() const { return static_cast<uint16_t>(port_ + 1); }
    uint16_t voicePort() const { return static_cast<uint16_t>(port_ + 2); }
    bool spawned() const { return spawned_; }
    // In the room, with no level load holding its traffic: network creation works.
    bool ready() const;

    void onConnectedToMaster() override;
    void onJoinedRoom() override;
    void onLeftRoom() override;
    void onJoinRoomFailed(int32_t code, const std::string& message) override;
    void onCreateRoomFailed(int32_t code, const std::string& message) override;
    void onDisconnected(int32_t code) override;
    // Leaving the level (its menu) or losing the room service goes back to the start scene.

    static constexpr const char* kStartScene = "Login";

  private:
    void frame();
    void startChatAndVoice(realtime::ServerSettings settings);
    void backToStart(std::string notice);
    void showNoticeWhenLoaded();
    std::string roomName() const { return "本地-" + level_ + roomSuffix_; }

    World& world_;
    std::string level_;
    uint16_t port_;
    Mode mode_;
    std::string roomSuffix_;  // in place: a room of this game alone
    Setup setup_;
    net::SteadyClock clock_;
    std::unique_ptr<realtime::EnetServerHost> host_;
    std::unique_ptr<realtime::RoomServer> server_;
    std::unique_ptr<ChatVoiceHost> side_;  // chat and voice, when this game hosts
    World::HookId hook_ = 0;
    bool spawned_ = false;
    bool leaving_ = false;  // on the way back to the start scene
    std::string notice_;    // shown there
    bool left_ = false;
    bool entered_ = false;
};

}  // namespace hh
