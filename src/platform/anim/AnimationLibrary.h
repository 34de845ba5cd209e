#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnimationClip.h"
#include "platform/core/World.h"

namespace hh {

class Animation;
class Animator;

// A World's animation clips by name, and the sampler: every frame, after the frame step and
// the timed sequences, each playing animation advances by the frame's (scaled) time and
// writes its pose. Headless runs sample too, so clips move colliders in tests.
class AnimationLibrary : public WorldService {
  public:
    explicit AnimationLibrary(World& world);
    ~AnimationLibrary() override;

    void add(AnimationClip clip);
    const AnimationClip* clip(std::string_view name) const;
    bool has(std::string_view name) const { return clip(name) != nullptr; }
    // Every content/anim/*.anim.json; errors are logged and returned.
    std::vector<std::string> loadFolder(const std::filesystem::path& dir);

    void enroll(Animation& a);
    void withdraw(Animation& a);
    void enroll(Animator& a);
    void withdraw(Animator& a);
    void sampleAll(float deltaTime);

  private:
    World& world_;
    World::HookId hook_ = 0;
    std::map<std::string, AnimationClip, std::less<>> clips_;
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
};

}  // namespace hh
