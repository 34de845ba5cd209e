#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace hh {

struct AnimationClip;

// A clip player: plays one of its clips at a time by name. Playing a clip stops the others;
// stopping rewinds; a Once clip stops by itself at its end and leaves the last pose.
// Each clip keeps a state (time, speed) that the game may read and set.
class Animation : public Component {
    HH_COMPONENT(Animation)
  public:
    // False (with a log line) when the clip is not one of this player's or is unknown.
    bool play(std::string_view name);
    bool play();  // the default clip
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const { return playing_; }
    bool isPlaying(std::string_view name) const { return playing_ && current_ == name; }
    void rewind(std::string_view name) { setTime(name, 0); }
    void rewind();

    float time(std::string_view name) const;
    void setTime(std::string_view name, float seconds);
    float speed(std::string_view name) const;
    void setSpeed(std::string_view name, float speed);
    // Zero for an unknown clip.
    float length(std::string_view name) const;
    const std::string& defaultClip() const { return defaultClip_; }
    const std::vector<std::string>& clipNames() const { return clips_; }
    void addClip(std::string name);

    // Advances the playing clip and writes its pose; called by the sampler.
    void advance(float deltaTime);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void visitFields(FieldVisitor& v) override;

  private:
    struct State {
        float time = 0;
        float speed = 1;
    };
    const AnimationClip* find(std::string_view name) const;
    bool knows(std::string_view name) const;

    std::vector<std::string> clips_;
    // Clips already reported missing: a pose asked for every frame is reported once.
    std::vector<std::string> reportedMissing_;
    std::string defaultClip_;
    bool playAutomatically_ = false;
    std::map<std::string, State, std::less<>> states_;
    std::string current_;
    bool playing_ = false;
};

}  // namespace hh
