/*
 * Checks the published version at start and, if it equals the app's own, goes on to sign the
 * player in. The version request's reply leads either to the update panel or to the account query,
 * which falls back to the sign-in dialog when nobody is signed in. A successful sign-in is copied
 * to the network manager and the account label. Signing out runs the same sequence again. Replies
 * arrive later, so each callback holds a Ref and checks that the component still exists.
 */
#include "UpdateVersionManager.h"

#include "SignInDialog.h"
#include "StoreLinks.h"
#include "lobby/NetworkManager.h"
#include "lobby/SceneObjects.h"
#include "platform/core/World.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiText.h"
#include "platform/web/Application.h"
#include "platform/web/ServiceAddresses.h"
#include "platform/web/WebRequests.h"

namespace hh {

namespace {

const ActionTable<UpdateVersionManager>& actions() {
    using U = UpdateVersionManager;
    static const ActionTable<U> table{{
        {"CheckVersion", [](U& u, const std::string&) { u.CheckVersion(); }},
        {"TapUserLoginAsync", [](U& u, const std::string&) { u.TapUserLoginAsync(); }},
        {"loginnow", [](U& u, const std::string&) { u.loginnow(); }},
        {"logoutnow", [](U& u, const std::string&) { u.logoutnow(); }},
        {"DonlowdNewestVersion", [](U& u, const std::string&) { u.DonlowdNewestVersion(); }},
        {"Giveup", [](U& u, const std::string&) { u.Giveup(); }},
        {"NotNoticeAnyMore", [](U& u, const std::string&) { u.NotNoticeAnyMore(); }},
    }};
    return table;
}

}  // namespace

bool UpdateVersionManager::runAction(std::string_view name, const std::string& argument) {
    return actions().run(*this, name, argument);
}

void UpdateVersionManager::visitFields(FieldVisitor& v) {
    v.field("VersionURL", VersionURL);
    v.field("NewVersion_UI", NewVersion_UI);
    v.field("Versionresult", Versionresult);
    v.field("loading", loading);
    v.field("thismanager", thismanager);
    v.field("signInDialog", signInDialog);
    v.field("accountLabel", accountLabel);
}

namespace {

// version.txt holds one version; white space around it is not part of it.
std::optional<Version> parseVersion(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    size_t b = text.find_first_not_of(kSpace);
    if (b == std::string_view::npos) return std::nullopt;
    // For " 1.4.2\r\n" the first kept character is at 1 and the last at 5, so the length is 5 - 1
    // + 1 = 5 and "1.4.2" is parsed. Text of nothing but white space has already returned above.
    return Version::parse(text.substr(b, text.find_last_not_of(kSpace) - b + 1));
}

}  // namespace

UpdateVersionManager::VersionCheck UpdateVersionManager::compare(const std::string& published,
                                                                 const std::string& app) {
    auto online = parseVersion(published);
    auto current = parseVersion(app);
    if (!online || !current) return VersionCheck::NotAVersion;
    // Just equality is tested, so an app newer than the published version also counts as Differs.
    return *online == *current ? VersionCheck::Current : VersionCheck::Differs;
}

void UpdateVersionManager::start() {
    // Looked up on the same game object; NewVersion_Download() copes with it being absent.
    tap = gameObject().getComponent<StoreLinks>();
    startUp();
}

void UpdateVersionManager::onDestroy() {
    // Zero means no request is under way. The service is looked up with findService() and skipped
    // if it is gone.
    if (versionRequest_)
        if (auto* web = world().findService<WebRequests>()) web->cancel(versionRequest_);
}

void UpdateVersionManager::startUp() {
    // The accounts service stands in for the store's SDK; it needs no set-up of its own
    // beyond its address, which is a setting.
    showAccount();
    CheckVersion();
}

void UpdateVersionManager::CheckVersion() {
    auto& web = world().service<WebRequests>();
    // A repeated check replaces the one under way, so a single reply is handled.
    if (versionRequest_) web.cancel(versionRequest_);
    std::string url = VersionURL.empty()
                          ? world().service<ServiceAddresses>().updateUrl + "/version.txt"
                          : VersionURL;
    Ref<UpdateVersionManager> self(this);
    versionRequest_ = web.get(url, [self](const HttpResponse& res) {
        if (UpdateVersionManager* u = self.get()) {
            // Cleared before the reply is handled, so that a later check or onDestroy() does not
            // cancel a request that has already finished.
            u->versionRequest_ = 0;
            u->versionArrived(res.status, res.body, res.error);
        }
    });
}

void UpdateVersionManager::versionArrived(int status, const std::string& body,
                                          const std::string& error) {
    Log& log = world().log();
    // A failed check is logged and ends here, with neither the update panel nor a sign-in. Status
    // 0 has no HTTP answer, so the error text is logged; a 404 is logged as "HTTP/1.1 404".
    if (status != 200) {
        log.info(status == 0 ? error : "HTTP/1.1 " + std::to_string(status));
        return;
    }
    const std::string app = world().service<Application>().version();
    onlineVersion = parseVersion(body);
    curVersion = parseVersion(app);
    // compare() parses the same two texts again, so in the Differs and Current cases both
    // optionals above hold a value and may be dereferenced.
    switch (compare(body, app)) {
        case VersionCheck::NotAVersion:
            // At most 64 bytes are logged, because the reply may be a whole web page instead of a
            // version.
            log.info("版本文件无法识别: " + body.substr(0, 64));
            return;
        case VersionCheck::Differs:
            log.info("当前版本不是最新版本(" + curVersion->toString() + "),请及时更新到最新版本(" +
                     onlineVersion->toString() + ")");
            // Sign-in is not started from this branch; only a matching version leads on to it.
            setActive(NewVersion_UI, true);
            break;
        case VersionCheck::Current:
            log.info("当前版本已经是最新版本(" + curVersion->toString() + ")");
            if (UiText* t = Versionresult.get()) t->setText("当前版本已经是最新版本");
            TapUserLoginAsync();
            break;
    }
    log.info("版本检测完成!");
}

// Asks for the current account first, so the dialog opens only if there is none to continue with.
void UpdateVersionManager::TapUserLoginAsync() {
    Ref<UpdateVersionManager> self(this);
    world().service<StoreClient>().currentUser(
        [self](std::optional<StoreAccount> account, const StoreError& error) {
            UpdateVersionManager* u = self.get();
            if (!u) return;
            if (account) {
                u->world().log().info("已登录 " + account->objectId);
                u->signedIn(*account);
                return;
            }
            // Codes 0 and 401 both go on to the dialog, where the player can try again. Any other
            // error is just logged.
            if (error.code != 0 && error.code != 401) return u->storeFailed(error);
            u->world().log().info("当前未登录");
            SignInDialog* dialog = u->signInDialog.get();
            if (!dialog) return;
            dialog->open([self](std::optional<StoreAccount> a, const StoreError& e) {
                // Checked anew, since the dialog can stay open for long after the outer callback
                // has returned.
                UpdateVersionManager* v = self.get();
                if (!v) return;
                if (!a) return v->storeFailed(e);
                v->world().log().info("login sucess:" + a->objectId);
                v->signedIn(*a);
            });
        });
}

void UpdateVersionManager::signedIn(const StoreAccount& account) {
    tdsUser = account;
    showAccount();
    if (NetworkManager* n = thismanager.get()) {
        // The name is in place before the manager's signedIn() runs. The input field is filled
        // without notifying, so its change handlers do not take this for typing.
        n->playername = account.nickname;
        if (InputField* f = n->Textname.get()) f->setTextWithoutNotify(account.nickname);
        n->DonlowdBlackList();
        n->signedIn();
    }
}

void UpdateVersionManager::storeFailed(const StoreError& error) {
    world().log().info("encounter exception:" + std::to_string(error.code) +
                       " message:" + error.message);
    if (error.code == StoreClient::kCancelled) world().log().info("登录取消");
}

void UpdateVersionManager::showAccount() {
    UiText* t = accountLabel.get();
    if (!t) return;
    t->setText(tdsUser ? "账号：" + tdsUser->nickname : "未登录");
}

void UpdateVersionManager::LogoutAsync() {
    // The account is dropped at once and the label below changes without waiting for the store.
    // When the sign-out is done, startUp() checks the version again, which can lead back to the
    // dialog.
    tdsUser.reset();
    Ref<UpdateVersionManager> self(this);
    world().service<StoreClient>().signOut([self] {
        if (UpdateVersionManager* u = self.get()) u->startUp();
    });
    showAccount();
}

void UpdateVersionManager::NewVersion_Download() {
    if (StoreLinks* links = tap.get(); links && links->HasStoreApp()) {
        links->UpdateGame();
        return;
    }
    std::string page = world().service<ServiceAddresses>().link("download");
    if (page.empty()) {
        world().log().info("没有设置下载页面");
        return;
    }
    // The page is opened before the app quits. Without a configured page the method has returned
    // above and the app keeps running.
    world().service<Application>().openUrl(page);
    world().service<Application>().quit();
}

void UpdateVersionManager::Giveup() {
    world().service<Application>().quit();
}

void UpdateVersionManager::NotNoticeAnyMore() {
    world().prefs().setString("NotNoticeAnymoreGonggao1", "yes");
}

}  // namespace hh
