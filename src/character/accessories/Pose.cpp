/*
 * Dresses a pose figure once, at start, from the character above it: body, front foot and hammer
 * sprites are copied, while the arms only take SkinColor. Later changes of look aren't followed.
 */
#include "character/accessories/Pose.h"

#include "character/model/PlayerController.h"
#include "platform/core/FieldVisitor.h"
#include "platform/render/SpriteRenderer.h"

namespace hh {

void Pose::visitFields(FieldVisitor& v) {
    v.field("Arms", Arms);
    v.field("Characters", Characters);
    v.field("Foots", Foots);
    v.field("Hammers", Hammers);
    v.field("SkinColor", SkinColor);
}

void Pose::start() {
    auto* character = gameObject().getComponentInParent<PlayerController>();
    // Without a character even the arms keep their own color.
    if (!character) return;
    SpriteRenderer* body = character->my_sprite.get();
    SpriteRenderer* foot = character->my_frontfootcolor.get();
    SpriteRenderer* hammer = character->my_hammercolor.get();
    auto copy = [](std::vector<Ref<SpriteRenderer>>& to, SpriteRenderer* from) {
        // A missing source leaves its list as it was.
        if (!from) return;
        for (auto& ref : to)
            if (SpriteRenderer* r = ref.get()) r->setSprite(from->sprite());
    };
    for (auto& ref : Arms)
        if (SpriteRenderer* r = ref.get()) r->setColor(SkinColor);
    copy(Characters, body);
    copy(Foots, foot);
    copy(Hammers, hammer);
}

}  // namespace hh
