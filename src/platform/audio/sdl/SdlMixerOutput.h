#pragma once

#include <memory>

#include "platform/audio/AudioOutput.h"

namespace hh {

class Log;

// SDL_mixer on the default device: one mixer channel per voice, 32 channels. Null (with a log
// line) when no audio device opens.
std::unique_ptr<AudioOutput> openSdlMixerOutput(Log& log);

}  // namespace hh
