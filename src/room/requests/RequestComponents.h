#pragma once

namespace hh {

class ComponentTypes;

// The request panels, the merge button and the board of the exchanges.
void registerRequestComponents(ComponentTypes& types);

}  // namespace hh
