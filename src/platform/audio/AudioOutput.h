#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace hh {

// Where sound goes. Headless runs have none; the window build plays through SDL_mixer.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual bool load(const std::string& clip, const std::filesystem::path& file) = 0;
    // A voice id, or 0 when it cannot play.
    virtual uint64_t play(const std::string& clip, bool loop, float volume) = 0;
    virtual void stop(uint64_t voice) = 0;
    virtual void setVolume(uint64_t voice, float volume) = 0;
};

}  // namespace hh
