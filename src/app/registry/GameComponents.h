#pragma once

namespace hh {

class ComponentTypes;

// Every component class that the game's content files may name: the platform's and each
// subsystem's. The game, the content linter and the tools share this one list.
void registerGameComponents(ComponentTypes& types);

}  // namespace hh
