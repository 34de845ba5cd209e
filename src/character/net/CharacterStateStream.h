#pragma once

#include <cstddef>

#include "platform/net/protocol/StreamCodec.h"

namespace hh {

class PlayerController;

// The character's state record: 27 values in a fixed order, written by the owned copy at every
// send tick and read in the same order by every remote copy.
namespace CharacterStateStream {

inline constexpr size_t kValueCount = 27;
// Slots on the wire: the aim point takes 3 and the caught object's anchor 2.
inline constexpr size_t kSlotCount = kValueCount + 3;

void write(PlayerController& character, net::StreamWriter& out);
// A string slot that holds no string reads as null (kept as an empty text; the personal
// object's id also remembers that it was null).
void read(PlayerController& character, net::StreamReader& in);

}  // namespace CharacterStateStream
}  // namespace hh
