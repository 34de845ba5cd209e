#pragma once

#include <string>

#include "platform/core/Math.h"

namespace hh {

class GameObject;
class World;

// Applies what a level sets when it loads: the board's physics step and time scale, and the
// game's collision matrix.
void enterLevel(World& world);

// Brings the local player's pair of characters into the loaded level: the character template
// of the chosen look (the board's `character` list), network-created at the level's start
// point (moved by `offset`). Null, with a log line, when the level or the template is missing.
GameObject* spawnLocalPair(World& world, int lookIndex = 0, Vec2 offset = {});

}  // namespace hh
