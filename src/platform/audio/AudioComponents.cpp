/*
 * Adds the sound source component to the component type table passed in.
 */
#include "AudioComponents.h"

#include "AudioSource.h"
#include "platform/core/ComponentTypes.h"

namespace hh {

void registerAudioComponents(ComponentTypes& types) {
    types.add<AudioSource>();
}

}  // namespace hh
