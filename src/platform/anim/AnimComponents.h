#pragma once

namespace hh {

class ComponentTypes;

// Makes Animation and Animator nameable in content files.
void registerAnimComponents(ComponentTypes& types);

}  // namespace hh
