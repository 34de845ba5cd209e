#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/net/protocol/Value.h"

namespace hh::customlevel {

// A room that plays a level made in the editor carries it in its room properties from the moment
// it is created: the level's name, published to the lobby, and the host's two layer files,
// compressed and cut into chunks below the service's size of one property value. The service
// keeps them for the room's whole life, so whoever joins, however late and after the host has
// gone, receives them in the room's snapshot; the server lets no member change them afterwards.

// The scene such a room plays (its "地图").
inline constexpr const char* kScene = "自定义关卡";
inline constexpr const char* kNameKey = "关卡名";
inline constexpr const char* kChunkKeyPrefix = "关卡数据";
inline constexpr int kMaxChunks = 7;
inline constexpr size_t kChunkBytes = 15 * 1024;
inline constexpr size_t kMaxPackedBytes = kMaxChunks * kChunkBytes;
// What one layer file may unpack to: a level of tens of thousands of items, far below a full
// grid, which would be no level to play in a room.
inline constexpr size_t kMaxFileBytes = 2 * 1024 * 1024;
inline constexpr size_t kMaxNameBytes = 48;

// The bytes of MapInfoDataOne.txt and MapInfoDataTwo.txt as the editor writes them.
using LayerFiles = std::array<std::string, 2>;

enum class Refusal {
    None,
    Missing,   // the room carries no level
    TooLarge,  // over the size a room carries, packed or unpacked
    Damaged,   // not what the editor writes: the editor's own damage rules, or a broken packing
    NoStart,   // nowhere to begin: the level has no start point
    BadName,
};

// What the player is told, in the game's language.
std::string_view noticeFor(Refusal refusal);

// "关卡数据1" ... "关卡数据7".
std::string chunkKey(int index);

// Adds the level's name and its chunks to `properties`; TooLarge when the packed files exceed
// kMaxPackedBytes, BadName for a name that is empty, too long or not plain text.
Refusal packLevel(std::string_view name, const LayerFiles& files, net::PropertyMap& properties);

// The two files the room's properties carry, unpacked within kMaxFileBytes each.
Refusal unpackLevel(const net::PropertyMap& properties, LayerFiles& files);

// A level's name as it may travel: valid UTF-8 of at most kMaxNameBytes, no control characters.
bool isPlainName(std::string_view name);

// The same files, packed, always give the same fingerprint: it tells one level from another.
std::string fingerprint(const net::PropertyMap& properties);

}  // namespace hh::customlevel
