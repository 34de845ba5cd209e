/*
 * Turns JSON clips into curves of keys and writes their pose onto a tree of game objects.
 * fromJson() checks a clip and sorts each curve's keys by time; sample() relies on that order when
 * it locates the keys around a time and blends or holds their values. Callers first bring the
 * running time into the clip's range with wrapTime(). The clip keeps no playback state, so several
 * players can share one.
 */
#include "AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/JsonRead.h"
#include "platform/render/RichText.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

namespace hh {

// Folds a running time into 0 to length. With length 2, Loop turns 5 into 1 and -0.5 into 1.5,
// since fmod keeps the sign of the time and a negative remainder is shifted up. Exactly 2 becomes
// 0.
float wrapTime(WrapMode wrap, float t, float length) {
    if (length <= 0) return 0;
    switch (wrap) {
        case WrapMode::Loop: {
            float r = std::fmod(t, length);
            return r < 0 ? r + length : r;
        }
        case WrapMode::PingPong: {
            // One period is there and back, 2 * length. With length 2, time 3 lies on the way back
            // and gives 4 - 3 = 1.
            float r = std::fmod(t, 2 * length);
            if (r < 0) r += 2 * length;
            return r > length ? 2 * length - r : r;
        }
        // Once and ClampForever both hold the end pose here; ending a Once clip is left to the
        // player.
        default:
            return std::clamp(t, 0.0f, length);
    }
}

namespace {

// The last key at or before t, and the fraction towards the next one.
std::pair<size_t, float> locate(const std::vector<AnimKey>& keys, float t) {
    // Needs at least one key. Times before the first key hold it, and times past the last key hold
    // that one. With keys at 0, 1 and 3, time 2 gives index 1 and fraction 0.5.
    if (t <= keys.front().time) return {0, 0};
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        if (t < keys[i + 1].time) {
            float span = keys[i + 1].time - keys[i].time;
            return {i, span > 0 ? (t - keys[i].time) / span : 0};
        }
    }
    return {keys.size() - 1, 0};
}

float mix(const std::vector<AnimKey>& keys, size_t i, float f, int channel) {
    float a = keys[i].value[channel];
    if (i + 1 >= keys.size()) return a;
    return a + (keys[i + 1].value[channel] - a) * f;
}

}  // namespace

void AnimationClip::sample(GameObject& root, float time) const {
    for (const AnimCurve& c : curves) {
        // locate() reads the front key, so a curve without keys has to be skipped.
        if (c.keys.empty()) continue;
        Transform* t = c.path.empty() ? &root.transform() : root.transform().find(c.path);
        if (!t) continue;
        auto [i, f] = locate(c.keys, time);
        Transform& tr = *t;
        switch (c.property) {
            case AnimProperty::Position: {
                // Position keys carry only x and y, so the object's own z is read back and kept.
                Vec3 p = tr.localPosition();
                tr.setLocalPosition({mix(c.keys, i, f, 0), mix(c.keys, i, f, 1), p.z});
                break;
            }
            case AnimProperty::Rotation:
                // Angles blend as plain numbers, not the shorter way round: halfway from 350 to 10
                // is 180.
                tr.setLocalEulerZ(mix(c.keys, i, f, 0));
                break;
            case AnimProperty::Scale: {
                Vec3 s = tr.localScale();
                tr.setLocalScale({mix(c.keys, i, f, 0), mix(c.keys, i, f, 1), s.z});
                break;
            }
            case AnimProperty::Color: {
                Color col{mix(c.keys, i, f, 0), mix(c.keys, i, f, 1), mix(c.keys, i, f, 2),
                          mix(c.keys, i, f, 3)};
                if (auto* r = tr.gameObject().getComponent<SpriteRenderer>()) r->setColor(col);
                if (auto* m = tr.gameObject().getComponent<TextMesh>()) m->setColor(col);
                break;
            }
            case AnimProperty::Sprite:
                if (auto* r = tr.gameObject().getComponent<SpriteRenderer>())
                    r->setSprite(c.keys[i].sprite);
                break;
            case AnimProperty::Active:
                // setActive() is called only on a change, not on every sampled frame.
                if (tr.gameObject().activeSelf() != c.keys[i].flag)
                    tr.gameObject().setActive(c.keys[i].flag);
                break;
        }
    }
}

