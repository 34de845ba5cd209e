// The voice relay on one core (audio datagrams in, relayed to the other member, real UDP on
// loopback), and the delay from one player's microphone to another's speaker through it.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

#include "RawVoiceMember.h"
#include "platform/net/protocol/Wire.h"
#include "platform/voice/VoiceClient.h"
#include "platform/voice/VoiceProtocol.h"
#include "services/voice/VoiceRelay.h"

namespace {

using namespace hh;
using net::voice::Op;
using Clock = std::chrono::steady_clock;

struct Everyone final : voice::RoomMembership {
    void ask(const std::string&, const std::string&, std::function<void(bool)> answer) override {
        answer(true);
    }
};

voice::VoiceRelaySettings benchSettings() {
    voice::VoiceRelaySettings s;
    s.bind = "127.0.0.1";
    s.port = 0;
    s.allowGuests = true;
    s.packetsPerSecond = 1u << 30;
    s.packetBurst = 1u << 30;
    return s;
}

void BM_VoiceRelayPackets(benchmark::State& state) {
    Everyone everyone;
    net::SteadyClock clock;
    voice::VoiceRelay relay(benchSettings(), everyone, clock);
    std::string error;
    if (!relay.start(error)) return state.SkipWithError(error.c_str());
    test::RawMember talker(relay.port()), listener(relay.port());
    if (!talker.join(relay, "a") || !listener.join(relay, "b"))
        return state.SkipWithError("join failed");
    std::string frame(60, '\x5a');  // a 24 kbit/s Opus frame is about this long
    uint32_t seq = 0;
    uint64_t before = relay.stats().audioOut;
    for (auto _ : state) {
        for (int i = 0; i < 32; ++i)
            talker.send(net::WireWriter(static_cast<uint8_t>(Op::Audio))
                            .u32(talker.id)
                            .u32(seq++)
                            .raw(frame)
                            .take());
        relay.servicePass(0);
        listener.drain();
    }
    state.counters["relayed/s"] = benchmark::Counter(
        static_cast<double>(relay.stats().audioOut - before), benchmark::Counter::kIsRate);
    state.counters["talkers at 50/s"] = benchmark::Counter(
        static_cast<double>(relay.stats().audioOut - before) / 50, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VoiceRelayPackets)->Unit(benchmark::kMicrosecond);

// A microphone that is silent but for one loud click per call of click(); a speaker that notes
// when the click will sound (the time it is queued plus what plays before it).
class ClickDevice final : public VoiceAudioDevice {
  public:
    bool startCapture(std::string&) override {
        std::lock_guard lock(mutex_);
        start_ = Clock::now();
        taken_ = 0;
        capturing_ = true;
        return true;
    }
    void stopCapture() override { capturing_ = false; }
    bool capturing() const override { return capturing_; }
    size_t readCapture(int16_t* out, size_t max) override {
        std::lock_guard lock(mutex_);
        if (!capturing_) return 0;
        size_t due = samples(start_);
        size_t n = std::min(max, due - taken_);
        for (size_t i = 0; i < n; ++i, ++taken_) {
            bool loud = clickAt_ != 0 && taken_ >= clickAt_ && taken_ < clickAt_ + 960;
            out[i] = loud ? static_cast<int16_t>(12000 * std::sin(taken_ * 0.3)) : 0;
        }
        return n;
    }
    // The click starts with the next sample the microphone hears; returns when that is.
    Clock::time_point click() {
        std::lock_guard lock(mutex_);
        clickAt_ = samples(start_) + 1;
        return start_ + std::chrono::microseconds(clickAt_ * 1000000 / 48000);
    }
    // The speaker side waits for the next click.
    void listen() {
        std::lock_guard lock(mutex_);
        heard_ = {};
        armed_ = true;
    }
    bool startPlayback(std::string&) override {
        std::lock_guard lock(mutex_);
        playStart_ = Clock::now();
        return true;
    }
    void stopPlayback() override {}
    void queuePlayback(const int16_t* s, size_t n) override {
        std::lock_guard lock(mutex_);
        size_t before = queued(), loudAt = n;
        for (size_t i = 0; i < n && loudAt == n; ++i)
            if (std::abs(s[i]) > 3000) loudAt = i;
        if (loudAt < n && armed_) {
            heard_ = Clock::now() + std::chrono::microseconds((before + loudAt) * 1000000 / 48000);
            armed_ = false;  // the click's tail in the next frame is not a new click
        }
        queuedTotal_ += n;
    }
    size_t queuedPlayback() const override {
        std::lock_guard lock(mutex_);
        return queued();
    }
    Clock::time_point takeHeard() {
        std::lock_guard lock(mutex_);
        auto t = heard_;
        heard_ = {};
        return t;
    }

  private:
    static size_t samples(Clock::time_point since) {
        return static_cast<size_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count() *
            48 / 1000);
    }
    size_t queued() const {
        size_t played = samples(playStart_);
        return queuedTotal_ > played ? queuedTotal_ - played : 0;
    }
    mutable std::mutex mutex_;
    std::atomic<bool> capturing_{false};
    Clock::time_point start_, playStart_, heard_;
    size_t taken_ = 0, clickAt_ = 0, queuedTotal_ = 0;
    bool armed_ = false;
};

// Mouth to ear: from the click reaching the talker's microphone to its sounding in the
// listener's speaker (frame gathering, Opus, relay, jitter buffer and speaker queue included).
void BM_VoiceMouthToEar(benchmark::State& state) {
    Everyone everyone;
    net::SteadyClock clock;
    voice::VoiceRelay relay(benchSettings(), everyone, clock);
    std::string error;
    if (!relay.start(error)) return state.SkipWithError(error.c_str());
    std::atomic<bool> stop{false};
    std::thread relayThread([&] {
        while (!stop) relay.servicePass(5);
    });
    auto mic = std::make_unique<ClickDevice>();
    auto ear = std::make_unique<ClickDevice>();
    ClickDevice *micDevice = mic.get(), *earDevice = ear.get();
    net::voice::VoiceClient talker(std::move(mic)), listener(std::move(ear));
    talker.init("1", "1000010000", error);
    listener.init("1", "2000020000", error);
    talker.enterRoom({"127.0.0.1", relay.port(), "", "a"}, "r", "房间名: r");
    listener.enterRoom({"127.0.0.1", relay.port(), "", "b"}, "r", "房间名: r");
    for (int i = 0; i < 400 && !(talker.isRoomEntered() && listener.isRoomEntered()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    listener.enableSpeaker(true);
    talker.enableMic(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (auto _ : state) {
        earDevice->listen();
        auto said = micDevice->click();
        Clock::time_point heard{};
        for (int i = 0; i < 200 && heard == Clock::time_point{}; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            heard = earDevice->takeHeard();
        }
        state.SetIterationTime(std::chrono::duration<double>(heard - said).count());
        // Let the listener's buffer drain to silence before the next click.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    talker.exitRoom();
    listener.exitRoom();
    stop = true;
    relayThread.join();
}
BENCHMARK(BM_VoiceMouthToEar)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
