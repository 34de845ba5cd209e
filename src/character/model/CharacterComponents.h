#pragma once

namespace hh {

class ComponentTypes;

// Makes the character's classes nameable in content files.
void registerCharacterComponents(ComponentTypes& types);

}  // namespace hh
