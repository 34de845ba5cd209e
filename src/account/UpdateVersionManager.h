#pragma once

#include <optional>
#include <string>

#include "lobby/LoginActions.h"
#include "platform/core/Component.h"
#include "platform/core/TextFormat.h"
#include "platform/store/StoreClient.h"

namespace hh {

class NetworkManager;
class SignInDialog;
class StoreLinks;
class UiText;

// Compares the app's version with the one the update server publishes, offers the update or
// signs the player in, and offers signing out and in again.
class UpdateVersionManager : public Component, public LoginActions {
    HH_COMPONENT(UpdateVersionManager)
  public:
    std::string VersionURL;  // empty: version.txt of the configured update server
    std::optional<Version> curVersion;
    std::optional<Version> onlineVersion;
    Ref<GameObject> NewVersion_UI;
    Ref<UiText> Versionresult;
    Ref<StoreLinks> tap;
    std::optional<StoreAccount> tdsUser;
    Ref<GameObject> loading;
    Ref<NetworkManager> thismanager;
    Ref<SignInDialog> signInDialog;
    Ref<UiText> accountLabel;  // who is signed in

    void start() override;
    void onDestroy() override;
    void visitFields(FieldVisitor& v) override;
    bool runAction(std::string_view name, const std::string& argument) override;

    void CheckVersion();
    void TapUserLoginAsync();
    void loginnow() { TapUserLoginAsync(); }
    void logoutnow() { LogoutAsync(); }
    void LogoutAsync();
    void DonlowdNewestVersion() { NewVersion_Download(); }
    void NewVersion_Download();
    void Giveup();
    void NotNoticeAnyMore();

    // The comparison of the version check: the published text against the app's version.
    enum class VersionCheck { Current, Differs, NotAVersion };
    static VersionCheck compare(const std::string& published, const std::string& app);

  private:
    void startUp();
    void versionArrived(int status, const std::string& body, const std::string& error);
    void signedIn(const StoreAccount& account);
    void storeFailed(const StoreError& error);
    void showAccount();
    uint64_t versionRequest_ = 0;
};

}  // namespace hh
