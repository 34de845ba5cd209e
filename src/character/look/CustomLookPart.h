#pragma once

#include <memory>
#include <span>
#include <string>

#include "character/look/CustomLooks.h"
#include "platform/core/Component.h"

namespace hh {

class Image;
struct Sprite;

// Custom looks on one character copy: the owner's own pictures loaded from its data folder,
// shown on the main body and its clone and sent (buffered) to the others; other players'
// pictures received, checked and shown. Received pieces are another player's bytes: anything
// outside the limits of looks::Base64ToTexture2d keeps the current look and stores nothing.
class CustomLookPart final : public Component, public CustomLooks {
    HH_COMPONENT(CustomLookPart)
  public:
    void registerCalls(PlayerController& body, NetworkView& view) override;
    void loadBody(PlayerController& body, const std::string& fileName) override;
    void loadHammer(PlayerController& body, const std::string& fileName) override;

    // A received body / hammer picture shown on the main body and its clone.
    void loadtexturefor_kuilei(PlayerController& body, const Image& picture);
    void loadchuizifor_kuilei(PlayerController& body, const Image& picture);

    // What a main body does with another player's pieces; false when they were refused or
    // repeat the look already shown.
    bool receiveBody(PlayerController& body, std::span<const std::string> pieces);
    bool receiveHammer(PlayerController& body, std::span<const std::string> pieces);

  private:
    std::shared_ptr<Sprite> makeSprite(const Image& picture, float pivotX, float pivotY);
    bool receive(PlayerController& body, std::span<const std::string> pieces, bool hammer);
    void applyBody(PlayerController& body, const std::shared_ptr<Sprite>& sprite);
    void applyHammer(PlayerController& body, const std::shared_ptr<Sprite>& sprite);
};

}  // namespace hh
