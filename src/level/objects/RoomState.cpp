/*
 * Gives level objects one way to reach the room, whether or not there is one. Every room access
 * passes through roomClient, whose null result each function turns into its offline answer: zero,
 * an empty value, no action or a local object.
 */
#include "RoomState.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"

namespace hh::roomstate {
namespace {

// Null unless the service exists, is configured and has joined a room; the checks run in that
// order because each depends on the one before.
net::RealtimeClient* roomClient(World& world) {
    auto* s = world.findService<RealtimeService>();
    if (!s || !s->configured() || !s->client().inRoom()) return nullptr;
    return &s->client();
}

}  // namespace

int32_t serverNow(World& world) {
    net::RealtimeClient* c = roomClient(world);
    return c ? static_cast<int32_t>(c->serverTimeMs()) : 0;
}

std::optional<int32_t> stamp(World& world, const std::string& key) {
    net::RealtimeClient* c = roomClient(world);
    if (!c) return std::nullopt;
    auto it = c->roomProperties().find(key);
    if (it == c->roomProperties().end() || !it->second.isNumber()) return std::nullopt;
    return it->second.asInt();
}

// Unsigned subtraction survives the wrap: a stamp of 2147483000 and a current time of -2147483296
// give 1000 ms. Beyond 2^31 ms, about 24.8 days, the result turns negative, so callers must cope
// with that.
std::optional<int32_t> elapsedSince(World& world, const std::string& key) {
    std::optional<int32_t> at = stamp(world, key);
    if (!at) return std::nullopt;
    // Both stamps wrap together: the difference is taken modulo 2^32.
    return static_cast<int32_t>(static_cast<uint32_t>(serverNow(world)) -
                                static_cast<uint32_t>(*at));
}

void stampBy(const NetworkView* character, const std::string& key) {
    if (!character) return;
    net::RealtimeClient* c = roomClient(character->world());
    // The ownership test leaves a single client writing the stamp, although every copy of the
    // character may call this.
    if (!c || !c->isConnected() || !character->isMine()) return;
    c->setRoomProperties({{key, net::Value(static_cast<int32_t>(c->serverTimeMs()))}});
}

void stampNow(World& world, const std::string& key) {
    if (net::RealtimeClient* c = roomClient(world))
        c->setRoomProperties({{key, net::Value(static_cast<int32_t>(c->serverTimeMs()))}});
}

bool inRoom(World& world) {
    return roomClient(world) != nullptr;
}

bool isMasterClient(World& world) {
    net::RealtimeClient* c = roomClient(world);
    return !c || c->isMasterClient();
}

void becomeMasterClient(World& world) {
    if (net::RealtimeClient* c = roomClient(world)) c->setMasterClientToSelf();
}

// roomOwned matters only inside a room; the local copy ignores it.
GameObject* create(World& world, const std::string& templateName, Vec3 position, float rotation,
                   bool roomOwned) {
    if (roomClient(world))
        return world.service<RealtimeService>().instantiate(
            templateName, {position.x, position.y, position.z}, rotation, {}, roomOwned);
    return world.templates().instantiate(templateName, position, rotation);
}

// Falls back to plain local removal when there is no room or the service's destroy returns false.
void destroy(GameObject& object) {
    if (auto* s = object.world().findService<RealtimeService>();
        s && s->configured() && s->client().inRoom() && s->destroy(object))
        return;
    object.destroy();
}

}  // namespace hh::roomstate
