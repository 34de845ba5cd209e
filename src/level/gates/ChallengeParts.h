#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace hh {

class Component;
class GameObject;
class NetworkView;
class TextMesh;
class fourplayerstostart;

// What the challenges behind a player-count gate share.
namespace challengeparts {

// The challenge's network identity, through which its calls travel; logged when missing.
NetworkView* identity(Component& challenge);
// Shows `number` in `text` and makes the text visible.
void showNumber(const Ref<TextMesh>& text, int number);
void setShown(const Ref<GameObject>& object, bool shown);
bool shown(const Ref<GameObject>& object);
// The player-count gate among the parents of `challenge`, or null; logged once when missing,
// because a won challenge could then never close.
fourplayerstostart* gateAbove(Component& challenge);
// Network-creates the room-owned `templateName` at `at`'s position, no rotation, under
// `challenge`'s object; null when it could not be created.
GameObject* launch(Component& challenge, const std::string& templateName,
                   const Ref<GameObject>& at);

}  // namespace challengeparts
}  // namespace hh
