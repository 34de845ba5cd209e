#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace hh {

class GameObject;
class Light2D;
class SpriteRenderer;
class TextMesh;

// The character's pictures, marks, bubbles and sounds.
struct CharacterLookState {
    bool character_has_foot = true;
    Ref<SpriteRenderer> my_sprite;  // the body picture
    Ref<SpriteRenderer> my_frontfootcolor;
    Ref<SpriteRenderer> my_backfootcolor;
    Ref<SpriteRenderer> my_hammercolor;
    // The body picture when active, inactive, and hit or drowned ("dizzy").
    std::string Active_sprite, NotActive_sprite, Dizz_sprite;
    Ref<GameObject> FrontFootAnimation, BackFootAnimation, HammerAnimation;
    Ref<GameObject> Shadow, hammershadow;
    Ref<GameObject> DrunkCharacter;     // the drowning-recovery gauge
    Ref<GameObject> Split_WaterParent;  // the water splashes
    Ref<GameObject> watercollider;
    Ref<GameObject> BeHit_Spliwater;  // the splash of a hit in the water
    Ref<GameObject> Stick_Parent;     // thorns stuck on the character
    Ref<GameObject> cianimation;      // the thorns' ("ci") animation
    std::vector<int32_t> ci;          // free thorn slots
    bool CianimtionBofang = false;    // the thorn-drop animation is playing ("bo fang")
    Ref<GameObject> Emoji_Obj;
    bool Emoji_Pressed = false;
    Ref<GameObject> Dongzuo_Obj;       // the chosen gesture ("dong zuo") figures
    bool Dongzuo_Pressed = false;      // a gesture is playing
    Ref<TextMesh> My_ChatonCharacter;  // the chat bubble
    float chat_displaytime = 140;      // physics steps the bubble has shown
    Ref<Light2D> light;
    std::string Mat;            // material used in night levels
    Ref<GameObject> Shipin_UI;  // the finish-picture ("shi pin") panel
    Ref<GameObject> Mask;       // the aim marker of mine levels

    Ref<GameObject> audioplayer2;  // the hammer object's audio source
    // Clips: walking, jumping, the hammer's swing and blow, the hook catching a wall ("qiang"),
    // stone and a character ("juese"), the help call, splashes and smoke.
    std::string walk, jump, hammerwave, hammerattack, gouzhuqiang, gouzhustone, gouzhujuese, help,
        split_water, Big_water, smoke_audio;
    bool iswalking = false;
};

}  // namespace hh
