/*
 * Serves the account and friend stores as JSON over HTTP. A handler takes the caller from the
 * bearer token where the route needs a session, reads its fields from the body, path or query,
 * calls one store operation and writes either that operation's data or its failed outcome. The
 * handlers keep references to the stores, so both stores must outlive the server. Helpers that
 * return an empty optional have already written the answer, and the handler must then return
 * without touching the response.
 */
#include "AccountRoutes.h"

#include <httplib.h>

#include <charconv>

#include "services/http/JsonApi.h"

namespace hh::accounts {

using http::readJsonObject;
using http::sendError;
using http::sendJson;
using http::stringField;
using nlohmann::json;

int httpStatus(Status status) {
    // There is no default case, so a compiler can warn when a Status is added without a code here;
    // a value outside the cases falls through to 500.
    switch (status) {
        case Status::Ok:
            return 200;
        case Status::Created:
            return 201;
        case Status::BadRequest:
            return 400;
        case Status::Unauthorized:
            return 401;
        case Status::Banned:
            return 403;
        case Status::NotFound:
            return 404;
        case Status::Conflict:
            return 409;
        case Status::Unavailable:
            return 503;
    }
    return 500;
}

void sendOutcome(httplib::Response& res, const Outcome& outcome) {
    if (outcome.ok()) {
        // A success carries no body here, hence 204 for a plain Ok. Routes that have data to
        // return write their own JSON and come here only with a failure.
        res.status = outcome.status == Status::Created ? 201 : 204;
        return;
    }
    sendError(res, httpStatus(outcome.status), outcome.code, outcome.message);
}

json accountJson(const Account& a) {
    json j = {{"objectId", a.objectId}, {"nickname", a.nickname}, {"avatar", a.avatar}};
    // Accounts opened by a device key have no user name, and for them the key is left out instead
    // of being sent as an empty text.
    if (!a.username.empty()) j["username"] = a.username;
    return j;
}

std::optional<Account> requireSession(AccountStore& accounts, const httplib::Request& req,
                                      httplib::Response& res) {
    auto who = accounts.authenticate(http::bearerToken(req));
    if (!who.ok()) {
        sendOutcome(res, who.outcome);
        return std::nullopt;
    }
    return who.value;
}

namespace {

json ticketJson(const Ticket& t) {
    return {{"ticket", t.text}, {"expiresAt", t.expiresAt}};
}

void sendSignedIn(httplib::Response& res, const Result<SignedIn>& r) {
    // All three ways to sign in end here. The status the store set tells the client whether the
    // account is new: 201 for one just created, 200 for one that existed.
    if (!r.ok()) return sendOutcome(res, r.outcome);
    const SignedIn& s = r.value;
    sendJson(res, r.outcome.status == Status::Created ? 201 : 200,
             {{"account", accountJson(s.account)},
              {"session", {{"token", s.sessionToken}, {"expiresAt", s.sessionExpiresAt}}},
              {"ticket", ticketJson(s.ticket)}});
}

int queryInt(const httplib::Request& req, const char* key, int fallback) {
    if (!req.has_param(key)) return fallback;
    std::string v = req.get_param_value(key);
    int out = fallback;
    // The whole text has to be a number. "25" gives 25, while "25x" parses 25 but stops before the
    // end and gives the fallback, as do an empty text, "+25" and a number too large for int.
    // Negative numbers pass through unchanged.
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && end == v.data() + v.size() ? out : fallback;
}

std::optional<int64_t> requestId(const httplib::Request& req, httplib::Response& res) {
    // The match is copied into a named string because from_chars and the end test below need
    // pointers into the same living buffer.
    const std::string m = req.matches[1];
    // The route patterns admit at most 18 digits, and the largest such number, 999999999999999999,
    // still fits in int64_t.
    int64_t id = 0;
    auto [end, ec] = std::from_chars(m.data(), m.data() + m.size(), id);
    if (ec == std::errc() && end == m.data() + m.size()) return id;
    sendError(res, 400, "bad_id", "request ids are numbers");
    return std::nullopt;
}

json requestJson(const FriendRequest& r) {
    return {{"id", r.id},
            {"from", r.sender},
            {"fromNickname", r.senderNickname},
            {"to", r.addressee},
            {"status", r.status}};
}

// Handlers that need a session and a JSON body.
template <class Fn>
auto withSession(AccountStore& accounts, Fn fn) {
    // The session is checked before fn runs, so a caller without one is answered before the body
    // is parsed. fn is copied into the handler because the handler outlives this call; reading a
    // body, where there is one, is left to fn.
    return [&accounts, fn](const httplib::Request& req, httplib::Response& res) {
        if (auto caller = requireSession(accounts, req, res)) fn(*caller, req, res);
    };
}

void addSessionRoutes(httplib::Server& server, AccountStore& accounts) {
    server.Post("/v1/accounts", [&accounts](const httplib::Request& req, httplib::Response& res) {
        auto body = readJsonObject(req, res);
        if (!body) return;
        // One flag gathers the result of all the fields, so a single test after the last read
        // covers them.
        bool bad = false;
        auto user = stringField(*body, "username", res, bad);
        auto password = stringField(*body, "password", res, bad);
        auto nickname = stringField(*body, "nickname", res, bad);
        if (bad) return;
        // A missing field becomes an empty text and is left to the store's own checks: a body
        // without "username" comes back as 400 with the code bad_username.
        sendSignedIn(
            res, accounts.signUp(user.value_or(""), password.value_or(""), nickname.value_or("")));
    });
    server.Post("/v1/sessions", [&accounts](const httplib::Request& req, httplib::Response& res) {
        auto body = readJsonObject(req, res);
        if (!body) return;
        bool bad = false;
        auto user = stringField(*body, "username", res, bad);
        auto password = stringField(*body, "password", res, bad);
        if (bad) return;
        // A missing name or password is no special case: the empty name fails the store's name
        // check and gets the same wrong_credentials answer as a wrong password.
        sendSignedIn(res, accounts.signIn(user.value_or(""), password.value_or("")));
    });
    server.Post(
        "/v1/sessions/device", [&accounts](const httplib::Request& req, httplib::Response& res) {
            auto body = readJsonObject(req, res);
            if (!body) return;
            bool bad = false;
            auto key = stringField(*body, "deviceKey", res, bad);
            auto nickname = stringField(*body, "nickname", res, bad);
            if (bad) return;
            // The first start of a device answers 201 and later ones 200. An empty nickname is
            // allowed here and lets the store make one up for a new account.
            sendSignedIn(res, accounts.signInDevice(key.value_or(""), nickname.value_or("")));
        });
    server.Delete("/v1/sessions/current",
                  [&accounts](const httplib::Request& req, httplib::Response& res) {
                      // The session is required first, so signing out twice with the same token
                      // gives 204 and then 401.
                      if (!requireSession(accounts, req, res)) return;
                      sendOutcome(res, accounts.signOut(http::bearerToken(req)));
                  });
    server.Get("/v1/me", withSession(accounts, [](const Account& me, const httplib::Request&,
                                                  httplib::Response& res) {
                   sendJson(res, 200, {{"account", accountJson(me)}});
               }));
    server.Patch("/v1/me",
                 withSession(accounts, [&accounts](const Account& me, const httplib::Request& req,
                                                   httplib::Response& res) {
                     auto body = readJsonObject(req, res);
                     if (!body) return;
                     bool bad = false;
                     auto nickname = stringField(*body, "nickname", res, bad);
                     auto avatar = stringField(*body, "avatar", res, bad);
                     if (bad) return;
                     // The optionals are handed on as they are, because absent and empty differ:
                     // an absent field keeps its value, an empty avatar clears the avatar and an
                     // empty nickname is refused.
                     auto r = accounts.updateProfile(me, nickname, avatar);
                     if (!r.ok()) return sendOutcome(res, r.outcome);
                     sendJson(res, 200, {{"account", accountJson(r.value)}});
                 }));
    server.Post("/v1/tickets",
                withSession(accounts, [&accounts](const Account& me, const httplib::Request& req,
                                                  httplib::Response& res) {
                    std::string nickname;
                    // The body is optional. Without one, or without a nickname in it, the ticket
                    // carries the account's own nickname.
                    if (!req.body.empty()) {
                        auto body = readJsonObject(req, res);
                        if (!body) return;
                        bool bad = false;
                        nickname = stringField(*body, "nickname", res, bad).value_or("");
                        if (bad) return;
                    }
                    auto t = accounts.issueTicket(me, nickname);
                    if (!t.ok()) return sendOutcome(res, t.outcome);
                    sendJson(res, 200, {{"ticket", ticketJson(t.value)}});
                }));
}

void addFriendRoutes(httplib::Server& server, AccountStore& accounts, FriendStore& friends) {
    server.Get("/v1/friends",
               withSession(accounts, [&friends](const Account& me, const httplib::Request& req,
                                                httplib::Response& res) {
                   // Unreadable paging values fall back to the defaults and do not fail the
                   // request; any further limit on the range is up to the store.
                   auto r = friends.list(me, queryInt(req, "from", 0), queryInt(req, "limit", 100));
                   if (!r.ok()) return sendOutcome(res, r.outcome);
                   json list = json::array();
                   for (const Friend& f : r.value)
                       list.push_back({{"objectId", f.objectId}, {"nickname", f.nickname}});
                   sendJson(res, 200, {{"friends", list}});
               }));
    // The group takes lower-case hex ids only, so an id with other characters does not match this
    // route and never reaches the store.
    server.Get(R"(/v1/friends/([0-9a-f]{1,64}))",
               withSession(accounts, [&friends](const Account& me, const httplib::Request& req,
                                                httplib::Response& res) {
                   auto r = friends.check(me, std::string(req.matches[1]));
                   if (!r.ok()) return sendOutcome(res, r.outcome);
                   // The key "friends" holds the result of the check for one id here, while in the
                   // list route above it holds an array.
                   sendJson(res, 200, {{"friends", r.value}});
               }));
    server.Delete(R"(/v1/friends/([0-9a-f]{1,64}))",
                  withSession(accounts, [&friends](const Account& me, const httplib::Request& req,
                                                   httplib::Response& res) {
                      sendOutcome(res, friends.remove(me, std::string(req.matches[1])));
                  }));
    server.Post("/v1/friend-requests",
                withSession(accounts, [&friends](const Account& me, const httplib::Request& req,
                                                 httplib::Response& res) {
                    auto body = readJsonObject(req, res);
                    if (!body) return;
                    bool bad = false;
                    auto to = stringField(*body, "to", res, bad);
                    if (bad) return;
                    // The store gets the caller along with the addressee, so the sender comes from
                    // the session and cannot be set in the body.
                    auto r = friends.request(me, to.value_or(""));
                    if (!r.ok()) return sendOutcome(res, r.outcome);
                    sendJson(res, 201, {{"request", requestJson(r.value)}});
                }));
    server.Get("/v1/friend-requests",
               withSession(accounts, [&friends](const Account& me, const httplib::Request& req,
                                                httplib::Response& res) {
                   // Without a query this lists the first ten pending requests; "status" selects
                   // another state by its number.
                   auto r = friends.incoming(me, queryInt(req, "status", FriendStore::kPending),
                                             queryInt(req, "from", 0), queryInt(req, "limit", 10));
                   if (!r.ok()) return sendOutcome(res, r.outcome);
                   json list = json::array();
                   for (const FriendRequest& f : r.value) list.push_back(requestJson(f));
                   sendJson(res, 200, {{"requests", list}});
               }));
    // Accept and decline differ only in the store method, passed as a member pointer. The handler
    // copies op, since this helper's parameters are gone when requests arrive, and refers to the
    // store itself, which lives on.
    auto answer = [&](const char* pattern, Outcome (FriendStore::*op)(const Account&, int64_t)) {
        server.Post(pattern, withSession(accounts, [&friends, op](const Account& me,
                                                                  const httplib::Request& req,
                                                                  httplib::Response& res) {
                        auto id = requestId(req, res);
                        if (!id) return;
                        auto o = (friends.*op)(me, *id);
                        if (!o.ok()) return sendOutcome(res, o);
                        sendJson(res, 200, {{"id", *id}});
                    }));
    };
    // For example, a POST to /v1/friend-requests/42/accept captures "42", becomes id 42 and calls
    // accept with the session's account; success answers 200 with that id.
    answer(R"(/v1/friend-requests/(\d{1,18})/accept)", &FriendStore::accept);
    answer(R"(/v1/friend-requests/(\d{1,18})/decline)", &FriendStore::decline);
    server.Delete(R"(/v1/friend-requests/(\d{1,18}))",
                  withSession(accounts, [&friends](const Account& me, const httplib::Request& req,
                                                   httplib::Response& res) {
                      auto id = requestId(req, res);
                      // Without an id there is nothing left to do, as requestId has written the
                      // 400 itself.
                      if (id) sendOutcome(res, friends.deleteRequest(me, *id));
                  }));
}

}  // namespace

void addAccountRoutes(httplib::Server& server, AccountStore& accounts, FriendStore& friends) {
    http::installJsonErrorAnswers(server);
    // Answers without a session and without asking a store, so it shows only that the server
    // responds.
    server.Get("/v1/health", [](const httplib::Request&, httplib::Response& res) {
        sendJson(res, 200, {{"ok", true}});
    });
    addSessionRoutes(server, accounts);
    addFriendRoutes(server, accounts, friends);
}

}  // namespace hh::accounts
