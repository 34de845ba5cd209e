#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/protocol/Clock.h"
#include "services/realtime/ServerSettings.h"

namespace hh {

namespace realtime {
class EnetServerHost;
class RoomServer;
}  // namespace realtime
namespace chat {
class ChatServer;
}

// The chat service and the voice relay beside a room service, each on its own port and its
// own thread, so neither waits for the other's traffic. Log lines are collected and handed
// over on the owner's thread (drainLog), where the owner's log lives.
class ChatVoiceHost {
  public:
    explicit ChatVoiceHost(realtime::ServerSettings settings);
    ~ChatVoiceHost();
    ChatVoiceHost(const ChatVoiceHost&) = delete;
    ChatVoiceHost& operator=(const ChatVoiceHost&) = delete;

    // Listens on settings.chatPort (0: any free port). False with a reason.
    bool startChat(std::string& error);
    uint16_t chatPort() const { return chatPort_; }

    void stop();
    // Hands over the log lines written since the last call.
    void drainLog(const std::function<void(std::string_view)>& sink);

  private:
    void log(std::string line);
    void chatLoop();

    realtime::ServerSettings settings_;
    net::SteadyClock clock_;
    std::atomic<bool> stopping_{false};

    std::unique_ptr<realtime::EnetServerHost> chatHost_;
    std::unique_ptr<chat::ChatServer> chat_;
    uint16_t chatPort_ = 0;
    std::thread chatThread_;

    std::mutex logMutex_;
    std::deque<std::string> logLines_;
};

}  // namespace hh
