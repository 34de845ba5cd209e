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
namespace voice {
class VoiceRelay;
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

    // Listens on settings.voicePort (0: any free port). The relay asks the room service whether
    // a session is in a room; the owner answers on its own thread with answerMembership.
    bool startVoice(std::string& error);
    uint16_t voicePort() const { return voicePort_; }
    void answerMembership(const realtime::RoomServer& rooms);

    void stop();
    // Hands over the log lines written since the last call.
    void drainLog(const std::function<void(std::string_view)>& sink);

  private:
    void log(std::string line);
    void chatLoop();
    void voiceLoop();
    class MembershipDesk;

    realtime::ServerSettings settings_;
    net::SteadyClock clock_;
    std::atomic<bool> stopping_{false};

    std::unique_ptr<realtime::EnetServerHost> chatHost_;
    std::unique_ptr<chat::ChatServer> chat_;
    uint16_t chatPort_ = 0;
    std::thread chatThread_;

    std::unique_ptr<MembershipDesk> desk_;
    std::unique_ptr<voice::VoiceRelay> voice_;
    uint16_t voicePort_ = 0;
    std::thread voiceThread_;

    std::mutex logMutex_;
    std::deque<std::string> logLines_;
};

}  // namespace hh