std::optional<AnimationClip> AnimationClip::fromJson(const nlohmann::json& j, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<AnimationClip> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // The contains() test comes first because operator[] on a const JSON object must not be given
    // an absent key.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        return fail("a clip needs a name");
    AnimationClip clip;
    clip.name = j["name"].get<std::string>();
    clip.length = static_cast<float>(jsonNumber(j, "length", 1.0));
    // Negated so that NaN is refused along with zero and negative lengths.
    if (!(clip.length > 0)) return fail(clip.name + ": length must be above 0");
    std::string wrap = jsonString(j, "wrap", "Once");
    if (wrap == "Once")
        clip.wrap = WrapMode::Once;
    else if (wrap == "Loop")
        clip.wrap = WrapMode::Loop;
    else if (wrap == "PingPong")
        clip.wrap = WrapMode::PingPong;
    else if (wrap == "ClampForever")
        clip.wrap = WrapMode::ClampForever;
    else
        return fail(clip.name + ": unknown wrap " + wrap);

    for (auto& cj : jsonArray(j, "curves")) {
        AnimCurve c;
        c.path = jsonString(cj, "path");
        std::string prop = jsonString(cj, "property");
        if (prop == "position")
            c.property = AnimProperty::Position;
        else if (prop == "rotation")
            c.property = AnimProperty::Rotation;
        else if (prop == "scale")
            c.property = AnimProperty::Scale;
        else if (prop == "color")
            c.property = AnimProperty::Color;
        else if (prop == "sprite")
            c.property = AnimProperty::Sprite;
        else if (prop == "active")
            c.property = AnimProperty::Active;
        else
            return fail(clip.name + ": unknown property " + prop);
        for (auto& kj : jsonArray(cj, "keys")) {
            if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number())
                return fail(clip.name + ": a key is [time, value]");
            AnimKey k;
            k.time = kj[0].get<float>();
            const auto& v = kj[1];
            bool ok = true;
            // The JSON type of the value must suit the property. One bad key refuses the whole
            // clip, so no partly read clip is returned.
            switch (c.property) {
                case AnimProperty::Position:
                case AnimProperty::Scale:
                    ok = v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number();
                    if (ok) k.value[0] = v[0].get<float>(), k.value[1] = v[1].get<float>();
                    break;
                case AnimProperty::Rotation:
                    ok = v.is_number();
                    if (ok) k.value[0] = v.get<float>();
                    break;
                case AnimProperty::Color: {
                    auto col = v.is_string() ? parseHtmlColor(v.get<std::string>()) : std::nullopt;
                    ok = col.has_value();
                    if (ok)
                        k.value[0] = col->r, k.value[1] = col->g, k.value[2] = col->b,
                        k.value[3] = col->a;
                    break;
                }
                case AnimProperty::Sprite:
                    ok = v.is_string();
                    if (ok) k.sprite = v.get<std::string>();
                    break;
                case AnimProperty::Active:
                    ok = v.is_boolean();
                    if (ok) k.flag = v.get<bool>();
                    break;
            }
            if (!ok) return fail(clip.name + ": key value does not suit " + prop);
            c.keys.push_back(std::move(k));
        }
        // locate() needs ascending times. The stable sort keeps file order among equal times, so
        // two keys at time 1 make a jump: values blend towards the first, and just past 1 the
        // second counts.
        std::stable_sort(c.keys.begin(), c.keys.end(),
                         [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
        clip.curves.push_back(std::move(c));
    }
    return clip;
}

}  // namespace hh
