#pragma once

#include <filesystem>
#include <string>

#include "lobby/LoginActions.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hh {

class Tools;
class UiImage;

// Picture import for the stamp tool: the desktop's file chooser picks a PNG or JPEG file, which is
// checked, shrunk to fit the look's frame and becomes the stamped picture.
class open : public Component, public LoginActions {
    HH_COMPONENT(open)
  public:
    Ref<GameObject> myhead;  // the stamp tool's panel
    Ref<UiImage> myicon;     // shows the chosen picture
    Ref<Tools> tools;

    void visitFields(FieldVisitor& v) override;
    bool runAction(std::string_view name, const std::string& argument) override;

    void OpenDirectory(const std::string& type);
    void changephoto(const std::string& type);
    // The chosen file; false (with a notice, the stamp unchanged) when it is refused.
    bool usePicture(const std::filesystem::path& file);

  private:
    void choose();
    Vec2 iconBox_;
};

}  // namespace hh
