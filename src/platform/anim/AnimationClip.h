#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace hh {

class GameObject;
class Transform;

enum class WrapMode { Once, Loop, PingPong, ClampForever };

// What one curve of a clip drives on the object at its path (relative to the animated root).
enum class AnimProperty { Position, Rotation, Scale, Color, Sprite, Active };

struct AnimKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};  // numbers: position/scale x y, rotation, colour r g b a
    std::string sprite;
    bool flag = false;
};

struct AnimCurve {
    std::string path;  // "" is the animated object itself
    AnimProperty property = AnimProperty::Position;
    std::vector<AnimKey> keys;  // sorted by time
};

// A named clip: curves of keys over `length` seconds. Numbers interpolate linearly between
// keys; sprites and active flags hold the last key reached.
struct AnimationClip {
    std::string name;
    float length = 1;
    WrapMode wrap = WrapMode::Once;
    std::vector<AnimCurve> curves;

    // Writes the pose at `time` (already wrapped into 0…length) onto the tree under `root`.
    void sample(GameObject& root, float time) const;

    // From the content format; null with the reason when malformed.
    static std::optional<AnimationClip> fromJson(const nlohmann::json& j, std::string* error);
};

// Clip time for a state time under a wrap mode.
float wrapTime(WrapMode wrap, float time, float length);

}  // namespace hh
