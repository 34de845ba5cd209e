#pragma once

namespace hh {

class ComponentTypes;

// Makes the level objects that act on characters nameable in content.
void registerContactComponents(ComponentTypes& types);

}  // namespace hh
