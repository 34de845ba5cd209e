#pragma once

#include <string>

namespace hh {

class Component;
class GameObject;

// Text dumps of declared state for tests, tools and bug reports (JSON).
std::string dumpObjectText(const GameObject& object, int indent = 1);
std::string dumpComponentText(Component& component);

}  // namespace hh
