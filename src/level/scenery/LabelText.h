#pragma once

#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace hh {

class GameObject;

// Labels and panels of the level props: an object shows its text through an interface text or a
// world text mesh, on itself or its first child that has one.
namespace labeltext {

// Writes the text; false when the object carries no text at all.
bool set(GameObject* label, std::string_view text);
bool setColor(GameObject* label, Color color);
std::string get(const GameObject* label);
// Shows or hides an object, only when that changes something.
void show(GameObject* object, bool shown);

// Text that came from another player, made fit for a label: at most `maxUnits` UTF-16 units,
// valid UTF-8, no colour tags, and no '<' left that could open a new one.
inline constexpr size_t kPeerTextUnits = 32;
std::string fromPeer(std::string_view text, size_t maxUnits = kPeerTextUnits);

}  // namespace labeltext
}  // namespace hh
