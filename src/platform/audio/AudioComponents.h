/*
 * Declares the call that registers the audio component with a type table.
 */
#pragma once

namespace hh {

class ComponentTypes;

void registerAudioComponents(ComponentTypes& types);

}  // namespace hh
