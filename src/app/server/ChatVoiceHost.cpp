/*
 * Runs a chat server and a voice relay, each on a thread of its own, beside a room service that
 * stays on the owner's thread. Two queues link the threads: membership questions wait until the
 * owner calls answerMembership, and log lines wait until it calls drainLog. The owner must
 * therefore keep calling both while the services run. Stopping raises one shared flag and joins
 * both threads.
 */
#include "ChatVoiceHost.h"

#include "services/chat/ChatServer.h"
#include "services/realtime/EnetServerHost.h"
#include "services/realtime/RoomServer.h"
#include "services/voice/VoiceRelay.h"

namespace hh {

// Questions of the relay's thread, answered on the room service's thread.
class ChatVoiceHost::MembershipDesk final : public voice::RoomMembership {
  public:
    // Only queues the question and returns at once; the answer comes later through the callback.
    void ask(const std::string& userId, const std::string& roomName,
             std::function<void(bool)> answer) override {
        std::lock_guard lock(mutex_);
        questions_.push_back({userId, roomName, std::move(answer)});
    }
    void answerAll(const realtime::RoomServer& rooms) {
        std::vector<Question> now;
        {
            std::lock_guard lock(mutex_);
            // The swap empties the queue under the lock, and the answers then run without it. A
            // callback that asks again does not deadlock; its question waits for the next call.
            now.swap(questions_);
        }
        // The callback runs on the thread that called answerAll, not on the one that asked.
        for (auto& q : now) q.answer(rooms.userInRoom(q.userId, q.roomName));
    }

