#pragma once

#include <nlohmann/json.hpp>

#include "AccountStore.h"
#include "FriendStore.h"

namespace httplib {
struct Request;
struct Response;
class Server;
}  // namespace httplib

namespace hh::accounts {

// The accounts and friends endpoints (listed in the README's server section).
void addAccountRoutes(httplib::Server& server, AccountStore& accounts, FriendStore& friends);

// The session's account, or an answer (401, 503) already written.
std::optional<Account> requireSession(AccountStore& accounts, const httplib::Request& req,
                                      httplib::Response& res);
void sendOutcome(httplib::Response& res, const Outcome& outcome);
int httpStatus(Status status);
nlohmann::json accountJson(const Account& account);

}  // namespace hh::accounts
