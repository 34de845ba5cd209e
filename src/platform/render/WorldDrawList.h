#pragma once

#include "DrawList.h"

namespace hh {

class Camera;
class World;

// The World's sprites, lines, world texts and night seen through its main camera: sorted by
// sorting order, then farther (larger z) first, then scene order. Inactive objects and
// disabled renderers draw nothing; quads wholly off screen are left out.
void appendWorldDrawList(World& world, DrawList& out);
DrawList buildWorldDrawList(World& world, Vec2 screen);

}  // namespace hh
