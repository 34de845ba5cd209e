#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace hh {

class World;
class GameObject;
class NetworkView;

// The room-wide facts level objects share: server time, stamps kept as room properties, who is
// the room's host, and creating or removing networked objects. Offline (no room) the local
// game is its own host and objects are plain local ones.
namespace roomstate {

// The room's server time in milliseconds (wrapping); 0 offline.
int32_t serverNow(World& world);
// The stamp kept under `key`; empty when there is none or it is not a number.
std::optional<int32_t> stamp(World& world, const std::string& key);
// Milliseconds since the stamp under `key`, taken in wrapping int arithmetic.
std::optional<int32_t> elapsedSince(World& world, const std::string& key);
// Sets `key` to the current server time, only when connected and `character` is owned here.
void stampBy(const NetworkView* character, const std::string& key);
// Sets `key` to the current server time when in a room.
void stampNow(World& world, const std::string& key);

bool inRoom(World& world);
bool isMasterClient(World& world);  // true offline
void becomeMasterClient(World& world);

// Network-creates `templateName` (room-owned when asked); a local copy offline.
GameObject* create(World& world, const std::string& templateName, Vec3 position, float rotation,
                   bool roomOwned);
void destroy(GameObject& object);

}  // namespace roomstate
}  // namespace hh
