#pragma once

#include <string>

#include "platform/core/Math.h"

namespace hh {

class GameObject;
class PlayerController;
class SpriteRenderer;

namespace CharacterColors {
inline constexpr Color kNormal{1, 1, 1, 1};
inline constexpr Color kDrowned{100 / 255.0f, 200 / 255.0f, 230 / 255.0f, 1};
inline constexpr Color kBurnt{50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
inline constexpr Color kIdle{0, 0, 0, 100 / 255.0f};
inline constexpr Color kHiddenByGesture{1, 1, 1, 0};
}  // namespace CharacterColors

// Small display helpers shared by the character's steps. Each changes state only when it
// differs, so a settled character costs a few comparisons per step.
namespace CharacterLook {

void show(GameObject* object);
void hide(GameObject* object);
bool shown(const GameObject* object);

// Sets the sprite by name when it differs (an empty name changes nothing).
void showSprite(SpriteRenderer* renderer, const std::string& sprite);
void setColor(SpriteRenderer* renderer, Color c);
bool hasColor(const SpriteRenderer* renderer, Color c);
void setRendererEnabled(SpriteRenderer* renderer, bool enabled);

// The body sprite takes the colour, the front foot and its child sprites the body's colour,
// then the back foot and the hammer.
void tint(PlayerController& character, Color c);

void setFeetVisible(PlayerController& character, bool visible);

// The night material and the lamp or torch.
void applyNight(PlayerController& character);

}  // namespace CharacterLook
}  // namespace hh
