/*
 * Declares the registration entry point for the level's prop components.
 */
#pragma once

namespace hh {

class ComponentTypes;

void registerPropComponents(ComponentTypes& types);

}  // namespace hh
