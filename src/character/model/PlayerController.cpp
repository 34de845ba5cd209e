/*
 * Drives one character copy from creation to removal. Waking binds the remote calls, start runs
 * the numbered activation, and until that sets activated_ the three loop methods return at once.
 * The physics step then does shared work and splits by ownership, while the frame and after-frame
 * steps act on the owned copy only. The movement operations store speeds or a jump request instead
 * of moving the body, and they need Is_Actived, so calling them on both of a player's bodies
 * affects just the steered one.
 */
#include "character/model/PlayerController.h"
#include "character/look/CustomLooks.h"
#include "platform/core/Layers.h"

#include "character/look/CharacterLook.h"
#include "character/net/CharacterCalls.h"
#include "character/net/CharacterStateStream.h"
#include "character/platform/CharacterPlatform.h"
#include "platform/core/World.h"
#include "platform/net/chat/ChatText.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "room/board/UIManager.h"

namespace hh {
namespace {

// A null object is ignored, so callers may pass a hammer that is not there.
void setLayerIfDifferent(GameObject* o, int layer) {
    if (o && o->layer() != layer) o->setLayer(layer);
}

}  // namespace

PlayerController::PlayerController() : platform_(std::make_unique<CharacterPlatform>(*this)) {}
// Defined here because the header only forward-declares CharacterPlatform, and unique_ptr needs
// the complete type to delete it.
PlayerController::~PlayerController() = default;

// ---------------------------------------------------------------- control operations

void PlayerController::left() {
    if (!Is_Actived || !Moveable) return;
    myspeedx = -speedx;
    dongzuoornot();
}

void PlayerController::right() {
    if (!Is_Actived || !Moveable) return;
    myspeedx = speedx;
    dongzuoornot();
}

void PlayerController::up() {
    // A dizzy character can still be steered sideways, but not up, down or into a jump.
    if (!Is_Actived || !Moveable || My_Character == Player_Status::Dizz) return;
    myspeedy = speedx;
    dongzuoornot();
}

void PlayerController::down() {
    if (!Is_Actived || !Moveable || My_Character == Player_Status::Dizz) return;
    myspeedy = -speedx;
    dongzuoornot();
}

void PlayerController::none() {
    // Moveable is not tested here, so letting go of the controls clears the speeds even while
    // movement is locked.
    if (!Is_Actived) return;
    myspeedx = 0;
    myspeedy = 0;
}

void PlayerController::Jump() {
    if (!Is_Actived || My_Character == Player_Status::Dizz) return;
    // With no jumps left the press is dropped, not queued, though it still ends a gesture below.
    if (jumpCount > 0) jumpPressed = true;
    dongzuoornot();
}

void PlayerController::dongzuoornot() {
    if (!Dongzuo_Pressed) return;
    // A main body is hidden by disabling its renderer, a clone by a special colour, so each is
    // tested its own way. A body that is already visible sends no call.
    bool hidden = IsBenti ? (my_sprite && !my_sprite->enabled())
                          : (my_sprite && my_sprite->color() == CharacterColors::kHiddenByGesture);
    if (hidden && platform_->isMine())
        platform_->callLatest<CharacterCalls::UnHideCharacter>(net::RpcTarget::AllBuffered);
}

void PlayerController::SwitchCharacter() {
    // This runs before the flip below, so Is_Actived still holds the old state: a body that was
    // active moves to the Other layers. Remote copies flip the flag but keep their layers.
    if (platform_->isMine()) {
        GameObject* hammer = HammerObj.get();
        if (Is_Actived) {
            setLayerIfDifferent(&gameObject(), layers::PlayerOther);
            setLayerIfDifferent(hammer, layers::HammerOther);
        } else {
            setLayerIfDifferent(&gameObject(), layers::PlayerActive);
            setLayerIfDifferent(hammer, layers::HammerActive);
        }
    }
    Is_Actived = !Is_Actived;
    // In any other status the body keeps the picture it has, so switching does not replace a dizzy
    // look.
    if (My_Character == Player_Status::Alive) {
        if (Is_Actived) {
            CharacterLook::showSprite(my_sprite.get(), Active_sprite);
        } else {
            CharacterLook::showSprite(my_sprite.get(), NotActive_sprite);
            AimAlready = false;
        }
    }
    if (Is_Actived && UIManager) {
        CharacterLook::hide(UIManager->OutOfTheCar_UI.get());
        CharacterLook::hide(UIManager->EnterOfTheCar_UI.get());
    }
}

float PlayerController::iceGaugeFill() const {
    // A gauge drawn without an image keeps its value in the field the stream carries.
    return platform_->hasImage(ice_Image.get()) ? platform_->imageFill(ice_Image.get()) : ice_fill;
}

// ---------------------------------------------------------------- remote calls

void PlayerController::My_Score(int score) {
    My_Score_In_This_Level = score;
    // A buffered score can arrive before this copy's activation has read its owner.
    world().log().info("我接受到了成绩" + platform_->ownerUserId() + "的成绩" +
                       std::to_string(score));
}

void PlayerController::Chat(const std::string& text) {
    if (TextMesh* bubble = My_ChatonCharacter.get()) {
        // Any client of the room can send this: shown capped and without markup.
        bubble->setText(net::escapeMarkup(net::cutToUtf16Units(text, 160)));
        CharacterLook::show(&bubble->gameObject());
    }
    // Back to zero steps shown, so a second message gets a full count of its own.
    chat_displaytime = 0;
}

void PlayerController::writeStream(net::StreamWriter& writer) {
    CharacterStateStream::write(*this, writer);
}

void PlayerController::readStream(net::StreamReader& reader) {
    CharacterStateStream::read(*this, reader);
}

// ---------------------------------------------------------------- activation

void PlayerController::awake() {
    // Handlers exist from creation on, so buffered calls replayed at once find them.
    if (auto* view = gameObject().getComponent<NetworkView>()) {
        view->handle(CharacterCalls::Chat, [this](const std::string& text) { Chat(text); });
        view->handle(CharacterCalls::My_Score, [this](int32_t score) { My_Score(score); });
    }
    registerStatusCalls();
    registerHookAndHammerCalls();
    registerBondCalls();
    registerRequestCalls();
    if (auto* view = gameObject().getComponent<NetworkView>()) {
        if (auto* looks = gameObject().getComponent<CustomLooks>())
            looks->registerCalls(*this, *view);
        // The check covers the whole call list, so it has to follow every registration above, the
        // look calls included.
        view->checkHandlers(CharacterCalls::kList);
    }
}

void PlayerController::start() {
    activate();
}

void PlayerController::activate() {
    // Inside this class the UIManager field hides the class of the same name, hence the hh::
    // below. The board may be null, so each later use tests it.
    World& w = world();
    // 1. The level's controller and its collider choice.
    UIManager = hh::UIManager::Instance(w);
    if (UIManager && UIManager->Multiplayer) platform_->useBoxCollider(UIManager->FrictionMat);

    // 2. Hook length and the parts found on the character.
    if (UIManager) gouziLength = UIManager->Gouzilength;
    Mycam = Camera::main(w);
    // The aim marker is found by position, as the panel's last child: with four children it is
    // index 3. A child added after it would be taken instead.
    if (GameObject* shipin = Shipin_UI.get(); shipin && shipin->transform().childCount() > 0)
        Mask = &shipin->transform().child(shipin->transform().childCount() - 1)->gameObject();
    platform_->prepareHookLineCollider(MyGouzi.get());

    // 3. Status.
    setStatus(Player_Status::Alive);
    setHookStatus(Gouzi_Status::None);
    platform_->setColliderEnabled(HammerObj.get(), false);
    recovertime = OriginalRecovertime;

    // 4. Registration and owner.
    bool owned = platform_->isMine();
    // Clones register too, which is why mainBodyOf tests IsBenti. It cannot match this entry until
    // the owner id is filled in just below.
    if (UIManager) UIManager->AllPlayers.emplace_back(this);
    PlayerIDinRoom = platform_->ownerActorNumber();
    My_UserID = platform_->ownerUserId();

    // 5. Name label.
    if (TextMesh* label = NickName.get()) {
        // The clone's label builds on the main body's: "Ann" gives "Ann<分身>". Without a linked
        // main body or its label the text stays as it was.
        if (IsBenti) {
            label->setText(owned ? platform_->localNickName() : platform_->ownerNickName());
        } else if (PlayerController* main = First_player.get(); main && main->NickName) {
            label->setText(main->NickName->text() + "<分身>");
        }
    }

    // 6. The level's short name, a setting of each level's board.
    if (owned && IsBenti)
        guankaname = UIManager && !UIManager->progressKey.empty() ? UIManager->progressKey
                                                                  : std::string("GuankaName");

    // 7. Thorn slots and the look chosen in the owner's player properties.
    if (owned) {
        // Cleared first so that no slot is listed twice; three stick children give 0, 1, 2.
        ci.clear();
        if (GameObject* sticks = Stick_Parent.get())
            for (int i = 0; i < sticks->transform().childCount(); ++i) ci.push_back(i);
    }
    applyLookFromProperties(owned);

    // 8. Hook set-up and size.
    if (UIManager) Gouzi_Circle = UIManager->Circle_Button;
    originalx = transform().localScale().x;
    changesizeoriginalx = 0.35375f;
    hookSetUp();

    // 9. Identity as a hook target; the steered pair.
    if (owned) {
        RandomID = std::to_string(w.random().range(-10000, 10000));
        // The main body fills in the board's pair for both bodies, so the clone skips this. Remote
        // copies must not touch the pair, which belongs to the local player.
        if (IsBenti) {
            if (UIManager) {
                UIManager->FirstPlayer = this;
                UIManager->SecondPlayer = Second_player;
            }
            setLayerIfDifferent(&gameObject(), layers::PlayerActive);
            setLayerIfDifferent(HammerObj.get(), layers::HammerActive);
        }
    }

    // 10. The best time stored for this level.
    if (owned && IsBenti) {
        const std::string& scene = w.scenes().activeName();
        // 99999 stands for no stored time, the same value the field starts with.
        My_Score_In_This_Level = w.prefs().hasKey(scene) ? w.prefs().getInt(scene) : 99999;
        // This copy already has the value, so only the others are told; buffering lets players who
        // join later receive it too.
        platform_->call<CharacterCalls::My_Score>(net::RpcTarget::OthersBuffered,
                                                  My_Score_In_This_Level);
    }

    // 11. Night levels.
    if (UIManager && UIManager->NightMode) CharacterLook::applyNight(*this);

    activated_ = true;
}

void PlayerController::applyLookFromProperties(bool owned) {
    // Both ways lead to the same player's properties: the owned copy reads the local player's, a
    // remote copy those of its owner.
    auto prop = [&](const std::string& key) {
        return owned ? platform_->localProperty(key) : platform_->ownerProperty(key);
    };
    auto hide = prop("HideJiaoYa");
    // A missing key counts as "no" and shows the feet, while any text other than yes or no leaves
    // them as they are.
    std::string hideFeet = hide ? hide->asString() : "no";
    if (hideFeet == "yes" || hideFeet == "no")
        CharacterLook::setFeetVisible(*this, hideFeet == "no");
    // A missing or unexpected value keeps the lock's current state; the hammer's lock below
    // follows the same rule.
    if (auto lock = prop("LockSkin");
        lock && (lock->asString() == "yes" || lock->asString() == "no"))
        skinlocked = lock->asString() == "yes";
    if (auto lock = prop("LockChuizi");
        lock && (lock->asString() == "yes" || lock->asString() == "no"))
        chuizilocked = lock->asString() == "yes";

    // Custom pictures: without a chosen file the template's look stays and counts as loaded.
    auto body = prop("ZiDingyiID");
    if (!body || body->asString().empty()) {
        usecustomcharacter = false;
        Customskinloaded = true;
    } else {
        usecustomcharacter = true;
        // A remote copy only notes that a custom picture is in use. The file lies with the owner,
        // whose picture arrives through remote calls.
        if (owned) loadcustomcharacterfromsaving(body->asString());
    }
    // Here a missing key differs from an empty one: missing leaves the hammer's model and flags
    // untouched, empty marks the template's look as loaded.
    if (auto hammer = prop("ZiDingyiIDchuizi")) {
        if (auto weapon = prop("WeaponID"); weapon && weapon->isNumber())
            CharacterLook::chooseHammerModel(*this, static_cast<int>(weapon->asInt()));
        if (hammer->asString().empty()) {
            usecustomchuizi = false;
            Customchuiziloaded = true;
        } else {
            usecustomchuizi = true;
            if (owned) loadcustomchuizifromsaving(hammer->asString());
        }
    }
}

void PlayerController::onDestroy() {
    releaseHookOnDestroy();
}

// ---------------------------------------------------------------- loops

void PlayerController::fixedStep() {
    if (!activated_) return;
    stepEveryCopy();
    // Without a connection neither branch runs, yet the shared step before and the hook step after
    // still do.
    if (platform_->connected()) {
        if (platform_->isMine())
            stepOwned();
        else
            stepRemote();
    }
    hookSpringAndRelease();  // D
}

void PlayerController::frameStep() {
    if (!activated_ || !platform_->connected() || !platform_->isMine() || !Is_Actived) return;
    // In circle-button mode the hook is handled only while that button is visible. The reference
    // is fetched again here if activation found none.
    if (UIManager && UIManager->CircleGou) {
        if (!Gouzi_Circle) Gouzi_Circle = UIManager->Circle_Button;
        GameObject* circle = Gouzi_Circle.get();
        if (!circle || !circle->activeInHierarchy()) return;
    }
    Gouzi();
}

void PlayerController::afterFrame() {
    if (!activated_ || !platform_->connected() || !platform_->isMine()) return;
    // Done before the countdown, so a living character enters it with zero recovery time, whatever
    // activation had put there.
    if (My_Character == Player_Status::Alive) recovertime = 0;
    deathCountdownAndRevival();
}

}  // namespace hh
