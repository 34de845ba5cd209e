#pragma once

#include <cstddef>
#include <cstdint>

namespace hh::net::voice {

// Datagrams between voice clients and the voice relay (UDP). Each starts with an op byte; the
// fields follow in the order listed (u32 little-endian, strings length-prefixed).
enum class Op : uint8_t {
    // Client to relay.
    TokenRequest = 1,  // request id, session ticket, guest id, room, voice room, identity; padded
    Join = 4,          // entry token
    Leave = 8,         // member id
    Keepalive = 9,     // member id
    // Relay to client.
    Token = 2,    // request id, entry token
    Refused = 3,  // request id (0 for a join), code, text
    Joined = 5,   // member id, count, then per member: id, identity
    Members = 7,  // event (1 entered, 2 left), count, then per member: id, identity
    // Both ways: member id (the sender's own going out, the talker's coming in), sequence
    // number, then the Opus frame.
    Audio = 6,
};

namespace refusal {
inline constexpr int32_t Malformed = 1;
inline constexpr int32_t NotInRoom = 2;  // the session is not in the room the voice room is of
inline constexpr int32_t BadTicket = 3;
inline constexpr int32_t BadToken = 4;  // forged, expired, or for another identity or room
inline constexpr int32_t Full = 5;
inline constexpr int32_t Evicted = 6;  // the player left the room
}  // namespace refusal

inline constexpr size_t kMaxDatagram = 1200;
// A token request is at least this long, so that no answer is larger than its request and the
// relay cannot be used to amplify traffic towards a forged address.
inline constexpr size_t kMinTokenRequestBytes = 400;
inline constexpr int kSampleRate = 48000;
inline constexpr int kFrameSamples = 960;  // 20 ms
inline constexpr int kFrameMs = 20;

enum class MemberEvent : uint8_t { Entered = 1, Left = 2 };

}  // namespace hh::net::voice
