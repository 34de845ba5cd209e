#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/accounts/AccountStore.h"
#include "services/accounts/FriendStore.h"
#include "services/accounts/SharedDatabase.h"
#include "services/analytics/AnalyticsStore.h"
#include "services/files/BlacklistFile.h"
#include "services/http/HttpHost.h"
#include "services/http/HttpServicesSettings.h"

namespace hh::http {

// The HTTP side of hookhammer-server: the accounts service (accounts, sessions, tickets,
// friends, analytics sink) on one port and the update files on another, with the blacklist
// that sign-in and the room service both enforce.
class HttpServices {
  public:
    using LogSink = std::function<void(std::string_view)>;

    HttpServices(HttpServicesSettings settings, std::string ticketSecret, LogSink log = {});
    ~HttpServices();
    HttpServices(const HttpServices&) = delete;
    HttpServices& operator=(const HttpServices&) = delete;

    // Opens (and migrates) the database and starts listening; false with a reason.
    bool start(std::string& error);
    void stop();

    uint16_t accountsPort() const { return accountsHost_ ? accountsHost_->port() : 0; }
    uint16_t filesPort() const { return filesHost_ ? filesHost_->port() : 0; }
    files::BlacklistFile& blacklist() { return blacklist_; }
    accounts::AccountStore* accountStore() { return accounts_.get(); }
    accounts::FriendStore* friendStore() { return friends_.get(); }
    // Whether two accounts are friends: the room servers' friend check.
    bool areFriends(const std::string& userId, const std::string& otherId);
    analytics::AnalyticsStore* analyticsStore() { return analytics_.get(); }

  private:
    bool openDatabase(std::string& error);

    HttpServicesSettings settings_;
    std::string ticketSecret_;
    LogSink log_;
    files::BlacklistFile blacklist_;
    accounts::SharedDatabase database_;
    std::unique_ptr<accounts::AccountStore> accounts_;
    std::unique_ptr<accounts::FriendStore> friends_;
    std::unique_ptr<analytics::AnalyticsStore> analytics_;
    std::unique_ptr<HttpHost> accountsHost_;
    std::unique_ptr<HttpHost> filesHost_;
};

}  // namespace hh::http
