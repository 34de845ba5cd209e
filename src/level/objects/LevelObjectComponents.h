#pragma once

namespace hh {

class ComponentTypes;

// Makes the level objects nameable in content.
void registerLevelObjectComponents(ComponentTypes& types);

}  // namespace hh
