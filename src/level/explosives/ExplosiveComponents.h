/*
 * Declares the single call that registers the explosive components.
 */
#pragma once

namespace hh {

class ComponentTypes;

void registerExplosiveComponents(ComponentTypes& types);

}  // namespace hh
