/*
 * Adds the two clip-playing components to the component type table passed in.
 */
#include "AnimComponents.h"

#include "Animation.h"
#include "Animator.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerAnimComponents(ComponentTypes& types) {
    types.add<Animation>();
    types.add<Animator>();
}

}  // namespace hh
