/*
 * Speaks the relay's protocol over a plain UDP socket, so that a test can send exactly the
 * datagrams it wants. A member first joins, which fetches a token and trades it for a member id,
 * and then sends and receives by itself. It has no thread: the relay answers only while somebody
 * runs its servicePass.
 */
#pragma once

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "platform/net/protocol/Wire.h"
#include "platform/voice/VoiceProtocol.h"
#include "services/voice/VoiceRelay.h"

namespace hh::test {

// A voice room member made of bare datagrams, for driving the relay directly: the relay is
// pumped by the caller while joining.
struct RawMember {
    // Non-blocking, so a read with nothing waiting returns at once and the one thread can go on to
    // pump the relay.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in relay{};
    uint32_t id = 0;
    explicit RawMember(uint16_t port) {
        relay.sin_family = AF_INET;
        relay.sin_port = htons(port);
        relay.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Asks for 8 MiB of receive buffer, so that a burst is not lost here and mistaken for the
        // relay's dropping; the system may grant less.
        int big = 8 << 20;
        setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
    }
    ~RawMember() { close(fd); }
    void send(const std::string& d) {
        sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&relay), sizeof relay);
    }
    std::string receive() {
        char buffer[2048];
        ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        // An empty string stands for nothing waiting, an error or an empty datagram alike, and the
        // loops that read until empty stop there.
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    size_t drain() {
        size_t n = 0;
        while (!receive().empty()) ++n;
        return n;
    }
    // Token request, token, join, joined: the member id.
    bool join(voice::VoiceRelay& r, const std::string& user) {
        net::WireWriter w(static_cast<uint8_t>(net::voice::Op::TokenRequest));
        w.u32(1).str("").str(user).str("r").str("房间名: r").str(user);
        std::string request = w.take();
        // Filled up with zero bytes to the smallest size for a token request.
        request.resize(net::voice::kMinTokenRequestBytes, '\0');
        send(request);
        std::string token;
        for (int i = 0; i < 100 && token.empty(); ++i) {
            r.servicePass(1);
            std::string reply = receive();
            net::WireReader rd(reply);
            // The 1 sent with the request must come back, which ties the token to this request.
            if (rd.u8() == static_cast<uint8_t>(net::voice::Op::Token) && rd.u32() == 1)
                token = rd.str();
        }
        send(net::WireWriter(static_cast<uint8_t>(net::voice::Op::Join)).str(token).take());
        // The id doubles as the sign of success: it stays 0 until the relay answers, and a hundred
        // passes without an answer make join return false.
        for (int i = 0; i < 100 && id == 0; ++i) {
            r.servicePass(1);
            std::string reply = receive();
            net::WireReader rd(reply);
            if (rd.u8() == static_cast<uint8_t>(net::voice::Op::Joined)) id = rd.u32();
        }
        return id != 0;
    }
};

}  // namespace hh::test
