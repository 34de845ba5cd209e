/*
 * Declares the single call that registers the gate component types.
 */
#pragma once

namespace hh {

class ComponentTypes;

void registerGateComponents(ComponentTypes& types);

}  // namespace hh
