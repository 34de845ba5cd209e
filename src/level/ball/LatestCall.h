#pragma once

#include <string>

#include "platform/net/world/NetworkView.h"

namespace hh {

// Sends a buffered call to everyone that replaces the object's earlier call of that name in the
// room's buffer: a late joiner replays only the latest one of each name, in sending order.
template <class... A, class... Args>
void sendLatest(NetworkView& view, const RemoteCall<A...>& call, const Args&... args) {
    view.sendRpc(std::string(call.name), net::RpcTarget::AllBuffered,
                 remoteCallArguments(call, args...), true);
}

}  // namespace hh
