// The character's interface widgets: gauges, the round-trip text, the switch button's place.
#include "character/platform/CharacterPlatform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hh {

// The fill is passed on as given, without clamping, and only when it differs from the current one.
void CharacterPlatform::setImageFill(GameObject* object, float fill) {
    if (!object) return;
    if (auto* image = object->getComponent<UiImage>(); image && image->fillAmount() != fill)
        image->setFillAmount(fill);
}

// Tells a real full gauge from a missing one, which imageFill alone cannot do.
bool CharacterPlatform::hasImage(GameObject* object) const {
    return object && object->getComponent<UiImage>();
}

// A missing image reads as completely filled (1), not as empty.
float CharacterPlatform::imageFill(GameObject* object) const {
    auto* image = object ? object->getComponent<UiImage>() : nullptr;
    return image ? image->fillAmount() : 1.0f;
}

// Works for interface and world objects alike. An object with both parts has only its UiImage
// coloured, as the sprite is tried just when there is no image.
void CharacterPlatform::setImageColor(GameObject* object, Color c) {
    if (!object) return;
    if (auto* image = object->getComponent<UiImage>())
        image->setColor(c);
    else if (auto* sprite = object->getComponent<SpriteRenderer>())
        sprite->setColor(c);
}

// Picks its target in the same order as setImageColor, so colour and material always land on the
// same part.
void CharacterPlatform::setImageMaterial(GameObject* object, const std::string& material) {
    if (!object) return;
    if (auto* image = object->getComponent<UiImage>())
        image->setMaterial(material);
    else if (auto* sprite = object->getComponent<SpriteRenderer>())
        sprite->setMaterial(material);
}

// Compares with the shown text first, so a value refreshed every frame sets the widget only when
// the text really changes.
void CharacterPlatform::setUiText(GameObject* object, const std::string& text) {
    if (!object) return;
    if (auto* t = object->getComponent<UiText>(); t && t->text() != text) t->setText(text);
}

// Nothing for an object without a RectTransform, which keeps that case apart from a widget placed
// at (0, 0).
std::optional<Vec2> CharacterPlatform::anchoredPosition(GameObject* object) const {
    auto* rect = object ? object->getComponent<RectTransform>() : nullptr;
    if (!rect) return std::nullopt;
    return rect->anchoredPosition();
}

// Silently does nothing where anchoredPosition would return nothing.
void CharacterPlatform::setAnchoredPosition(GameObject* object, Vec2 position) {
    if (auto* rect = object ? object->getComponent<RectTransform>() : nullptr)
        rect->setAnchoredPosition(position);
}

}  // namespace hh
