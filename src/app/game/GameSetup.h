#pragma once

#include <string>

#include "GameOptions.h"

namespace hh {

class World;
struct DrawList;

// Registers every component class, loads the generated art and the content folder into the
// World, and returns the scene to start with (empty, with a message, when there is none).
std::string setUpGameWorld(World& world, const GameOptions& options, std::string* error);

// What the World shows this frame: the world seen by its main camera, then the interface.
DrawList composeFrame(World& world);

}  // namespace hh
