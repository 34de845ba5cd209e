/*
 * Finds the message name for an op by comparing it with each type in both message lists, falling
 * back to "unknown".
 */
#include "Protocol.h"

#include <type_traits>

#include "Messages.h"

namespace hh::net {

std::string_view opName(Op op) {
    std::string_view name = "unknown";
    auto match = [&](auto* message) {
        using M = std::remove_pointer_t<decltype(message)>;
        if (M::kOp == op) name = M::kName;
    };
    msg::ToServer::forEach(match);
    msg::ToClient::forEach(match);
    return name;
}

}  // namespace hh::net
