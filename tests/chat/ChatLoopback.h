/*
 * Runs the chat service and its clients over real UDP on the loopback address, moving only when
 * the test pumps them. The constructor starts the host and puts the server on top; connect() adds
 * a client, but its connection makes progress only through pass(), which runUntil() and settle()
 * repeat. A test should look at `started` before relying on the rest.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/chat/ChatClient.h"
#include "platform/net/client/EnetClientTransport.h"
#include "platform/net/protocol/Clock.h"
#include "services/chat/ChatServer.h"
#include "services/realtime/EnetServerHost.h"

namespace hh::test {

// Tickets have to be issued with this secret for a service with the default settings to accept
// them.
inline constexpr const char* kChatSecret = "chat-test-secret";

// The chat service on a loopback UDP port, and clients of it, all pumped by the test.
struct ChatLoopback {
    explicit ChatLoopback(chat::ChatSettings settings = defaults()) {
        realtime::ServerSettings hostSettings;
        hostSettings.bind = "127.0.0.1";
        // Port 0 lets the system pick a free one, which is why clients ask for boundPort().
        hostSettings.port = 0;
        host = std::make_unique<realtime::EnetServerHost>(hostSettings, nullptr);
        std::string error;
        started = host->start(error);
        server = std::make_unique<chat::ChatServer>(settings, *host, clock);
    }
    static chat::ChatSettings defaults() {
        chat::ChatSettings s;
        s.ticketSecret = kChatSecret;
        return s;
    }

    struct Client : net::chat::ChatListener {
        std::unique_ptr<net::chat::ChatClient> chat;
        std::vector<std::string> disconnects, notices;
        int subscribed = 0, arrived = 0;
        void onChatDisconnected(const std::string& why) override { disconnects.push_back(why); }
        void onSubscribed(const std::string&) override { ++subscribed; }
        void onGetMessages(const std::string&, size_t n) override {
            arrived += static_cast<int>(n);
        }
        void onNotice(int32_t, const std::string& text) override { notices.push_back(text); }
        // Lets a test write other->publish() for the connection and other.subscribed for the
        // counters.
        net::chat::ChatClient* operator->() { return chat.get(); }
    };

    Client& connect(const std::string& ticket, const std::string& guest = {}) {
        auto c = std::make_unique<Client>();
        c->chat =
            std::make_unique<net::chat::ChatClient>(std::make_unique<net::EnetClientTransport>());
        c->chat->setListener(c.get());
        c->chat->connect("127.0.0.1", host->boundPort(), ticket, guest);
        // Each client is its own heap object, so the returned reference and the listener pointer
        // hold when the vector grows.
        clients.push_back(std::move(c));
        return *clients.back();
    }

    void pass() {
        host->servicePass(*server, 1, clock.nowMs());
        for (auto& c : clients) c->chat->service();
    }
    bool runUntil(const std::function<bool()>& done, int passes = 400) {
        for (int i = 0; i < passes; ++i) {
            if (done()) return true;
            pass();
        }
        // Looks once more, as the last pass may have brought the result.
        return done();
    }
    void settle(int passes = 20) {
        for (int i = 0; i < passes; ++i) pass();
    }

    net::ManualClock clock;  // rate limits see only the time the test lets pass
    // The server is built on the host and the clock, so it is declared after both and destroyed
    // before them.
    std::unique_ptr<realtime::EnetServerHost> host;
    std::unique_ptr<chat::ChatServer> server;
    std::vector<std::unique_ptr<Client>> clients;
    bool started = false;
};

}  // namespace hh::test
