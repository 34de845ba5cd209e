/*
 * Applies a character's visible state to its sprites and child objects: colours, foot visibility,
 * the night material with its lamp or torch, and the hammer model with its shadow. The small
 * helpers at the top accept null, so the larger functions can pass on optional parts of the
 * character without testing each one. The hammer functions share `hammershadow`:
 * chooseHammerModel() sets it along with the hammer sprite, and showHammerSpriteOnShadow() later
 * copies that sprite onto it. The second therefore has an effect only once a shadow and a hammer
 * sprite are in place.
 */
#include "character/look/CharacterLook.h"

#include "character/model/PlayerController.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/core/GameObject.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "room/board/UIManager.h"

namespace hh::CharacterLook {

void show(GameObject* object) {
    if (object && !object->activeSelf()) object->setActive(true);
}

void hide(GameObject* object) {
    if (object && object->activeSelf()) object->setActive(false);
}

// A null object counts as not shown. Only the object's own active flag is read, not that of its
// parents.
bool shown(const GameObject* object) {
    return object && object->activeSelf();
}

void showSprite(SpriteRenderer* renderer, const std::string& sprite) {
    if (renderer && !sprite.empty() && renderer->spriteName() != sprite)
        renderer->setSprite(sprite);
}

void setColor(SpriteRenderer* renderer, Color c) {
    if (renderer) renderer->setColor(c);
}

// The comparison is exact, so a colour that is still being blended does not count as equal. A null
// renderer has no colour and gives false.
bool hasColor(const SpriteRenderer* renderer, Color c) {
    return renderer && renderer->color() == c;
}

void setRendererEnabled(SpriteRenderer* renderer, bool enabled) {
    if (renderer && renderer->enabled() != enabled) renderer->setEnabled(enabled);
}

void tint(PlayerController& character, Color c) {
    SpriteRenderer* body = character.my_sprite.get();
    setColor(body, c);
    // The colour is read back from the body sprite so that the other parts match it; without a
    // body sprite the requested colour is used directly.
    Color bodyColour = body ? body->color() : c;
    if (SpriteRenderer* front = character.my_frontfootcolor.get()) {
        setColor(front, bodyColour);
        // Only direct children of the front foot are tinted; sprites nested deeper keep their
        // colour.
        for (Transform* child : front->gameObject().transform().children())
            if (auto* r = child->gameObject().getComponent<SpriteRenderer>())
                setColor(r, bodyColour);
    }
    setColor(character.my_backfootcolor.get(), bodyColour);
    setColor(character.my_hammercolor.get(), bodyColour);
}

void setFeetVisible(PlayerController& character, bool visible) {
    setRendererEnabled(character.my_frontfootcolor.get(), visible);
    setRendererEnabled(character.my_backfootcolor.get(), visible);
}

// Does nothing without a board, since the board decides between the character's own lamp and the
// torch under the hammer holder. The light is shown even when Mat is empty; only the material part
// is skipped then.
void applyNight(PlayerController& character) {
    UIManager* board = character.UIManager.get();
    if (!board) return;
    if (board->NightModeNeedhuoba) {
        if (Light2D* lamp = character.light.get()) show(&lamp->gameObject());
    } else if (GameObject* hammer = character.HammerAnimation.get();
               hammer && hammer->transform().childCount() > 16) {
        show(&hammer->transform().child(16)->gameObject());
    }
    const std::string& mat = character.Mat;
    if (mat.empty()) return;
    auto give = [&](SpriteRenderer* r) {
        if (r) r->setMaterial(mat);
    };
    auto giveObject = [&](GameObject* o) {
        if (o) give(o->getComponent<SpriteRenderer>());
    };
    give(character.my_sprite.get());
    give(character.my_hammercolor.get());
    give(character.my_frontfootcolor.get());
    give(character.my_backfootcolor.get());
    giveObject(character.BeHit_Spliwater.get());
    // At most the first four children get the material, and fewer if the parent has fewer.
    if (GameObject* splash = character.Split_WaterParent.get())
        for (int i = 0; i < 4 && i < splash->transform().childCount(); ++i)
            giveObject(&splash->transform().child(i)->gameObject());
    character.platform().setImageMaterial(character.DrunkCharacter.get(), mat);
    if (GameObject* sticks = character.Stick_Parent.get())
        for (Transform* child : sticks->transform().children()) giveObject(&child->gameObject());
    if (SpriteRenderer* front = character.my_frontfootcolor.get();
        front && front->gameObject().transform().childCount() > 0)
        giveObject(&front->gameObject().transform().child(0)->gameObject());
}

// Switches from the previous hammer model to the one at `index`. The old model is found through
// its shadow, so `hammershadow` has to stay a direct child of its model.
void chooseHammerModel(PlayerController& character, int index) {
    GameObject* holder = character.HammerAnimation.get();
    if (!holder || index < 0) return;
    Transform* model = holder->transform().child(index);
    if (!model || model->childCount() == 0) return;  // the lamp and missing slots carry no shadow
    if (GameObject* old = character.hammershadow.get()) {
        hide(old);
        Transform* oldModel = old->transform().parent();
        // The old model is hidden only if it is another model under the same holder. Choosing the
        // current one again must not hide it, and a shadow parented elsewhere must not hide an
        // unrelated object.
        if (oldModel && oldModel != model && oldModel->parent() == &holder->transform())
            hide(&oldModel->gameObject());
    }
    show(&model->gameObject());
    SpriteRenderer* own = model->gameObject().getComponent<SpriteRenderer>();
    if (own && character.my_hammercolor.get())
        character.my_hammercolor->setSprite(own->spriteName());
    // The sprite name is copied above before this renderer is switched off; from here on
    // my_hammercolor draws the hammer.
    if (own) own->setEnabled(false);
    // Child 0 exists because a model without children was turned away above.
    character.hammershadow = &model->child(0)->gameObject();
    show(character.hammershadow.get());
}

void showHammerSpriteOnShadow(PlayerController& character) {
    GameObject* shadow = character.hammershadow.get();
    SpriteRenderer* hammer = character.my_hammercolor.get();
    if (!shadow || !hammer) return;
    // The shadow object may lack a renderer of its own; its model's picture is still switched off
    // below.
    if (auto* r = shadow->getComponent<SpriteRenderer>()) {
        r->setSprite(hammer->spriteName());
        r->setColor(CharacterColors::kPictureShadow);
    }
    if (Transform* model = shadow->transform().parent())
        if (auto* own = model->gameObject().getComponent<SpriteRenderer>()) own->setEnabled(false);
}

}  // namespace hh::CharacterLook

namespace hh {

void PlayerController::tintCharacter(Color c) {
    CharacterLook::tint(*this, c);
}

}  // namespace hh
