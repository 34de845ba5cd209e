#pragma once

#include <string>
#include <vector>

namespace hh {

class World;
class GameObject;

// What the fields of the game's components name: sprites, sounds, clips and templates by their
// names, and animation players that code plays known clips on. Each name a content file gives
// that does not exist is one problem line.
std::vector<std::string> checkNamedAssets(World& world, GameObject& object);

}  // namespace hh
