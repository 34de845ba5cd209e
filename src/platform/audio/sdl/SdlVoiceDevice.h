#pragma once

#include <memory>

#include "platform/audio/VoiceAudioDevice.h"

namespace hh {

// The system's default microphone and speaker through SDL2's queued audio devices.
std::unique_ptr<VoiceAudioDevice> makeSdlVoiceDevice();

}  // namespace hh
