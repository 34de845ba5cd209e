#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "AccountStore.h"
#include "Outcome.h"
#include "SharedDatabase.h"

namespace hh::accounts {

struct Friend {
    std::string objectId;
    std::string nickname;
};

struct FriendRequest {
    int64_t id = 0;
    std::string sender;
    std::string senderNickname;
    std::string addressee;
    int status = 1;  // 1 pending, 2 accepted, 3 declined
};

// Friendships and friend requests. The caller is always the account of the session; only a
// request's addressee accepts or declines it.
class FriendStore {
  public:
    static constexpr int kPending = 1, kAccepted = 2, kDeclined = 3;

    explicit FriendStore(SharedDatabase& shared, AccountStore::Clock now);
    static bool migrate(Database& db, DbError& error);

    Result<std::vector<Friend>> list(const Account& caller, int from, int limit);
    Result<FriendRequest> request(const Account& caller, std::string_view addressee);
    // Requests addressed to the caller with the given status.
    Result<std::vector<FriendRequest>> incoming(const Account& caller, int status, int from,
                                                int limit);
    Outcome accept(const Account& caller, int64_t requestId);
    Outcome decline(const Account& caller, int64_t requestId);
    // The sender or the addressee removes the record.
    Outcome deleteRequest(const Account& caller, int64_t requestId);
    Outcome remove(const Account& caller, std::string_view friendId);
    Result<bool> check(const Account& caller, std::string_view otherId);

  private:
    Outcome answer(const Account& caller, int64_t requestId, bool accept);

    SharedDatabase& shared_;
    AccountStore::Clock now_;
};

}  // namespace hh::accounts
