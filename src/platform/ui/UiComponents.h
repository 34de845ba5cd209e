#pragma once

namespace hh {

class ComponentTypes;

// Makes the interface classes nameable in content files.
void registerUiComponents(ComponentTypes& types);

}  // namespace hh
