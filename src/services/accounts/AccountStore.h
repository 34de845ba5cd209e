#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Outcome.h"
#include "SharedDatabase.h"

namespace hh::accounts {

struct Account {
    std::string objectId;  // the room server's user id
    std::string username;  // empty for accounts of a device
    std::string nickname;
    std::string avatar;
};

struct Ticket {
    std::string text;
    int64_t expiresAt = 0;
};

struct SignedIn {
    Account account;
    std::string sessionToken;
    int64_t sessionExpiresAt = 0;
    Ticket ticket;
};

struct AccountRules {
    unsigned passwordIterations = 100000;
    int64_t sessionSeconds = 30 * 24 * 3600;
    int64_t ticketSeconds = 120;
    std::string ticketSecret;
};

// Accounts, sessions and room tickets. Every operation after sign-in starts from a session
// token and acts for that session's account only.
class AccountStore {
  public:
    using Clock = std::function<int64_t()>;                    // unix seconds
    using BanCheck = std::function<bool(const std::string&)>;  // by object id

    AccountStore(SharedDatabase& shared, AccountRules rules, BanCheck banned, Clock now = {});

    // Schema of this store; run once before use.
    static bool migrate(Database& db, DbError& error);

    Result<SignedIn> signUp(std::string_view username, std::string_view password,
                            std::string_view nickname);
    Result<SignedIn> signIn(std::string_view username, std::string_view password);
    // Signs in the account bound to this device key, creating it on first use.
    Result<SignedIn> signInDevice(std::string_view deviceKey, std::string_view nickname);
    Outcome signOut(std::string_view sessionToken);
    Result<Account> authenticate(std::string_view sessionToken);
    Result<Account> updateProfile(const Account& caller, std::optional<std::string> nickname,
                                  std::optional<std::string> avatar);
    Result<Ticket> issueTicket(const Account& caller, std::string_view nickname);
    Result<Account> find(std::string_view objectId);

    int64_t now() const { return now_(); }

  private:
    Result<SignedIn> openSession(const Account& account, Status status);

    SharedDatabase& shared_;
    AccountRules rules_;
    BanCheck banned_;
    Clock now_;
    std::string dummyHash_;  // verified against when a user name is unknown, to keep timing flat
};

// Field rules shared by the service and its tests.
bool validUsername(std::string_view name);
bool validPassword(std::string_view password);
bool validNickname(std::string_view nickname);  // 1-16 characters of valid UTF-8, no controls
bool validDeviceKey(std::string_view key);      // 64 hex digits

}  // namespace hh::accounts
