/*
 * Starts and stops two optional HTTP hosts, one for accounts and analytics and one for update
 * files. For accounts, start() first opens the database, migrates its tables and creates the
 * stores, because the routes are given references to them; only then does the host listen. The
 * account, friend and analytics stores share one database_ and one wall clock. Errors come back as
 * false with a text.
 */
#include "HttpServices.h"

#include <httplib.h>

#include <chrono>

#include "services/accounts/AccountRoutes.h"
#include "services/analytics/AnalyticsRoutes.h"
#include "services/files/UpdateFiles.h"

namespace hh::http {

namespace {

int64_t systemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

HttpServices::HttpServices(HttpServicesSettings settings, std::string ticketSecret, LogSink log)
    : settings_(std::move(settings)),
      ticketSecret_(std::move(ticketSecret)),
      log_(std::move(log)),
      blacklist_(settings_.blacklistPath()) {}

HttpServices::~HttpServices() {
    stop();
}

bool HttpServices::openDatabase(std::string& error) {
    accounts::DbError db;
    database_.connection =
        accounts::openDatabase(settings_.database, static_cast<int>(settings_.databaseBusyMs), db);
    // The order matters: the connection is tested first, so no migration runs without one, and the
    // first failure skips the rest and leaves its message in db.
    if (!database_.connection || !accounts::AccountStore::migrate(database_.db(), db) ||
        !accounts::FriendStore::migrate(database_.db(), db) ||
        !analytics::AnalyticsStore::migrate(database_.db(), db)) {
        error = "accounts database " + accounts::printableDatabaseName(settings_.database) + ": " +
                db.message;
        return false;
    }
    accounts::AccountRules rules;
    rules.passwordIterations = settings_.passwordIterations;
    // Widened to 64 bits before multiplying; 720 hours become 2592000 seconds.
    rules.sessionSeconds = int64_t{settings_.sessionHours} * 3600;
    rules.ticketSeconds = settings_.ticketSeconds;
    rules.ticketSecret = ticketSecret_;
    // The check asks blacklist_ at each call instead of copying its contents. It captures this,
    // which stays valid because the class can't be copied.
    accounts_ = std::make_unique<accounts::AccountStore>(
        database_, rules, [this](const std::string& id) { return blacklist_.contains(id); },
        systemSeconds);
    friends_ = std::make_unique<accounts::FriendStore>(database_, systemSeconds);
    analytics_ = std::make_unique<analytics::AnalyticsStore>(database_, systemSeconds);
    return true;
}

// With both services switched off this succeeds without opening anything. If the files host fails,
// an accounts host that is already listening keeps running until stop() or the destructor.
bool HttpServices::start(std::string& error) {
    if (settings_.accounts) {
        if (ticketSecret_.empty()) {
            error = "the accounts service needs --ticket-secret (it signs the room tickets)";
            return false;
        }
        if (!openDatabase(error)) return false;
        HttpHostOptions o{settings_.accountsBind, settings_.accountsPort, settings_.httpThreads,
                          settings_.maxBodyBytes};
        o.keepAliveSeconds = static_cast<int>(settings_.keepAliveSeconds);
        accountsHost_ = std::make_unique<HttpHost>(o);
        accounts::addAccountRoutes(accountsHost_->server(), *accounts_, *friends_);
        analytics::addAnalyticsRoutes(accountsHost_->server(), *analytics_, *accounts_,
                                      settings_.analyticsEventsPerRequest);
        if (!accountsHost_->start(error)) return false;
        if (log_)
            log_("accounts service listening on " + settings_.accountsBind + ":" +
                 std::to_string(accountsHost_->port()));
    }
    if (settings_.files) {
        // GET and HEAD carry no body worth reading.
        HttpHostOptions o{settings_.filesBind, settings_.filesPort, settings_.httpThreads, 1024};
        o.keepAliveSeconds = static_cast<int>(settings_.keepAliveSeconds);
        filesHost_ = std::make_unique<HttpHost>(o);
        files::addUpdateFileRoutes(filesHost_->server(), settings_.filesFolder,
                                   settings_.maxFileBytes);
        if (!filesHost_->start(error)) return false;
        if (log_)
            log_("update files served from " + settings_.filesFolder + " on " +
                 settings_.filesBind + ":" + std::to_string(filesHost_->port()));
    }
    return true;
}

void HttpServices::stop() {
    // Either host may be missing, when its service is off or start() failed before creating it.
    if (accountsHost_) accountsHost_->stop();
    if (filesHost_) filesHost_->stop();
}

// Without the accounts service there is no friends_, and the answer is no. A failed lookup also
// counts as not being friends, so callers can't tell an error from a real no.
bool HttpServices::areFriends(const std::string& userId, const std::string& otherId) {
    if (!friends_ || userId.empty() || otherId.empty()) return false;
    // Only the id is filled in; the rest of the account keeps its defaults.
    accounts::Account caller;
    caller.objectId = userId;
    auto found = friends_->check(caller, otherId);
    return found.ok() && found.value;
}

}  // namespace hh::http
