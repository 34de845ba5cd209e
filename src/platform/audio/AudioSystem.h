#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AudioOutput.h"
#include "platform/core/World.h"

namespace hh {

class AudioSource;

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
    std::filesystem::path file;
};

// A World's clips and sources, and the clock of what is sounding: every source knows until
// when its clip and each of its one-shots play (real seconds, as sound does not slow with the
// game's time scale), so "is playing" holds in headless runs too. A mute switch silences the
// output without changing what is playing.
class AudioSystem : public WorldService {
  public:
    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Every *.wav in `dir` (16-bit PCM) becomes a clip named after the file.
    int loadFolder(const std::filesystem::path& dir);
    void addClip(AudioClip clip);
    const AudioClip* clip(std::string_view name) const;

    void setOutput(std::unique_ptr<AudioOutput> output);
    AudioOutput* output() const { return output_.get(); }
    bool muted() const { return muted_; }
    void setMuted(bool on);

    double now() const { return clock_; }
    // The sources present now (active or not), as the volume panel collects them.
    std::vector<AudioSource*> allSources() const;
    void enroll(AudioSource& s) { sources_.push_back(&s); }
    void withdraw(AudioSource& s) { std::erase(sources_, &s); }
    void advance(double realSeconds);

  private:
    World& world_;
    World::HookId hook_ = 0;
    double clock_ = 0;
    bool muted_ = false;
    std::map<std::string, AudioClip, std::less<>> clips_;
    std::unique_ptr<AudioOutput> output_;
    std::vector<AudioSource*> sources_;
};

// Length in seconds of a PCM WAV file, or a negative number when it is not one.
float wavLength(const std::filesystem::path& file);

}  // namespace hh
