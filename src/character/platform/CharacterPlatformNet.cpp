// The character's networked object: owner, remote calls, player properties, streaming.
#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/net/world/NetworkView.h"
#include "platform/net/world/RealtimeService.h"

namespace hh {
namespace {

// Null for an object that is not networked; the functions below each choose their own answer for
// that case.
NetworkView* viewOf(const PlayerController& c) {
    return c.gameObject().getComponent<NetworkView>();
}

// A service that exists but is not configured counts as no client, so its client is never touched
// before it is ready.
net::RealtimeClient* clientOf(const PlayerController& c) {
    auto* service = c.world().findService<RealtimeService>();
    return service && service->configured() ? &service->client() : nullptr;
}

// Without a configured client the World plays offline: every copy is its own, and the
// character runs as a connected owned copy (the editor's test play, unit tests).
const net::PlayerInfo* ownerInfo(const PlayerController& c) {
    // Needs both the client, which knows the players, and the view, which knows the owner's
    // number. Callers must also expect null from the player lookup.
    net::RealtimeClient* client = clientOf(c);
    NetworkView* view = viewOf(c);
    if (!client || !view) return nullptr;
    return client->player(view->owner());
}

// A key stored with a null value is treated like a missing key, so callers never receive a null
// Value.
std::optional<net::Value> lookUp(const net::PropertyMap& props, const std::string& key) {
    auto it = props.find(key);
    if (it == props.end() || it->second.isNull()) return std::nullopt;
    return it->second;
}

}  // namespace

// False only when a configured client exists and is not connected.
bool CharacterPlatform::connected() const {
    net::RealtimeClient* client = clientOf(character_);
    return !client || client->isConnected();
}

// An object without a view belongs to this device only in offline play. With a configured client
// it counts as not owned, as nothing says who owns it.
bool CharacterPlatform::isMine() const {
    NetworkView* view = viewOf(character_);
    if (!view) return clientOf(character_) == nullptr;
    return view->isMine();
}

// 0 stands for an object without a view.
int CharacterPlatform::ownerActorNumber() const {
    NetworkView* view = viewOf(character_);
    return view ? view->owner() : 0;
}

std::string CharacterPlatform::ownerUserId() const {
    const net::PlayerInfo* info = ownerInfo(character_);
    return info ? info->userId : std::string();
}

// Empty both when the owner cannot be found and when the owner has an empty nickname; callers
// cannot tell these apart.
std::string CharacterPlatform::ownerNickName() const {
    const net::PlayerInfo* info = ownerInfo(character_);
    return info ? info->nickname : std::string();
}

std::string CharacterPlatform::localNickName() const {
    net::RealtimeClient* client = clientOf(character_);
    return client ? client->nickname() : std::string();
}

std::optional<net::Value> CharacterPlatform::ownerProperty(const std::string& key) const {
    const net::PlayerInfo* info = ownerInfo(character_);
    return info ? lookUp(info->properties, key) : std::nullopt;
}

// Needs no view, as it asks the client about the local player, whoever owns this character.
std::optional<net::Value> CharacterPlatform::localProperty(const std::string& key) const {
    net::RealtimeClient* client = clientOf(character_);
    return client ? lookUp(client->localPlayerProperties(), key) : std::nullopt;
}

// Without a view the call is dropped silently. The replaceCached flag is true only for callLatest,
// where the new call takes the place of the buffered one.
void CharacterPlatform::rpc(const std::string& name, net::RpcTarget target, net::Value::Array args,
                            bool replaceCached) {
    if (NetworkView* view = viewOf(character_))
        view->sendRpc(name, target, std::move(args), replaceCached);
}

// 0 means that there is no client, not a measured time.
int CharacterPlatform::roundTripMs() const {
    net::RealtimeClient* client = clientOf(character_);
    return client ? client->roundTripMs() : 0;
}

// Changes only the view's send mode.
void CharacterPlatform::setSynchronisation(bool on) {
    if (NetworkView* view = viewOf(character_))
        view->setSendMode(on ? net::SendMode::UnreliableOnChange : net::SendMode::Off);
}

}  // namespace hh
