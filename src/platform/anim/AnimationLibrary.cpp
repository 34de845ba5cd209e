/*
 * Keeps the world's clips by name and drives the players in the Animation loop phase. Clips arrive
 * through add() or loadFolder(); players enroll while enabled, and sampleAll() advances those
 * enrolled. The player lists hold plain pointers that are not owned, so a player has to withdraw
 * before it goes away.
 */
#include "AnimationLibrary.h"

#include <algorithm>

#include "Animation.h"
#include "Animator.h"
#include "platform/content/ContentLibrary.h"

namespace hh {

AnimationLibrary::AnimationLibrary(World& world) : world_(world) {
    hook_ =
        world_.addLoopHook(LoopPhase::Animation, [this] { sampleAll(world_.time().deltaTime()); });
}

AnimationLibrary::~AnimationLibrary() {
    // The hook's lambda captures this, so it must not outlive the library.
    world_.removeLoopHook(hook_);
}

void AnimationLibrary::add(AnimationClip clip) {
    std::string name = clip.name;
    // A clip of the same name is overwritten in its map node, so pointers handed out by clip()
    // stay valid.
    clips_[name] = std::move(clip);
}

const AnimationClip* AnimationLibrary::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> AnimationLibrary::loadFolder(const std::filesystem::path& dir) {
    std::vector<std::string> errors;
    for (auto& file : contentFiles(dir, ".anim.json")) {
        std::string error;
        auto j = readJsonFile(file, &error);
        // One file may hold one clip or a list of clips.
        std::vector<nlohmann::json> items;
        if (j.is_array())
            items.assign(j.begin(), j.end());
        else if (!j.is_null())
            items.push_back(j);
        else
            errors.push_back(error);
        // Each item stands alone: a bad clip in a list is reported and its neighbours are still
        // added.
        for (auto& item : items) {
            auto clip = AnimationClip::fromJson(item, &error);
            if (clip)
                add(std::move(*clip));
            else
                errors.push_back(file.filename().string() + ": " + error);
        }
    }
    for (auto& e : errors) world_.log().warning("animation: " + e);
    return errors;
}

void AnimationLibrary::enroll(Animation& a) {
    if (std::find(animations_.begin(), animations_.end(), &a) == animations_.end())
        animations_.push_back(&a);
}
void AnimationLibrary::withdraw(Animation& a) {
    std::erase(animations_, &a);
}
void AnimationLibrary::enroll(Animator& a) {
    if (std::find(animators_.begin(), animators_.end(), &a) == animators_.end())
        animators_.push_back(&a);
}
void AnimationLibrary::withdraw(Animator& a) {
    std::erase(animators_, &a);
}

void AnimationLibrary::sampleAll(float dt) {
    // Copies: sampling may switch objects off, which withdraws them.
    auto animations = animations_;
    // The second look-up skips players withdrawn earlier in this pass; those enrolled during it
    // wait for the next frame.
    for (Animation* a : animations)
        if (std::find(animations_.begin(), animations_.end(), a) != animations_.end())
            a->advance(dt);
    // Animators run second, so where both kinds write the same property the Animator's value
    // stands.
    auto animators = animators_;
    for (Animator* a : animators)
        if (std::find(animators_.begin(), animators_.end(), a) != animators_.end()) a->advance(dt);
}

}  // namespace hh
