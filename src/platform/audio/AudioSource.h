#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hh {

// Plays a clip (looped or not), and one-shots that may overlap; "is playing" counts both.
class AudioSource : public Component {
    HH_COMPONENT(AudioSource)
  public:
    const std::string& clip() const { return clip_; }
    void setClip(std::string_view name) { clip_ = std::string(name); }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    float volume() const { return volume_; }
    void setVolume(float v);

    void play();
    void playOneShot(std::string_view clip, float volumeScale = 1);
    void stop();
    bool isPlaying() const;

    void awake() override;
    void start() override;
    void onDisable() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;

    // Called by the audio system: forgets what has finished.
    void expire(double now);
    void applyVolume(float factor);

  private:
    struct Voice {
        uint64_t id = 0;
        double until = 0;  // infinity for a loop
        float scale = 1;
    };
    std::string clip_;
    bool loop_ = false;
    bool playOnAwake_ = false;
    float volume_ = 1;
    Voice main_;
    bool mainPlaying_ = false;
    std::vector<Voice> shots_;
};

}  // namespace hh
