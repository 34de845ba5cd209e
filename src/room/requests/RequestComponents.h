#pragma once

namespace hh {

class ComponentTypes;

// The request panels, the action menu and the board of the exchanges.
void registerRequestComponents(ComponentTypes& types);

}  // namespace hh
