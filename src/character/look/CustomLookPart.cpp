/*
 * Dresses a character in pictures of the player's own, one for the body and one for the hammer,
 * and shares them with the other players. A local picture is read from the data folder, fitted to
 * size, shown, then encoded as text pieces and sent through the NetworkView. Received pieces go
 * the opposite way: they are checked, decoded, scaled and shown by the same apply functions. Both
 * paths keep the current pieces in the character's `splitstring` or `splitstring_Chuizi`, which is
 * how a repeated look is recognised. Only the main body loads or answers the calls, and it dresses
 * its clone as well.
 */
#include "character/look/CustomLookPart.h"

#include <vector>

#include "character/look/CharacterLook.h"
#include "character/model/PlayerController.h"
#include "character/net/CharacterCalls.h"
#include "platform/core/World.h"
#include "platform/image/LookCodec.h"
#include "platform/image/Png.h"
#include "platform/net/world/NetworkView.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace hh {

namespace {
constexpr Vec2 kBodyPivot{0.5f, 0.3f};
constexpr Vec2 kHammerPivot{0.69f, 0.27f};

SpriteRenderer* rendererOf(GameObject* object) {
    return object ? object->getComponent<SpriteRenderer>() : nullptr;
}

// All or nothing: one argument that is not text discards the whole list. The flag is needed
// because an empty result alone could also mean that the call had no arguments.
std::vector<std::string> stringArguments(const net::Value::Array& args, bool& allStrings) {
    std::vector<std::string> pieces;
    allStrings = true;
    pieces.reserve(args.size());
    for (const net::Value& v : args) {
        if (!v.isString()) {
            allStrings = false;
            return {};
        }
        pieces.push_back(v.asString());
    }
    return pieces;
}

std::optional<Image> readPicture(World& w, const std::string& fileName) {
    auto bytes = w.dataFolder().read(fileName);
    if (!bytes) return std::nullopt;
    // The span only points into `bytes`, so the decoding has to finish while `bytes` is still
    // alive.
    std::span<const uint8_t> png(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    return decodePng(png);
}
}  // namespace

// The handlers hold plain pointers to this part and to the body, so both must live for as long as
// the view can deliver these calls.
void CustomLookPart::registerCalls(PlayerController& body, NetworkView& view) {
    // Clones ignore the calls: the main body shows what it receives on its clone as well.
    PlayerController* self = &body;
    auto bind = [&](std::string_view name, bool hammer) {
        view.onRpcRaw(std::string(name),
                      [this, self, hammer](const net::Value::Array& args, const net::RpcSender&) {
                          if (!self->IsBenti) return;
                          bool allStrings = false;
                          auto pieces = stringArguments(args, allStrings);
                          if (!allStrings) {
                              world().log().warning("custom look refused: a piece is not text");
                              return;
                          }
                          receive(*self, pieces, hammer);
                      });
    };
    bind(CharacterCalls::TransferTexture, false);
    bind(CharacterCalls::TransferTexture_Chuizi, true);
}

// Wraps the picture in a texture and a sprite and registers the sprite with RenderAssets, because
// the renderers are given sprites by name. The result can be null, in which case nothing is
// registered and the callers leave the look unchanged.
std::shared_ptr<Sprite> CustomLookPart::makeSprite(const Image& picture, float pivotX,
                                                   float pivotY) {
    auto texture = std::make_shared<Texture2D>(picture);
    auto sprite = Sprite::create(
        texture,
        Rect{0, 0, static_cast<float>(picture.width()), static_cast<float>(picture.height())},
        {pivotX, pivotY});
    if (sprite) world().service<RenderAssets>().addSprite(sprite);
    return sprite;
}

// The sprite must not be null, as its name is read at once. Body and clone get the same treatment,
// and a missing clone is skipped.
void CustomLookPart::applyBody(PlayerController& body, const std::shared_ptr<Sprite>& sprite) {
    // A custom look has no separate inactive or hit picture.
    for (PlayerController* copy : {&body, body.Second_player.get()}) {
        if (!copy) continue;
        // All three state pictures get the same name, so a later switch between active, inactive
        // and hit keeps the custom look.
        copy->Active_sprite = copy->NotActive_sprite = copy->Dizz_sprite = sprite->name;
        if (SpriteRenderer* r = copy->my_sprite.get()) r->setSprite(sprite->name);
        if (GameObject* gauge = copy->DrunkCharacter.get()) {
            if (auto* image = gauge->getComponent<UiImage>()) image->setSprite(sprite->name);
            if (auto* rect = gauge->getComponent<RectTransform>())
                rect->setAnchoredPosition({0.5f, 20.2f});
            gauge->transform().setLocalScale({1.239f, 1, 1.077f});
        }
        // The shadow uses the same picture in the faint shadow colour, so its outline matches the
        // new body.
        if (SpriteRenderer* shadow = rendererOf(copy->Shadow.get())) {
            shadow->setSprite(sprite->name);
            shadow->setColor(CharacterColors::kPictureShadow);
        }
        copy->Customskinloaded = true;
    }
}

void CustomLookPart::applyHammer(PlayerController& body, const std::shared_ptr<Sprite>& sprite) {
    for (PlayerController* copy : {&body, body.Second_player.get()}) {
        if (!copy) continue;
        if (SpriteRenderer* r = copy->my_hammercolor.get()) r->setSprite(sprite->name);
        // Must follow the sprite change above, since the shadow copies whatever sprite the hammer
        // shows at that moment.
        CharacterLook::showHammerSpriteOnShadow(*copy);
        copy->Customchuiziloaded = true;
    }
}

void CustomLookPart::loadtexturefor_kuilei(PlayerController& body, const Image& picture) {
    if (auto sprite = makeSprite(picture, kBodyPivot.x, kBodyPivot.y)) applyBody(body, sprite);
}

void CustomLookPart::loadchuizifor_kuilei(PlayerController& body, const Image& picture) {
    if (auto sprite = makeSprite(picture, kHammerPivot.x, kHammerPivot.y))
        applyHammer(body, sprite);
}

// Shows the picture locally first, then encodes and sends it. Without a NetworkView the look
// simply stays local.
void CustomLookPart::loadBody(PlayerController& body, const std::string& fileName) {
    if (!body.IsBenti) return;  // the main body dresses its clone
    auto picture = readPicture(world(), fileName);
    if (!picture) {
        world().log().warning("custom look file unreadable, the template's look stays: " +
                              fileName);
        // The flag is set on failure too, so it means that loading has finished, not that a custom
        // picture is showing.
        body.Customskinloaded = true;
        return;
    }
    // The picture is moved out here, so only `shown` may be used from this point on.
    Image shown = looks::fitToShownSize(std::move(*picture));
    loadtexturefor_kuilei(body, shown);
    body.Customskinloaded = true;
    // The fitted picture is encoded, not the original file, so the others receive what is
    // displayed here. The pieces are also kept in splitstring, where receive() compares against
    // them.
    body.My_CustomSkin = looks::Texture2DToBase64(shown);
    body.splitstring = looks::SplitString(body.My_CustomSkin);
    if (auto* view = gameObject().getComponent<NetworkView>()) {
        net::Value::Array args(body.splitstring.begin(), body.splitstring.end());
        // Players who join later get it too; a newer look replaces the cached one.
        view->sendRpc(std::string(CharacterCalls::TransferTexture), net::RpcTarget::OthersBuffered,
                      std::move(args), true);
    }
}

// Follows the same path as loadBody(), with the hammer's own pivot, fields and call name, so that
// one look can change without resending the other.
void CustomLookPart::loadHammer(PlayerController& body, const std::string& fileName) {
    if (!body.IsBenti) return;
    auto picture = readPicture(world(), fileName);
    if (!picture) {
        world().log().warning("custom hammer file unreadable, the chosen model stays: " + fileName);
        // As with the body, an unreadable file still counts as finished loading, and nothing is
        // sent.
        body.Customchuiziloaded = true;
        return;
    }
    Image shown = looks::fitToShownSize(std::move(*picture));
    loadchuizifor_kuilei(body, shown);
    body.Customchuiziloaded = true;
    body.My_CustomChuizi = looks::Texture2DToBase64(shown);
    body.splitstring_Chuizi = looks::SplitString(body.My_CustomChuizi);
    if (auto* view = gameObject().getComponent<NetworkView>()) {
        net::Value::Array args(body.splitstring_Chuizi.begin(), body.splitstring_Chuizi.end());
        view->sendRpc(std::string(CharacterCalls::TransferTexture_Chuizi),
                      net::RpcTarget::OthersBuffered, std::move(args), true);
    }
}

// Direct entry to the receiving path. The IsBenti test sits in the call handler and not in
// receive(), so callers of this method pick the right body themselves.
bool CustomLookPart::receiveBody(PlayerController& body, std::span<const std::string> pieces) {
    return receive(body, pieces, false);
}

bool CustomLookPart::receiveHammer(PlayerController& body, std::span<const std::string> pieces) {
    return receive(body, pieces, true);
}

// Returns true when a new look was accepted, and false when it repeats the current one or cannot
// be decoded. In both false cases the stored pieces and the display stay as they were.
bool CustomLookPart::receive(PlayerController& body, std::span<const std::string> pieces,
                             bool hammer) {
    std::vector<std::string>& current = hammer ? body.splitstring_Chuizi : body.splitstring;
    // Only the first piece decides whether a look is new.
    if (!current.empty() && !pieces.empty() && current.front() == pieces.front()) return false;
    std::string why;
    auto picture = looks::Base64ToTexture2d(pieces, &why);
    if (!picture) {
        world().log().warning(std::string("custom look refused, the current look stays: ") + why);
        return false;
    }
    // The pieces are stored only after decoding has succeeded. If a refused look were stored, a
    // later one with the same first piece would be dismissed as a repeat.
    current.assign(pieces.begin(), pieces.end());
    // The size limit is applied on the receiving side as well, so the displayed size does not
    // depend on what the sender did.
    Image shown = looks::ScaleTextureold(*picture, looks::kMaxWidth, looks::kMaxHeight);
    if (hammer)
        loadchuizifor_kuilei(body, shown);
    else
        loadtexturefor_kuilei(body, shown);
    return true;
}

}  // namespace hh
