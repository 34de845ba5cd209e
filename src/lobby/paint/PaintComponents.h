#pragma once

namespace hh {

class ComponentTypes;

// The painting workshop's components (also the saved-looks list of the login scene).
void registerPaintComponents(ComponentTypes& types);

}  // namespace hh
