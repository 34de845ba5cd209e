#pragma once

namespace hh {

class ComponentTypes;

// Makes the creatures nameable in content.
void registerCreatureComponents(ComponentTypes& types);

}  // namespace hh
