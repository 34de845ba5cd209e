#pragma once

#include <cstddef>

#include "character/net/records/CharacterRecords.h"
#include "platform/net/protocol/StreamCodec.h"

namespace hh {

class PlayerController;

// The character's state record (records::kCharacterState), bound to the character's fields.
namespace CharacterStateStream {

inline constexpr size_t kValueCount = records::kCharacterState.size();
inline constexpr size_t kSlotCount = records::slotCount(records::kCharacterState);

void write(PlayerController& character, net::StreamWriter& out);
// A string slot that holds no string reads as null (kept as an empty text; the personal
// object's id also remembers that it was null). Non-finite floats and unknown status values
// are ignored: the field keeps its previous value.
void read(PlayerController& character, net::StreamReader& in);

}  // namespace CharacterStateStream
}  // namespace hh
