// The in-room controller's menus: emoji and gestures, the volume of other sounds, the toys and
// the slow-motion bullets.
#include "character/model/PlayerController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/net/world/RealtimeService.h"
#include "platform/ui/Slider.h"
#include "room/board/UIManager.h"
#include "room/controller/HudWidgets.h"

namespace hh {
namespace {

using namespace hud;

// The menu object itself is left alone and only its child 0 is shown or hidden, so the flip reads
// the child's own active flag. A menu without that child makes the tap do nothing.
void toggleFirstChild(GameObject* menu) {
    if (GameObject* m = childOf(menu, 0)) setShown(m, !m->activeSelf());
}

constexpr float kToyHeight = 10;  // toys drop in from above the character

}  // namespace

void UIManager::EmojiParent() {
    toggleFirstChild(Emoji.get());
}

void UIManager::DongzuoParent() {
    toggleFirstChild(Dongzuo.get());
}

// The id goes into the player's properties before Emoji_Pressed is raised, since the character
// looks there for what to show. A flag that is still up is left as it is, so a second pick then
// changes only the id.
void UIManager::Emoji_Select(int emoji_Select_ID) {
    setShown(childOf(Emoji.get(), 0), false);
    if (auto* service = world().findService<RealtimeService>(); service && service->configured())
        service->client().setLocalPlayerProperties({{"EmojiID", net::Value(emoji_Select_ID)}});
    // The character shows the emoji it reads from the player's properties.
    if (PlayerController* pc = activeCharacter(); pc && !pc->Emoji_Pressed)
        pc->Emoji_Pressed = true;
}

void UIManager::Dongzuo_Select(int Dongzuo_Select_ID) {
    setShown(childOf(Dongzuo.get(), 0), false);
    if (PlayerController* pc = activeCharacter()) pc->Dongzuo(Dongzuo_Select_ID);
}

// The list of sources is rebuilt on opening only. Closing keeps it, and audiochange works from
// that list, not from the world.
void UIManager::audio_showandhide() {
    GameObject* slider = audioslider.get();
    if (!slider) return;
    if (slider->activeSelf()) {
        setShown(slider, false);
        return;
    }
    // The sounds of this moment; what appears later keeps its own volume.
    volumeSources_.clear();
    for (AudioSource* source : world().findAll<AudioSource>(true)) volumeSources_.push_back(source);
    setShown(slider, true);
}

// The slider lowers the volume as it rises: a value of 0.25 sets 0.75, and 0 sets full volume.
// Sources destroyed since the list was made come back null and are skipped.
void UIManager::audiochange() {
    auto* slider = audioslider ? audioslider->getComponent<Slider>() : nullptr;
    if (!slider) return;
    for (auto& ref : volumeSources_)
        if (AudioSource* source = ref.get()) source->setVolume(1 - slider->value());
}

// The checks come before deletetoy, so a request that cannot be served leaves the current toy in
// place. After them the old toy goes first, which keeps Toy to one object at a time. With the
// character at height 3, the new one appears at 13.
void UIManager::Getmytoy(const std::string& name) {
    PlayerController* pc = activeCharacter();
    auto* service = world().findService<RealtimeService>();
    if (!pc || !service || !service->configured()) return;
    deletetoy();
    Vec3 at = pc->transform().position() + Vec3{0, kToyHeight, 0};
    if (GameObject* toy = service->instantiate(name, {at.x, at.y, at.z}, 0)) Toy = toy;
}

// The toy was made through the realtime service, so it is destroyed through it too. Toy is cleared
// in any case, which lets Getmytoy call this with no toy out.
void UIManager::deletetoy() {
    GameObject* toy = Toy.get();
    auto* service = world().findService<RealtimeService>();
    if (toy && service) service->destroy(*toy);
    Toy = nullptr;
}

// This and Zidan2 share ZiDanTime and differ only in how they start, so either button ends what
// the other began.
void UIManager::Zidan() {
    PlayerController* pc = activeCharacter();
    if (!pc) return;
    ZiDanTime ? pc->Out_My_Zidan() : pc->My_Zidan();
}

void UIManager::Zidan2() {
    PlayerController* pc = activeCharacter();
    if (!pc) return;
    ZiDanTime ? pc->Out_My_Zidan() : pc->My_Zidan2();
}

}  // namespace hh
