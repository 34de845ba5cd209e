#include "Sounds.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <vector>

namespace hh::assetgen {
namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;

using Samples = std::vector<float>;

// f(t, u) with t in seconds and u in 0..1 along the clip.
Samples synth(float seconds, const std::function<float(float, float)>& f) {
    Samples s(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        s[i] = f(t, t / seconds);
    }
    return s;
}

float square(float phase) {
    return std::fmod(phase, 1.0f) < 0.5f ? 1.0f : -1.0f;
}

// Deterministic noise so the generated files are the same on every machine.
class Noise {
  public:
    float next() { return dist_(rng_); }

  private:
    std::mt19937 rng_{12345};
    std::uniform_real_distribution<float> dist_{-1, 1};
};

Samples chirp(float seconds, float f0, float f1, bool squareWave) {
    float phase = 0;
    return synth(seconds, [=](float, float u) mutable {
        phase += (f0 + (f1 - f0) * u) / kRate;
        float v = squareWave ? square(phase) * 0.5f : std::sin(2 * kPi * phase);
        return v * (1 - u) * 0.6f;
    });
}

Samples noiseBurst(float seconds, float lowpass, float decay) {
    Noise n;
    float y = 0;
    return synth(seconds, [=](float, float u) mutable {
        y += lowpass * (n.next() - y);
        return y * std::exp(-decay * u) * 0.9f;
    });
}

Samples buzz(float seconds) {
    return synth(seconds, [](float t, float u) {
        float mod = std::sin(2 * kPi * 30 * t) * 4;
        return std::sin(2 * kPi * 120 * t + mod) * 0.5f * (u < 0.9f ? 1 : (1 - u) * 10);
    });
}

Samples loopNoise(float seconds, float lowpass, float pulse) {
    Noise n;
    float y = 0;
    return synth(seconds, [=](float t, float) mutable {
        y += lowpass * (n.next() - y);
        float env = pulse > 0 ? 0.6f + 0.4f * std::sin(2 * kPi * pulse * t) : 1;
        return y * env * 0.7f;
    });
}

Samples yelps() {
    Samples a = chirp(0.25f, 900, 500, true), b = chirp(0.3f, 800, 380, true);
    Samples gap(static_cast<size_t>(0.08f * kRate), 0.0f);
    a.insert(a.end(), gap.begin(), gap.end());
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

bool writeWav(const std::filesystem::path& file, const Samples& s) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float v : s) {
        auto sample = static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000));
        u16(static_cast<uint16_t>(sample));
    }
    return static_cast<bool>(out);
}

}  // namespace

int generateSounds(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    struct Clip {
        const char* name;
        Samples samples;
    };
    std::vector<Clip> clips = {
        {"walk", loopNoise(0.5f, 0.05f, 4)},
        {"jump", chirp(0.18f, 300, 900, false)},
        {"hammerwave", noiseBurst(0.2f, 0.3f, 3)},
        {"hammerattack", noiseBurst(0.25f, 0.6f, 8)},
        {"gouzhuqiang", chirp(0.12f, 1200, 800, true)},
        {"gouzhustone", chirp(0.15f, 700, 400, true)},
        {"gouzhujuese", chirp(0.15f, 500, 900, false)},
        {"help", yelps()},
        {"split_water", noiseBurst(0.35f, 0.4f, 5)},
        {"Big_water", noiseBurst(0.8f, 0.25f, 3)},
        {"smoke_audio", noiseBurst(0.6f, 0.8f, 2)},
        {"fire", loopNoise(1.0f, 0.15f, 0)},
        {"electricity", buzz(0.6f)},
        {"fireworks", noiseBurst(1.2f, 0.5f, 4)},
        {"boom", noiseBurst(0.9f, 0.08f, 4)},
        {"boom.mine", noiseBurst(1.1f, 0.04f, 3)},
        {"pop", chirp(0.08f, 600, 1500, false)},
        {"click", chirp(0.05f, 1500, 1200, true)},
    };
    for (auto& c : clips) {
        if (!writeWav(dir / (std::string(c.name) + ".wav"), c.samples)) {
            if (error) *error = "cannot write sounds into " + dir.string();
            return -1;
        }
    }
    return static_cast<int>(clips.size());
}

}  // namespace hh::assetgen
