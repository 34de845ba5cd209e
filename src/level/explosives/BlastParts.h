#pragma once

#include <string>

namespace hh {

class Component;
class GameObject;

// What a bomb and a mine share when they go off.
namespace blastparts {

// Shows child `index` (the blast), plays its animator state `state` from the start and the
// sound `clip` once on the exploding object's audio source; hides the object's own sprite when
// `hideSprite`.
void showBlast(Component& explosive, int index, const char* state, const std::string& clip,
               bool hideSprite = true);
// The child `index` of `object`, or null.
GameObject* childObject(GameObject& object, int index);

}  // namespace blastparts
}  // namespace hh
