/*
 * Stands in for a sound card in the voice tests and measures what came through. The capture side
 * makes a sine wave at the pace of the steady clock, and the playback side stores every sample and
 * works out from the same clock how many would have been played by now. One mutex guards all
 * changing state, so a client and a test can use the device from different threads. After a talk,
 * measuredHz turns the stored samples back into a frequency.
 */
#pragma once

#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "platform/audio/VoiceAudioDevice.h"
#include "platform/voice/VoiceProtocol.h"

namespace hh::test {

// A microphone that hears a steady tone, in real time, and a speaker that keeps what it is
// given (played out in real time for the queue level).
class ToneDevice final : public VoiceAudioDevice {
  public:
    explicit ToneDevice(double hz = 0) : hz_(hz) {}

    bool startCapture(std::string&) override {
        std::lock_guard lock(mutex_);
        // Only a real start resets the clock and the count; a second start while capturing changes
        // nothing. The phase is kept, so the wave carries on where it stopped.
        if (!capturing_) captureStart_ = Clock::now(), captureTaken_ = 0;
        capturing_ = true;
        return true;
    }
    void stopCapture() override {
        std::lock_guard lock(mutex_);
        capturing_ = false;
    }
    bool capturing() const override {
        std::lock_guard lock(mutex_);
        return capturing_;
    }
    size_t readCapture(int16_t* out, size_t max) override {
        std::lock_guard lock(mutex_);
        // A frequency of 0 makes a microphone that is on but gives no samples, for players who
        // just listen.
        if (!capturing_ || hz_ <= 0) return 0;
        size_t due = samplesSince(captureStart_);
        // Hands out what the clock has made due less what was already taken. After half a second
        // with nothing read, kSampleRate / 2 samples are due, and whatever exceeds max stays for
        // the next call.
        size_t n = std::min(max, due - captureTaken_);
        for (size_t i = 0; i < n; ++i, ++phase_)
            out[i] =
                static_cast<int16_t>(8000 * std::sin(2 * M_PI * hz_ * static_cast<double>(phase_) /
                                                     net::voice::kSampleRate));
        captureTaken_ += n;
        return n;
    }
    bool startPlayback(std::string&) override {
        std::lock_guard lock(mutex_);
        if (!playing_) playStart_ = Clock::now();
        playing_ = true;
        return true;
    }
    void stopPlayback() override {
        std::lock_guard lock(mutex_);
        playing_ = false;
    }
    void queuePlayback(const int16_t* s, size_t n) override {
        std::lock_guard lock(mutex_);
        played_.insert(played_.end(), s, s + n);
    }
    size_t queuedPlayback() const override {
        std::lock_guard lock(mutex_);
        // Nothing is removed from played_, so the level is what was queued less what the time
        // since the start has used up. If the clock has run ahead, the level is 0; the plain
        // subtraction would wrap around.
        size_t consumed = samplesSince(playStart_);
        return played_.size() > consumed ? played_.size() - consumed : 0;
    }
    std::vector<int16_t> played() const {
        std::lock_guard lock(mutex_);
        return played_;
    }

  private:
    using Clock = std::chrono::steady_clock;
    static size_t samplesSince(Clock::time_point t) {
        auto us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t).count();
        // Multiplied before dividing, or any time under a second would come out as 0.
        return static_cast<size_t>(us) * net::voice::kSampleRate / 1000000;
    }
    // Mutable so that the const readers can lock it too.
    mutable std::mutex mutex_;
    double hz_;
    bool capturing_ = false, playing_ = false;
    Clock::time_point captureStart_, playStart_;
    size_t captureTaken_ = 0;
    uint64_t phase_ = 0;
    std::vector<int16_t> played_;
};

// The tone's frequency from the rising zero crossings of what is loud enough to be sound.
inline double measuredHz(const std::vector<int16_t>& s) {
    // Skips the silence before the sound: the first sample of at least 1000 counts as its start,
    // against a peak of 8000 at the microphone.
    size_t first = 0;
    while (first < s.size() && std::abs(s[first]) < 1000) ++first;
    size_t from = first + net::voice::kSampleRate / 10;  // past the codec's attack
    // Less than a fifth of a second left is too short to measure. All-silent input ends here too,
    // as first is then the size.
    if (from + net::voice::kSampleRate / 5 > s.size()) return 0;
    size_t crossings = 0;
    // One step from negative to zero or above per period, so half a second of 440 Hz gives about
    // 220 crossings, and 220 / 0.5 s = 440.
    for (size_t i = from + 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return static_cast<double>(crossings) * net::voice::kSampleRate /
           static_cast<double>(s.size() - from);
}

}  // namespace hh::test
