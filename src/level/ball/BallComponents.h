/*
 * Declares the one call that registers the ball components' types.
 */
#pragma once

namespace hh {

class ComponentTypes;

void registerBallComponents(ComponentTypes& types);

}  // namespace hh