  private:
    struct Question {
        std::string userId, roomName;
        std::function<void(bool)> answer;
    };
    std::mutex mutex_;
    std::vector<Question> questions_;
};

ChatVoiceHost::ChatVoiceHost(realtime::ServerSettings settings) : settings_(std::move(settings)) {}

ChatVoiceHost::~ChatVoiceHost() {
    // The threads use this object's members, so they must end before those are destroyed;
    // destroying a joinable std::thread would also terminate the program.
    stop();
}

bool ChatVoiceHost::startVoice(std::string& error) {
    voice::VoiceRelaySettings relay;
    relay.bind = settings_.bind;
    relay.port = settings_.voicePort;
    relay.ticketSecret = settings_.ticketSecret;
    relay.allowGuests = settings_.allowGuests;
    relay.key = settings_.voiceKey;
    relay.tokenSeconds = settings_.voiceTokenSeconds;
    // Made before the relay, which is given a reference to it.
    desk_ = std::make_unique<MembershipDesk>();
    voice_ = std::make_unique<voice::VoiceRelay>(
        relay, *desk_, clock_,
        [this](std::string_view line) { log("voice: " + std::string(line)); });
    if (!voice_->start(error)) {
        voice_.reset();
        return false;
    }
    voicePort_ = voice_->port();
    // Started last, when the relay is running and its port is stored, because the loop uses the
    // relay at once.
    voiceThread_ = std::thread([this] { voiceLoop(); });
    return true;
}

void ChatVoiceHost::answerMembership(const realtime::RoomServer& rooms) {
    // Does nothing until startVoice has made the desk.
    if (desk_) desk_->answerAll(rooms);
}

void ChatVoiceHost::voiceLoop() {
    // Widened before multiplying so that the milliseconds cannot overflow a narrower type. An
    // interval of 0 turns the statistics off.
    uint64_t statsEveryMs = uint64_t{settings_.statsIntervalSeconds} * 1000;
    uint64_t statsDueMs = clock_.nowMs() + statsEveryMs;
    while (!stopping_) {
        voice_->servicePass(5);
        if (statsEveryMs == 0 || clock_.nowMs() < statsDueMs) continue;
        // Counted from the previous due time, not from now, so delays do not add up: with 60 s and
        // a start at 1000 ms, reports fall due at 61000 and 121000.
        statsDueMs += statsEveryMs;
        // Read on the thread that services the relay, between two passes.
        const auto& s = voice_->stats();
        log("voice: " + std::to_string(voice_->memberCount()) + " members; audio " +
            std::to_string(s.audioIn) + " in, " + std::to_string(s.audioOut) + " out; tokens " +
            std::to_string(s.tokensIssued) + " issued, " + std::to_string(s.tokensRefused) +
            " refused; dropped: malformed " + std::to_string(s.droppedMalformed) + ", oversized " +
            std::to_string(s.droppedOversized) + ", flood " + std::to_string(s.droppedFlood) +
            ", not a member " + std::to_string(s.droppedNotMember));
    }
}

bool ChatVoiceHost::startChat(std::string& error) {
    // Chat runs on the same kind of host as the rooms, so it takes a copy of the settings with
    // only the port and the peer timeout replaced.
    realtime::ServerSettings hostSettings = settings_;
    hostSettings.port = settings_.chatPort;
    hostSettings.peerTimeoutMs = settings_.chatPeerTimeoutMs;
    auto host = std::make_unique<realtime::EnetServerHost>(
        hostSettings, [this](std::string_view line) { log("chat: " + std::string(line)); });
    // The host is still a local here, so a failed start leaves no chat members set.
    if (!host->start(error)) {
        error = "chat service: " + error;
        return false;
    }
    chat::ChatSettings chat;
    chat.ticketSecret = settings_.ticketSecret;
    chat.allowGuests = settings_.allowGuests;
    chat.historyLines = settings_.chatHistoryLines;
    chat.maxLineBytes = settings_.chatMaxLineBytes;
    chat.linesPerSecond = settings_.chatLinesPerSecond;
    chat.lineBurst = settings_.chatLineBurst;
    chat.maxNameBytes = settings_.maxNameBytes;
    chat_ = std::make_unique<chat::ChatServer>(
        chat, *host, clock_, [this](std::string_view line) { log("chat: " + std::string(line)); });
    chatPort_ = host->boundPort();
    // Moving the pointer does not move the host itself, so the reference given to the chat server
    // above stays valid.
    chatHost_ = std::move(host);
    chatThread_ = std::thread([this] { chatLoop(); });
    return true;
}

void ChatVoiceHost::chatLoop() {
    uint64_t statsEveryMs = uint64_t{settings_.statsIntervalSeconds} * 1000;
    uint64_t statsDueMs = clock_.nowMs() + statsEveryMs;
    while (!stopping_) {
        chatHost_->servicePass(*chat_, 20, clock_.nowMs());
        if (statsEveryMs == 0 || clock_.nowMs() < statsDueMs) continue;
        statsDueMs += statsEveryMs;
        const auto& s = chat_->stats();
        log("chat: " + std::to_string(chat_->sessionCount()) + " connections, " +
            std::to_string(chat_->channelCount()) + " channels; lines " +
            std::to_string(s.linesPublished) + " in, " + std::to_string(s.linesDelivered) +
            " out; dropped: malformed " + std::to_string(s.droppedMalformed) + ", oversized " +
            std::to_string(s.droppedOversized) + ", flood " + std::to_string(s.droppedFlood) +
            ", not allowed " + std::to_string(s.droppedNotAllowed));
    }
}

void ChatVoiceHost::stop() {
    // Raised before either join so that both loops wind down together; each finishes its current
    // pass first.
    stopping_ = true;
    // The joinable checks cover a service that was not started and a second call to stop.
    if (chatThread_.joinable()) chatThread_.join();
    if (voiceThread_.joinable()) voiceThread_.join();
}

void ChatVoiceHost::log(std::string line) {
    std::lock_guard lock(logMutex_);
    // At most 1000 lines wait. Further ones are dropped until the owner drains the queue, which
    // bounds the memory used.
    if (logLines_.size() < 1000) logLines_.push_back(std::move(line));
}

void ChatVoiceHost::drainLog(const std::function<void(std::string_view)>& sink) {
    std::deque<std::string> lines;
    {
        std::lock_guard lock(logMutex_);
        // Taken out in one swap so that a slow sink does not hold up the service threads, and a
        // sink that logs here does not deadlock.
        lines.swap(logLines_);
    }
    for (const auto& l : lines) sink(l);
}

}  // namespace hh
