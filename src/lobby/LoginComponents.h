#pragma once

namespace hh {

class ComponentTypes;

// The login scene's component classes (profile and connection, version check and sign-in,
// links, design events, buttons).
void registerLoginComponents(ComponentTypes& types);

}  // namespace hh
