/*
 * Declares the registration entry point for the race's component types.
 */
#pragma once

namespace hh {

class ComponentTypes;

void registerRaceComponents(ComponentTypes& types);

}  // namespace hh
