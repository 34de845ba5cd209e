#pragma once

namespace hh {

class ComponentTypes;

// Makes the render state classes nameable in content files.
void registerRenderComponents(ComponentTypes& types);

}  // namespace hh
