#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hh::net::chat {

// Messages between the chat client and the chat service: one reliable ENet packet each, an
// op byte followed by the fields in the order listed.
inline constexpr uint64_t kProtocolVersion = 1;
inline constexpr uint8_t kChannel = 0;

enum class Op : uint8_t {
    // Client to service.
    Hello = 1,        // protocol, ticket, guest name
    Subscribe = 2,    // channel, history lines wanted
    Unsubscribe = 3,  // channel
    Publish = 4,      // channel, text
    // Service to client.
    Welcome = 20,       // the sender name the service stamps on this connection's lines
    Refused = 21,       // code, text; the connection is closed after it
    Subscribed = 22,    // channel, count, then per line: sender, text (oldest first)
    Message = 23,       // channel, sender, text
    Unsubscribed = 24,  // channel
    Notice = 25,        // code, text: a request that was not carried out
};

namespace notice {
inline constexpr int32_t Slowed = 1;         // too many lines: this one was dropped
inline constexpr int32_t TooLong = 2;        // the line is larger than the service accepts
inline constexpr int32_t NotSubscribed = 3;  // publishing to a channel not subscribed
inline constexpr int32_t TooManyChannels = 4;
inline constexpr int32_t BadText = 5;  // not UTF-8, or an empty line or channel name
}  // namespace notice

namespace refusal {
inline constexpr int32_t ProtocolMismatch = 1;
inline constexpr int32_t InvalidTicket = 2;
inline constexpr int32_t Malformed = 3;
}  // namespace refusal

struct Line {
    std::string sender;
    std::string text;
};

}  // namespace hh::net::chat
