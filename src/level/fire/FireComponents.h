#pragma once

namespace hh {

class ComponentTypes;

// Makes the fire, rain, ice and laser objects nameable in content.
void registerFireComponents(ComponentTypes& types);

}  // namespace hh
