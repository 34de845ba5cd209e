#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

struct Mix_Chunk;

namespace hh {

class Log;

// SDL_mixer on the default device: one mixer channel per voice, 32 channels.
class SdlMixerOutput final : public AudioOutput {
  public:
    // Null (with a log line) when no audio device opens.
    static std::unique_ptr<SdlMixerOutput> open(Log& log);
    ~SdlMixerOutput() override;

    bool load(const std::string& clip, const std::filesystem::path& file) override;
    uint64_t play(const std::string& clip, bool loop, float volume) override;
    void stop(uint64_t voice) override;
    void setVolume(uint64_t voice, float volume) override;

  private:
    SdlMixerOutput() = default;
    int channelOf(uint64_t voice) const;

    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<int, uint64_t> voiceOnChannel_;
    uint64_t nextVoice_ = 1;
};

}  // namespace hh
