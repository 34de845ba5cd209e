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
inline constexpr Color kPictureShadow{0, 0, 0, 35 / 255.0f};  // a custom picture as its shadow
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

// The hammer model at `index` among the hammer's children: the hammer sprite takes its sprite
// (the model's own renderer is switched off so the two do not overlap) and its first child
// becomes the shown `hammershadow`. An index with no model changes nothing.
void chooseHammerModel(PlayerController& character, int index);
// The hammer shadow takes the current hammer sprite in the shadow colour, and the shadow's model
// stops drawing its own picture over it.
void showHammerSpriteOnShadow(PlayerController& character);

// The night material and the lamp or torch.
void applyNight(PlayerController& character);

}  // namespace CharacterLook
}  // namespace hh
