#pragma once

#include "lobby/LoginActions.h"
#include "platform/core/Component.h"

namespace hh {

class Tools;

// The save dialog: save as a new look, or ask before overwriting the look that was reopened.
class Yigong_function : public Component, public LoginActions {
    HH_COMPONENT(Yigong_function)
  public:
    Ref<GameObject> Save_UI, ifoverrite, savesuc;
    Ref<Tools> tools;
    Ref<GameObject> overwriteQuestion;  // the question's text, naming the file

    void visitFields(FieldVisitor& v) override;
    bool runAction(std::string_view name, const std::string& argument) override;

    void showsaveui();
    void hidesaveui();
    // The overwrite question, only for a reopened look; a new picture can only be saved new.
    void askoverwrite();
    void hideoverwrite();
    void savesuccess();
};

}  // namespace hh
