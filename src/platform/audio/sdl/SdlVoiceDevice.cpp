/*
 * Records and plays voice samples through two SDL devices, each opened on demand and closed on
 * stop. SDL keeps a queue for each device, so callers pull recorded samples and push samples to
 * play at their own pace. One mutex guards both device ids, and an id of 0 means closed.
 */
#include "SdlVoiceDevice.h"

#include <SDL.h>

#include <mutex>

#include "platform/voice/VoiceProtocol.h"

namespace hh {
namespace {

class SdlVoiceDevice final : public VoiceAudioDevice {
  public:
    SdlVoiceDevice() { initialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; }
    ~SdlVoiceDevice() override {
        // Both devices must be closed before the audio subsystem they belong to is released.
        stopCapture();
        stopPlayback();
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool startCapture(std::string& error) override {
        std::lock_guard lock(mutex_);
        if (capture_) return true;
        // A failed open gives 0, which is also the closed state, so a later call simply tries
        // again.
        capture_ = open(true, error);
        return capture_ != 0;
    }
    void stopCapture() override {
        std::lock_guard lock(mutex_);
        if (!capture_) return;
        // Closing the device discards its queue, so samples recorded but not yet read are gone
        // too.
        SDL_CloseAudioDevice(capture_);
        capture_ = 0;
    }
    bool capturing() const override {
        std::lock_guard lock(mutex_);
        return capture_ != 0;
    }
    size_t readCapture(int16_t* out, size_t maxSamples) override {
        std::lock_guard lock(mutex_);
        if (!capture_) return 0;
        // SDL counts bytes and a sample takes two: room for 480 samples asks for 960 bytes. The
        // call does not wait, so it may return fewer samples, or none.
        auto bytes = SDL_DequeueAudio(capture_, out, static_cast<Uint32>(maxSamples * 2));
        return bytes / 2;
    }

    bool startPlayback(std::string& error) override {
        std::lock_guard lock(mutex_);
        if (playback_) return true;
        playback_ = open(false, error);
        return playback_ != 0;
    }
    void stopPlayback() override {
        std::lock_guard lock(mutex_);
        if (!playback_) return;
        SDL_CloseAudioDevice(playback_);
        playback_ = 0;
    }
    void queuePlayback(const int16_t* samples, size_t count) override {
        std::lock_guard lock(mutex_);
        // Samples that arrive while playback is stopped are dropped, not kept for the next start.
        if (playback_) SDL_QueueAudio(playback_, samples, static_cast<Uint32>(count * 2));
    }
    size_t queuedPlayback() const override {
        std::lock_guard lock(mutex_);
        return playback_ ? SDL_GetQueuedAudioSize(playback_) / 2 : 0;
    }

  private:
    // Callers already hold mutex_, which is not recursive, so this must not lock it again.
    SDL_AudioDeviceID open(bool capture, std::string& error) {
        if (!initialised_) {
            error = SDL_GetError();
            return 0;
        }
        SDL_AudioSpec want{}, have{};
        want.freq = net::voice::kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = static_cast<Uint16>(net::voice::kFrameSamples);
        // SDL converts to what the hardware does; no callback: queued audio in both directions.
        SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, 0);
        if (id == 0) {
            error = SDL_GetError();
            return 0;
        }
        // SDL opens devices paused; until this call nothing is recorded or played.
        SDL_PauseAudioDevice(id, 0);
        return id;
    }

    mutable std::mutex mutex_;
    // Remembers whether the init succeeded, so that the destructor releases the subsystem only if
    // this object acquired it.
    bool initialised_ = false;
    SDL_AudioDeviceID capture_ = 0, playback_ = 0;
};

}  // namespace

std::unique_ptr<VoiceAudioDevice> makeSdlVoiceDevice() {
    return std::make_unique<SdlVoiceDevice>();
}

}  // namespace hh
