/*
 * Holds the sound clips by name, an optional output and a clock that times how long sounds last.
 * The clock runs on unscaled time at the end of each frame, so sounds end in real time even when
 * game time is slowed. With no output, clips and timing still work, only silently.
 */
#include "AudioSystem.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "AudioSource.h"

namespace hh {

AudioSystem::AudioSystem(World& world) : world_(world) {
    hook_ = world_.addLoopHook(LoopPhase::FrameEnd,
                               [this] { advance(world_.time().unscaledDeltaTime()); });
}

AudioSystem::~AudioSystem() {
    world_.removeLoopHook(hook_);
}

// The length in seconds is the data size over the byte rate: 88200 bytes at 44100 per second give
// 2. The result is -1 when no length can be worked out, as when "data" comes before "fmt ".
float wavLength(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char riff[12];
    if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return -1;
    uint32_t byteRate = 0;
    // Walk the chunks; only "fmt " and "data" matter.
    for (int guard = 0; guard < 64; ++guard) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return -1;
        if (std::memcmp(id, "fmt ", 4) == 0) {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return -1;
            std::memcpy(&byteRate, fmt + 8, 4);
            // 16 bytes of the chunk are read already, and an odd-sized chunk is followed by a pad
            // byte. A size of 18 skips 2 more.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(id, "data", 4) == 0) {
            return byteRate > 0 ? static_cast<float>(size) / byteRate : -1;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

int AudioSystem::loadFolder(const std::filesystem::path& dir) {
    int n = 0;
    std::error_code ec;
    // With the error code, a missing folder gives an empty walk instead of an exception, and the
    // result is 0.
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) {
        if (e.path().extension() != ".wav") continue;
        float length = wavLength(e.path());
        if (length < 0) {
            world_.log().warning("unreadable sound " + e.path().string());
            continue;
        }
        addClip({e.path().stem().string(), length, e.path()});
        ++n;
    }
    return n;
}

void AudioSystem::addClip(AudioClip clip) {
    // Loading comes before the move below, which takes the name and path out of clip.
    if (output_ && !clip.file.empty()) output_->load(clip.name, clip.file);
    std::string name = clip.name;
    clips_[name] = std::move(clip);
}

const AudioClip* AudioSystem::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

void AudioSystem::setOutput(std::unique_ptr<AudioOutput> output) {
    output_ = std::move(output);
    if (!output_) return;
    // Clips added before the output was set are loaded now, so either order works.
    for (auto& [n, c] : clips_)
        if (!c.file.empty()) output_->load(n, c.file);
}

void AudioSystem::setMuted(bool on) {
    muted_ = on;
    for (AudioSource* s : sources_) s->applyVolume(on ? 0.0f : 1.0f);
}

std::vector<AudioSource*> AudioSystem::allSources() const {
    return sources_;
}

void AudioSystem::advance(double realSeconds) {
    // A negative step counts as 0, so the clock never runs backwards.
    clock_ += std::max(0.0, realSeconds);
    for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->expire(clock_);
}

}  // namespace hh
