/*
 * Switches on an explosive's blast child, starts its animation and sound, and can hide the
 * explosive itself.
 */
#include "BlastParts.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace hh::blastparts {

GameObject* childObject(GameObject& object, int index) {
    Transform& t = object.transform();
    if (index < 0 || index >= t.childCount()) return nullptr;
    return &t.child(index)->gameObject();
}

// Each part is optional: a missing child, animator, sprite or audio source is passed over and the
// others still run. An empty `clip` plays no sound.
void showBlast(Component& explosive, int index, const char* state, const std::string& clip,
               bool hideSprite) {
    GameObject& self = explosive.gameObject();
    if (GameObject* blast = childObject(self, index)) {
        blast->setActive(true);
        if (auto* animator = blast->getComponent<Animator>()) animator->play(state, 0);
    }
    if (hideSprite)
        if (auto* sprite = self.getComponent<SpriteRenderer>()) sprite->setEnabled(false);
    if (auto* audio = self.getComponent<AudioSource>(); audio && !clip.empty())
        audio->playOneShot(clip);
}

}  // namespace hh::blastparts
