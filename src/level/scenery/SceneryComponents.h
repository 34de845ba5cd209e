/*
 * Declares the registration entry point for the level's scenery components.
 */
#pragma once

namespace hh {

class ComponentTypes;

void registerSceneryComponents(ComponentTypes& types);

}  // namespace hh
