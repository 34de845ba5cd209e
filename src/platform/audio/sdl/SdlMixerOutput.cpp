/*
 * Plays clips through SDL_mixer and hands out voice numbers instead of channel numbers, because
 * the mixer gives a channel to another sound once it falls silent. Clips are loaded under a name,
 * play starts one on a free channel and notes which voice took it, and stop and setVolume find the
 * channel again from the voice. The factory opens the audio subsystem and the device before the
 * object exists; the destructor closes both.
 */
#include "SdlMixerOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/core/Log.h"

namespace hh {

namespace {

class SdlMixerOutput final : public AudioOutput {
  public:
    SdlMixerOutput() = default;
    ~SdlMixerOutput() override;

    bool load(const std::string& clip, const std::filesystem::path& file) override;
    uint64_t play(const std::string& clip, bool loop, float volume) override;
    void stop(uint64_t voice) override;
    void setVolume(uint64_t voice, float volume) override;

  private:
    int channelOf(uint64_t voice) const;

    std::map<std::string, Mix_Chunk*> chunks_;
    // Entries stay after their sound ends and are overwritten when the channel is reused, so a
    // match here does not yet mean the voice is sounding.
    std::map<int, uint64_t> voiceOnChannel_;
    // Starts at 1 because play returns 0 when nothing was started.
    uint64_t nextVoice_ = 1;
};

}  // namespace

std::unique_ptr<AudioOutput> openSdlMixerOutput(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.warning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log.warning(std::string("no audio device: ") + Mix_GetError());
        // No object will exist to undo the successful init in its destructor, so it is undone
        // here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(32);
    return std::make_unique<SdlMixerOutput>();
}

SdlMixerOutput::~SdlMixerOutput() {
    // Channels are halted before the chunks are freed, as a playing channel reads its chunk's
    // samples.
    Mix_HaltChannel(-1);
    for (auto& [n, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerOutput::load(const std::string& clip, const std::filesystem::path& file) {
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) return false;
    // The new file is loaded before the old chunk goes, so a failed load leaves the earlier clip
    // usable.
    if (auto it = chunks_.find(clip); it != chunks_.end()) Mix_FreeChunk(it->second);
    chunks_[clip] = c;
    return true;
}

uint64_t SdlMixerOutput::play(const std::string& clip, bool loop, float volume) {
    auto it = chunks_.find(clip);
    if (it == chunks_.end()) return 0;
    int ch = Mix_PlayChannel(-1, it->second, loop ? -1 : 0);
    if (ch < 0) return 0;  // every channel busy: the sound is dropped
    // The channel is known only once playing has begun, so the volume follows; 0.5 becomes 64 of
    // the mixer's 128.
    Mix_Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    uint64_t id = nextVoice_++;
    voiceOnChannel_[ch] = id;
    return id;
}

int SdlMixerOutput::channelOf(uint64_t voice) const {
    // If voice 1 ended on channel 0 and voice 5 took it over, the entry holds 5 and a late stop(1)
    // touches nothing.
    for (auto& [ch, id] : voiceOnChannel_)
        if (id == voice && Mix_Playing(ch)) return ch;
    return -1;
}

void SdlMixerOutput::stop(uint64_t voice) {
    if (int ch = channelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

void SdlMixerOutput::setVolume(uint64_t voice, float volume) {
    if (int ch = channelOf(voice); ch >= 0)
        Mix_Volume(ch, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

}  // namespace hh
