#pragma once

#include <string_view>

namespace hh::fuzz {

// A client that has joined a room with one other player's object gets `packet` from the
// server, then writes its streams.
void clientReceives(std::string_view packet, bool streamChannel);

}  // namespace hh::fuzz
