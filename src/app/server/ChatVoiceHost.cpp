#include "ChatVoiceHost.h"

#include "services/chat/ChatServer.h"
#include "services/realtime/EnetServerHost.h"

namespace hh {

ChatVoiceHost::ChatVoiceHost(realtime::ServerSettings settings) : settings_(std::move(settings)) {}

ChatVoiceHost::~ChatVoiceHost() {
    stop();
}

bool ChatVoiceHost::startChat(std::string& error) {
    realtime::ServerSettings hostSettings = settings_;
    hostSettings.port = settings_.chatPort;
    auto host = std::make_unique<realtime::EnetServerHost>(
        hostSettings, [this](std::string_view line) { log("chat: " + std::string(line)); });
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
    stopping_ = true;
    if (chatThread_.joinable()) chatThread_.join();
}

void ChatVoiceHost::log(std::string line) {
    std::lock_guard lock(logMutex_);
    if (logLines_.size() < 1000) logLines_.push_back(std::move(line));
}

void ChatVoiceHost::drainLog(const std::function<void(std::string_view)>& sink) {
    std::deque<std::string> lines;
    {
        std::lock_guard lock(logMutex_);
        lines.swap(logLines_);
    }
    for (const auto& l : lines) sink(l);
}

}  // namespace hh
