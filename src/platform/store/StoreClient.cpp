/*
 * Talks to the accounts service over HTTP and keeps the signed-in state in memory, with the token
 * also on disk. Requests go through call(), which attaches the token if one is held and turns a
 * failed response into a StoreError; the callback then parses the JSON and reports a value, or an
 * empty optional with that error. Sign-in answers meet in signedInAnswer(), which stores the
 * session, and forget() undoes it. A token from an earlier run is loaded by currentUser() or
 * signOut(), so before those or a sign-in, requests go out without one.
 */
#include "StoreClient.h"

#include <nlohmann/json.hpp>
#include <random>

#include "platform/web/ServiceAddresses.h"
#include "platform/web/WebRequests.h"

namespace hh {

using nlohmann::json;

namespace {

constexpr const char* kSessionFile = "store-session.json";
constexpr const char* kDeviceKeyFile = "device-key.txt";

// Status 0 means no HTTP answer came, so the transport's text becomes the message. Otherwise the
// service's JSON is used where it parses: a 502 with an HTML body gives an empty errorCode and the
// message "HTTP 502".
StoreError errorFrom(int status, const std::string& body, const std::string& transport) {
    StoreError e;
    e.code = status;
    if (status == 0) {
        e.errorCode = "unreachable";
        e.message = transport;
        return e;
    }
    // The false turns exceptions off: bad text gives a discarded value, for which is_object() is
    // false. The other parses here rely on the same rule.
    auto j = json::parse(body, nullptr, false);
    if (j.is_object()) {
        e.errorCode = j.value("error", "");
        e.message = j.value("message", "");
    }
    if (e.message.empty()) e.message = "HTTP " + std::to_string(status);
    return e;
}

// Anything but an object, such as the null that operator[] yields for a missing key, gives an
// account with empty fields.
StoreAccount accountFrom(const json& j) {
    StoreAccount a;
    if (!j.is_object()) return a;
    a.objectId = j.value("objectId", "");
    a.nickname = j.value("nickname", "");
    a.avatar = j.value("avatar", "");
    a.username = j.value("username", "");
    return a;
}

std::string randomKey() {
    std::random_device device;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string key;
    // Each digit takes the low four bits of one draw, so 64 digits carry 256 bits. The length must
    // agree with the check in deviceKey().
    for (int i = 0; i < 64; ++i) key.push_back(kDigits[device() & 15]);
    return key;
}

}  // namespace

StoreClient::StoreClient(World& world) : world_(world) {}

void StoreClient::loadSavedSession() {
    if (loaded_) return;
    // Set before the read, so a missing or malformed file is not tried again and a later call
    // cannot replace the token in memory.
    loaded_ = true;
    auto text = world_.dataFolder().read(kSessionFile);
    if (!text) return;
    auto j = json::parse(*text, nullptr, false);
    if (j.is_object()) token_ = j.value("token", "");
}

// Clears memory and disk together; if the file stayed, the next run would load the dropped token
// again.
void StoreClient::forget() {
    token_.clear();
    account_.reset();
    ticket_.reset();
    world_.dataFolder().remove(kSessionFile);
}

std::string StoreClient::deviceKey() {
    // A saved key of any other length counts as absent and is replaced.
    if (auto saved = world_.dataFolder().read(kDeviceKeyFile); saved && saved->size() == 64)
        return *saved;
    std::string key = randomKey();
    // If the write fails, the key still serves this call, but the next call finds no file and
    // draws a different one.
    if (!world_.dataFolder().write(kDeviceKeyFile, key)) world_.log().warning("无法保存设备密钥");
    return key;
}

void StoreClient::call(
    const std::string& method, const std::string& path, const std::string& body,
    std::function<void(int status, const std::string& body, const StoreError&)> done) {
    HttpRequest r;
    r.method = method;
    r.url = world_.service<ServiceAddresses>().accountsUrl + path;
    r.body = body;
    r.headers.push_back("Content-Type: application/json");
    // The token is copied into the request here, so changing token_ afterwards does not affect a
    // request already sent.
    if (!token_.empty()) r.headers.push_back("Authorization: Bearer " + token_);
    world_.service<WebRequests>().send(std::move(r), [done](const HttpResponse& res) {
        StoreError error;
        if (!res.ok()) error = errorFrom(res.status, res.body, res.error);
        done(res.status, res.body, error);
    });
}

// Shared end of all three ways to sign in. State is stored before done runs, so the callback can
// already read account() and make requests with the new token.
void StoreClient::signedInAnswer(int status, const std::string& body, const StoreError& error,
                                 const Done<StoreAccount>& done) {
    auto j = json::parse(body, nullptr, false);
    if (status < 200 || status >= 300 || !j.is_object() || !j.contains("session")) {
        done(std::nullopt, error);
        return;
    }
    token_ = j["session"].value("token", "");
    account_ = accountFrom(j["account"]);
    if (j.contains("ticket") && j["ticket"].is_object())
        ticket_ = RoomTicket{j["ticket"].value("ticket", ""), j["ticket"].value("expiresAt", 0)};
    // A failed save is only logged: the session works for this run, but the next one will not find
    // it.
    if (!world_.dataFolder().write(kSessionFile, json{{"token", token_}}.dump()))
        world_.log().warning("无法保存登录状态");
    done(account_, {});
}

void StoreClient::currentUser(Done<StoreAccount> done) {
    loadSavedSession();
    if (token_.empty()) {
        // No saved session is not a failure: the error stays at its defaults, whereas an
        // unreachable service sets errorCode to "unreachable".
        done(std::nullopt, {});
        return;
    }
    call("GET", "/v1/me", "",
         [this, done](int status, const std::string& body, const StoreError& e) {
             // Only a 401 discards the session. After a 500 or no answer the token stays, so a
             // later call can try it again.
             if (status == 401) forget();
             auto j = json::parse(body, nullptr, false);
             if (status != 200 || !j.is_object()) {
                 done(std::nullopt, e);
                 return;
             }
             account_ = accountFrom(j["account"]);
             done(account_, {});
         });
}

void StoreClient::signIn(const std::string& username, const std::string& password,
                         Done<StoreAccount> done) {
    call("POST", "/v1/sessions", json{{"username", username}, {"password", password}}.dump(),
         [this, done](int s, const std::string& b, const StoreError& e) {
             signedInAnswer(s, b, e, done);
         });
}

void StoreClient::signUp(const std::string& username, const std::string& password,
                         Done<StoreAccount> done) {
    call("POST", "/v1/accounts", json{{"username", username}, {"password", password}}.dump(),
         [this, done](int s, const std::string& b, const StoreError& e) {
             signedInAnswer(s, b, e, done);
         });
}

void StoreClient::signInWithDevice(Done<StoreAccount> done) {
    call("POST", "/v1/sessions/device", json{{"deviceKey", deviceKey()}}.dump(),
         [this, done](int s, const std::string& b, const StoreError& e) {
             signedInAnswer(s, b, e, done);
         });
}

void StoreClient::signOut(std::function<void()> done) {
    // Without this, signing out before currentUser() would see an empty token and delete the file
    // without ending the session at the service.
    loadSavedSession();
    if (token_.empty()) {
        forget();
        if (done) done();
        return;
    }
    // The outcome is ignored: done runs even if the service could not be reached, as the local
    // session is gone either way.
    call("DELETE", "/v1/sessions/current", "", [done](int, const std::string&, const StoreError&) {
        if (done) done();
    });
    forget();  // the request above already carries the token
}

void StoreClient::setNickname(const std::string& nickname, Done<StoreAccount> done) {
    call("PATCH", "/v1/me", json{{"nickname", nickname}}.dump(),
         [this, done](int status, const std::string& body, const StoreError& e) {
             auto j = json::parse(body, nullptr, false);
             if (status != 200 || !j.is_object()) return done(std::nullopt, e);
             // The cached account comes from the answer, not from the argument, so it shows the
             // name the service returned.
             account_ = accountFrom(j["account"]);
             done(account_, {});
         });
}

void StoreClient::requestTicket(const std::string& nickname, Done<RoomTicket> done) {
    json body = json::object();
    // An empty nickname is left out, making the body {} rather than sending an empty name.
    if (!nickname.empty()) body["nickname"] = nickname;
    call("POST", "/v1/tickets", body.dump(),
         [this, done](int status, const std::string& text, const StoreError& e) {
             auto j = json::parse(text, nullptr, false);
             // If "ticket" is missing, operator[] inserts null, which fails is_object() and ends
             // as an error instead of an empty ticket.
             if (status != 200 || !j.is_object() || !j["ticket"].is_object())
                 return done(std::nullopt, e);
             ticket_ =
                 RoomTicket{j["ticket"].value("ticket", ""), j["ticket"].value("expiresAt", 0)};
             done(ticket_, {});
         });
}

void StoreClient::friendList(int from, int limit, Done<std::vector<StoreFriend>> done) {
    call("GET", "/v1/friends?from=" + std::to_string(from) + "&limit=" + std::to_string(limit), "",
         [done](int status, const std::string& text, const StoreError& e) {
             auto j = json::parse(text, nullptr, false);
             // An empty array passes and reports an empty list; only a missing or mistyped one
             // counts as failure.
             if (status != 200 || !j.is_object() || !j["friends"].is_array())
                 return done(std::nullopt, e);
             std::vector<StoreFriend> out;
             for (const auto& f : j["friends"])
                 out.push_back({f.value("objectId", ""), f.value("nickname", "")});
             done(out, {});
         });
}

void StoreClient::pendingRequests(int from, int limit, Done<std::vector<StoreFriendRequest>> done) {
    call("GET",
         "/v1/friend-requests?status=1&from=" + std::to_string(from) +
             "&limit=" + std::to_string(limit),
         "", [done](int status, const std::string& text, const StoreError& e) {
             auto j = json::parse(text, nullptr, false);
             if (status != 200 || !j.is_object() || !j["requests"].is_array())
                 return done(std::nullopt, e);
             std::vector<StoreFriendRequest> out;
             for (const auto& r : j["requests"])
                 out.push_back(
                     {r.value("id", int64_t{0}), r.value("from", ""), r.value("fromNickname", "")});
             done(out, {});
         });
}

namespace {

// Operations whose answer is only "done" or an error.
auto doneOnSuccess(StoreClient::Done<bool> done) {
    return [done](int status, const std::string&, const StoreError& e) {
        if (status >= 200 && status < 300) return done(true, {});
        done(std::nullopt, e);
    };
}

}  // namespace

void StoreClient::sendFriendRequest(const std::string& objectId, Done<bool> done) {
    call("POST", "/v1/friend-requests", json{{"to", objectId}}.dump(), doneOnSuccess(done));
}

void StoreClient::acceptRequest(int64_t id, Done<bool> done) {
    call("POST", "/v1/friend-requests/" + std::to_string(id) + "/accept", "", doneOnSuccess(done));
}

void StoreClient::declineRequest(int64_t id, Done<bool> done) {
    call("POST", "/v1/friend-requests/" + std::to_string(id) + "/decline", "", doneOnSuccess(done));
}

void StoreClient::deleteRequest(int64_t id, Done<bool> done) {
    call("DELETE", "/v1/friend-requests/" + std::to_string(id), "", doneOnSuccess(done));
}

void StoreClient::deleteFriend(const std::string& objectId, Done<bool> done) {
    // The id becomes part of the URL path, so only lowercase hex digits pass: "a1b2" is sent,
    // while "A1" or "a/b" is refused at once, with done called before this returns and no request
    // made.
    if (objectId.empty() || objectId.find_first_not_of("0123456789abcdef") != std::string::npos)
        return done(std::nullopt, {400, "bad_id", "not an account id"});
    call("DELETE", "/v1/friends/" + objectId, "", doneOnSuccess(done));
}

void StoreClient::checkFriendship(const std::string& objectId, Done<bool> done) {
    if (objectId.empty() || objectId.find_first_not_of("0123456789abcdef") != std::string::npos)
        return done(std::nullopt, {400, "bad_id", "not an account id"});
    call("GET", "/v1/friends/" + objectId, "",
         [done](int status, const std::string& text, const StoreError& e) {
             auto j = json::parse(text, nullptr, false);
             if (status != 200 || !j.is_object()) return done(std::nullopt, e);
             // A false here means the service answered that they are not friends, or left the
             // field out; an empty optional means the question failed. Callers must test the
             // optional before its value.
             done(j.value("friends", false), {});
         });
}

}  // namespace hh
