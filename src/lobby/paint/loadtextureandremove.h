#pragma once

#include <memory>
#include <string>

#include "lobby/LoginActions.h"
#include "platform/core/Component.h"

namespace hh {

class LoadAllPic;
class RawImage;
class Texture2D;
class Tools;

// One row of a saved-looks list: its look's file name and picture, and what its buttons do
// with it (open it for painting, preview it, delete it; in the login scene, choose it as the
// character's look or hammer).
class loadtextureandremove : public Component, public LoginActions {
    HH_COMPONENT(loadtextureandremove)
  public:
    Ref<GameObject> Model;
    std::string texturename;
    std::shared_ptr<Texture2D> thistexture;
    Ref<Tools> mytool;
    Ref<LoadAllPic> load;
    Ref<RawImage> ChangeCustomCharacterSprite;

    void start() override;
    void visitFields(FieldVisitor& v) override;
    bool runAction(std::string_view name, const std::string& argument) override;

    void replacetexture();
    void replaceSprite();
    void replacetextureingame();
    void delete_();
    // The login scene's choices.
    void chooseAsLook();
    void chooseAsHammer();

  private:
    std::shared_ptr<Texture2D> loaded();
};

}  // namespace hh
