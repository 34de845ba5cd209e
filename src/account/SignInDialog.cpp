/*
 * Carries a sign-in from the opened dialog to a single answer for whoever asked. open() stores the
 * callback and activates the game object; button actions arrive by name and start a store request
 * with answer() as its reply handler. A failed reply leaves the dialog open with a message, while
 * success and cancelling both go through finish(), which hides it and runs the callback. busy_
 * holds back further requests while a reply is awaited.
 */
#include "SignInDialog.h"

#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiText.h"

namespace hh {

namespace {

const ActionTable<SignInDialog>& actions() {
    using D = SignInDialog;
    static const ActionTable<D> table{{
        {"DeviceSignIn", [](D& d, const std::string&) { d.DeviceSignIn(); }},
        {"SignIn", [](D& d, const std::string&) { d.SignIn(); }},
        {"SignUp", [](D& d, const std::string&) { d.SignUp(); }},
        {"Cancel", [](D& d, const std::string&) { d.Cancel(); }},
    }};
    return table;
}

}  // namespace

bool SignInDialog::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

void SignInDialog::visitFields(FieldVisitor& v) {
    v.field("userField", userField);
    v.field("passwordField", passwordField);
    v.field("message", message);
}

// The tests run from specific to general: code 0 stands for no connection, then come the named
// errors, then 503. Anything else shows its number, so an unlisted error with code 500 reads
// "登录失败（500）".
std::string SignInDialog::describe(const StoreError& e) {
    if (e.code == 0) return "无法连接账号服务器，请检查网络";
    if (e.errorCode == "wrong_credentials") return "用户名或密码错误";
    if (e.errorCode == "username_taken") return "这个用户名已经被注册了";
    if (e.errorCode == "bad_username") return "用户名要3到32位，只能用字母、数字和 _ . -";
    if (e.errorCode == "bad_password") return "密码要6到128个字符";
    if (e.errorCode == "banned") return "该账号已被封禁";
    if (e.code == 503) return "服务器繁忙，请稍后再试";
    return "登录失败（" + std::to_string(e.code) + "）";
}

void SignInDialog::open(Finished done) {
    // A second request while one is open waits for the same answer.
    if (done_ && isOpen()) {
        auto first = std::move(done_);
        // Each further request wraps the callbacks before it, so they run in the order they asked
        // and all get the same answer.
        done_ = [first, done](std::optional<StoreAccount> a, const StoreError& e) {
            first(a, e);
            done(a, e);
        };
        return;
    }
    done_ = std::move(done);
    // Cancelling during a request leaves busy_ set; without this reset the reopened dialog would
    // ignore its buttons until the old reply came.
    busy_ = false;
    show("");
    gameObject().setActive(true);
}

bool SignInDialog::isOpen() const {
    return gameObject().activeSelf();
}

void SignInDialog::show(const std::string& text) {
    if (UiText* t = message.get()) t->setText(text);
}

// Builds the reply handler and also marks the dialog busy, so call it only when a request is
// really being sent.
StoreClient::Done<StoreAccount> SignInDialog::answer() {
    busy_ = true;
    show("正在登录…");
    Ref<SignInDialog> self(this);
    return [self](std::optional<StoreAccount> account, const StoreError& error) {
        // The dialog may be destroyed before the reply comes, so the handler holds a Ref and
        // checks it.
        SignInDialog* d = self.get();
        if (!d) return;
        d->busy_ = false;
        if (!account) {
            d->show(describe(error));
            return;
        }
        d->finish(account, {});
    };
}

void SignInDialog::DeviceSignIn() {
    if (busy_) return;
    world().service<StoreClient>().signInWithDevice(answer());
}

void SignInDialog::SignIn() {
    if (busy_) return;
    std::string user = userField ? userField->text() : "";
    std::string password = passwordField ? passwordField->text() : "";
    // Checked before answer() is called; otherwise an empty field would leave the dialog busy with
    // no reply to release it.
    if (user.empty() || password.empty()) return show("请输入用户名和密码");
    world().service<StoreClient>().signIn(user, password, answer());
}

void SignInDialog::SignUp() {
    if (busy_) return;
    std::string user = userField ? userField->text() : "";
    std::string password = passwordField ? passwordField->text() : "";
    if (user.empty() || password.empty()) return show("请输入用户名和密码");
    world().service<StoreClient>().signUp(user, password, answer());
}

void SignInDialog::Cancel() {
    finish(std::nullopt, {StoreClient::kCancelled, "cancelled", "登录取消"});
}

void SignInDialog::finish(std::optional<StoreAccount> account, const StoreError& error) {
    if (InputField* p = passwordField.get()) p->setTextWithoutNotify("");
    gameObject().setActive(false);
    // Emptied before the call, so a callback that opens the dialog again can store a new one, and
    // a second finish() finds nothing to run.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(std::move(account), error);
}

void SignInDialog::frameStep() {
    // The password shows as dots; the field keeps the typed text.
    InputField* p = passwordField.get();
    UiText* shown = p ? p->textComponent() : nullptr;
    if (!shown || p->text().empty()) return;
    std::string dots;
    // One dot per character rather than per byte: "密码" is six bytes in UTF-8 but shows two dots.
    for (size_t i = 0, n = utf8Length(p->text()); i < n; ++i) dots += "●";
    shown->setText(dots);
}

}  // namespace hh
