#pragma once

#include <functional>
#include <optional>
#include <string>

#include "lobby/LoginActions.h"
#include "platform/core/Component.h"
#include "platform/store/StoreClient.h"

namespace hh {

class InputField;
class UiText;

// The accounts service's sign-in dialog: "this device" in one click, or a user name and
// password to sign in or register. Errors are shown in words the player reads.
class SignInDialog : public Component, public LoginActions {
    HH_COMPONENT(SignInDialog)
  public:
    using Finished = std::function<void(std::optional<StoreAccount>, const StoreError&)>;

    Ref<InputField> userField;
    Ref<InputField> passwordField;
    Ref<UiText> message;

    // Shows the dialog; `done` runs once, with the account or the error (cancelled included).
    void open(Finished done);
    bool isOpen() const;

    void DeviceSignIn();
    void SignIn();
    void SignUp();
    void Cancel();

    void frameStep() override;
    void visitFields(FieldVisitor& v) override;
    bool runAction(std::string_view name, const std::string& argument) override;

    static std::string describe(const StoreError& error);

  private:
    StoreClient::Done<StoreAccount> answer();
    void finish(std::optional<StoreAccount> account, const StoreError& error);
    void show(const std::string& text);

    Finished done_;
    bool busy_ = false;
};

}  // namespace hh
