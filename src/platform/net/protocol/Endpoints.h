#pragma once

#include <cstdint>

namespace hh::net {

// The room service's port when nothing else is configured: the server's `port` setting, the
// game's `roomPort` setting and the bots' `--server` start from it. Everything else reads those
// settings.
inline constexpr uint16_t kDefaultRoomPort = 5055;
// The chat service and the voice relay beside it, when their settings name no other port.
inline constexpr uint16_t kDefaultChatPort = 5056;
inline constexpr uint16_t kDefaultVoicePort = 5057;
// The second room server ("服务器2"), the accounts service and the update files.
inline constexpr uint16_t kDefaultSecondRoomPort = 15055;
inline constexpr uint16_t kDefaultAccountsPort = 5080;
inline constexpr uint16_t kDefaultUpdateFilesPort = 5081;
inline constexpr uint16_t kDefaultAdminPort = 5082;  // loopback unless a token is set

// A game's embedded room service admits guests, so it listens on loopback only and its players
// reach it there; this is not a setting on purpose.
inline constexpr const char* kLoopbackAddress = "127.0.0.1";

}  // namespace hh::net
