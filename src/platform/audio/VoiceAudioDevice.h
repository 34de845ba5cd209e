#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hh {

// A microphone and a speaker for voice chat: 48 kHz, mono, 16-bit samples. Every call may come
// from any thread.
class VoiceAudioDevice {
  public:
    virtual ~VoiceAudioDevice() = default;

    virtual bool startCapture(std::string& error) = 0;
    // Stops at once: nothing recorded after this call is handed out.
    virtual void stopCapture() = 0;
    virtual bool capturing() const = 0;
    // Takes up to `maxSamples` recorded samples; returns how many.
    virtual size_t readCapture(int16_t* out, size_t maxSamples) = 0;

    virtual bool startPlayback(std::string& error) = 0;
    virtual void stopPlayback() = 0;
    virtual void queuePlayback(const int16_t* samples, size_t count) = 0;
    // Samples queued and not yet played.
    virtual size_t queuedPlayback() const = 0;
};

}  // namespace hh
