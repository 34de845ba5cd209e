#include "ServiceFixture.h"
#include "services/accounts/Secrets.h"

namespace hh::test {
namespace {

using AccountsTest = ServiceFixture;

TEST_P(AccountsTest, SignUpSignInSignOutRoundTrip) {
    User alice = signUp("alice", "小爱");
    ASSERT_FALSE(alice.token.empty());
    EXPECT_EQ(alice.id.size(), 24u);

    Answer me = call("GET", "/v1/me", nullptr, alice.token);
    EXPECT_EQ(me.status, 200);
    EXPECT_EQ(me.body["account"]["objectId"], alice.id);
    EXPECT_EQ(me.body["account"]["nickname"], "小爱");

    EXPECT_EQ(call("POST", "/v1/accounts", {{"username", "ALICE"}, {"password", "whatever1"}})
                  .body["error"],
              "username_taken");
    EXPECT_EQ(call("DELETE", "/v1/sessions/current", nullptr, alice.token).status, 204);
    EXPECT_EQ(call("GET", "/v1/me", nullptr, alice.token).status, 401);

    Answer wrong = call("POST", "/v1/sessions", {{"username", "alice"}, {"password", "nope!!"}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(call("POST", "/v1/sessions", {{"username", "nobody"}, {"password", "nope!!"}}).status,
              401);
    Answer again =
        call("POST", "/v1/sessions", {{"username", "alice"}, {"password", "secret-alice"}});
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.body["account"]["objectId"], alice.id);
    EXPECT_NE(again.body["session"]["token"], alice.token);
    EXPECT_EQ(call("GET", "/v1/me", nullptr, again.body["session"]["token"]).status, 200);
}

TEST_P(AccountsTest, DeviceKeyCreatesItsAccountOnceAndSignsItInAfterwards) {
    std::string key = accounts::randomHex(32);
    Answer first = call("POST", "/v1/sessions/device", {{"deviceKey", key}});
    ASSERT_EQ(first.status, 201) << first.body.dump();
    Answer second = call("POST", "/v1/sessions/device", {{"deviceKey", key}});
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(first.body["account"]["objectId"], second.body["account"]["objectId"]);
    Answer other = call("POST", "/v1/sessions/device", {{"deviceKey", accounts::randomHex(32)}});
    EXPECT_NE(other.body["account"]["objectId"], first.body["account"]["objectId"]);
    EXPECT_EQ(call("POST", "/v1/sessions/device", {{"deviceKey", "short"}}).status, 400);
}

TEST_P(AccountsTest, SessionActsForItsOwnAccountOnly) {
    User a = signUp("annie"), b = signUp("bruno"), c = signUp("carla");
    // Ids in a body never choose whom a change applies to.
    Answer renamed = call("PATCH", "/v1/me", {{"objectId", b.id}, {"nickname", "新名字"}}, a.token);
    ASSERT_EQ(renamed.status, 200);
    EXPECT_EQ(renamed.body["account"]["objectId"], a.id);
    EXPECT_EQ(call("GET", "/v1/me", nullptr, b.token).body["account"]["nickname"], "bruno");

    Answer sent = call("POST", "/v1/friend-requests", {{"to", a.id}}, b.token);
    ASSERT_EQ(sent.status, 201);
    std::string request = std::to_string(sent.body["request"]["id"].get<int64_t>());
    // Only the addressee answers; the sender and a third account find no such request.
    EXPECT_EQ(call("POST", "/v1/friend-requests/" + request + "/accept", nullptr, b.token).status,
              404);
    EXPECT_EQ(call("POST", "/v1/friend-requests/" + request + "/accept", nullptr, c.token).status,
              404);
    EXPECT_EQ(call("DELETE", "/v1/friend-requests/" + request, nullptr, c.token).status, 404);
    Answer pending = call("GET", "/v1/friend-requests", nullptr, a.token);
    ASSERT_EQ(pending.body["requests"].size(), 1u);
    EXPECT_EQ(pending.body["requests"][0]["from"], b.id);
    EXPECT_EQ(call("GET", "/v1/friend-requests", nullptr, c.token).body["requests"].size(), 0u);
    EXPECT_EQ(call("POST", "/v1/friend-requests/" + request + "/accept", nullptr, a.token).status,
              200);

    EXPECT_EQ(call("GET", "/v1/friends/" + b.id, nullptr, a.token).body["friends"], true);
    EXPECT_EQ(call("GET", "/v1/friends", nullptr, b.token).body["friends"][0]["objectId"], a.id);
    EXPECT_EQ(call("DELETE", "/v1/friends/" + b.id, nullptr, c.token).status, 404);
    EXPECT_EQ(call("GET", "/v1/friends/" + a.id, nullptr, b.token).body["friends"], true);
    EXPECT_EQ(call("POST", "/v1/friend-requests", {{"to", b.id}}, a.token).body["error"],
              "already_friends");
    EXPECT_EQ(call("DELETE", "/v1/friends/" + a.id, nullptr, b.token).status, 204);
    EXPECT_EQ(call("GET", "/v1/friends/" + b.id, nullptr, a.token).body["friends"], false);

    for (const char* path : {"/v1/me", "/v1/friends", "/v1/friend-requests"})
        EXPECT_EQ(call("GET", path, nullptr, "forged-token").status, 401) << path;
}

TEST_P(AccountsTest, DeclinedRequestCanBeSentAgainAndPendingOneOnlyOnce) {
    User a = signUp("annie"), b = signUp("bruno");
    Answer sent = call("POST", "/v1/friend-requests", {{"to", a.id}}, b.token);
    std::string id = std::to_string(sent.body["request"]["id"].get<int64_t>());
    EXPECT_EQ(call("POST", "/v1/friend-requests", {{"to", a.id}}, b.token).body["error"],
              "request_pending");
    EXPECT_EQ(call("POST", "/v1/friend-requests/" + id + "/decline", nullptr, a.token).status, 200);
    EXPECT_EQ(call("GET", "/v1/friend-requests", nullptr, a.token).body["requests"].size(), 0u);
    EXPECT_EQ(call("POST", "/v1/friend-requests", {{"to", a.id}}, b.token).status, 201);
    EXPECT_EQ(call("POST", "/v1/friend-requests", {{"to", b.id}}, b.token).body["error"], "self");
    EXPECT_EQ(call("POST", "/v1/friend-requests", {{"to", "ffff"}}, b.token).status, 404);
}

TEST_P(AccountsTest, MalformedBodiesAreRefusedWithAMessage) {
    struct Case {
        std::string path, body;
        int status;
    } cases[] = {
        {"/v1/accounts", "{not json", 400},
        {"/v1/accounts", "[1,2]", 400},
        {"/v1/accounts", R"({"username": 7, "password": "secret1"})", 400},
        {"/v1/accounts", R"({"username": "a", "password": "secret1"})", 400},
        {"/v1/accounts", R"({"username": "okname", "password": "123"})", 400},
        {"/v1/accounts", R"({"username": "okname", "password": "secret1", "nickname": "\u0001"})",
         400},
        {"/v1/sessions/device", R"({"deviceKey": null})", 400},
        {"/v1/accounts", std::string(64 * 1024, ' '), 413},
    };
    auto client = accountsClient();
    for (const Case& c : cases) {
        auto r = client.Post(c.path, c.body, "application/json");
        ASSERT_TRUE(r) << c.body.substr(0, 40);
        EXPECT_EQ(r->status, c.status) << c.body.substr(0, 40);
        auto body = json::parse(r->body, nullptr, false);
        EXPECT_TRUE(body.is_object() && body.contains("message")) << r->body;
    }
    EXPECT_EQ(call("GET", "/v1/nothing-here").body["error"], "not_found");
}

TEST_P(AccountsTest, LockedDatabaseAnswersLaterAndLosesNothing) {
    User kept = signUp("keeper");
    accounts::DbError error;
    auto other = accounts::openDatabase(settings_.database, 50, error);
    ASSERT_TRUE(other) << error.message;
    ASSERT_TRUE(other->exec(
        onPostgres() ? "BEGIN; LOCK TABLE accounts IN ACCESS EXCLUSIVE MODE" : "BEGIN EXCLUSIVE",
        error))
        << error.message;

    Answer refused = call("POST", "/v1/accounts", {{"username", "later"}, {"password", "secret1"}});
    EXPECT_EQ(refused.status, 503);
    EXPECT_EQ(refused.body["error"], "database_busy");

    other->rollbackWrite();
    other.reset();
    EXPECT_EQ(call("GET", "/v1/me", nullptr, kept.token).status, 200);
    EXPECT_EQ(call("POST", "/v1/accounts", {{"username", "later"}, {"password", "secret1"}}).status,
              201);
}

TEST_P(AccountsTest, AccountsSurviveARestartOfTheService) {
    User a = signUp("stays");
    services_.reset();
    start();
    EXPECT_EQ(call("GET", "/v1/me", nullptr, a.token).body["account"]["objectId"], a.id);
}

TEST_P(AccountsTest, DesignEventsAreStoredWithOrWithoutASession) {
    User a = signUp("player");
    EXPECT_EQ(call("POST", "/v1/analytics/events", {{"events", {{{"name", "NewWanjia"}}}}}).status,
              202);
    EXPECT_EQ(call("POST", "/v1/analytics/events",
                   {{"events", {{{"name", "EnterLevelPaint"}, {"value", 1.5}}}}}, a.token)
                  .status,
              202);
    // One bad event refuses the batch.
    EXPECT_EQ(call("POST", "/v1/analytics/events",
                   {{"events", {{{"name", "NewWanjia"}}, {{"name", "bad name!"}}}}})
                  .status,
              400);
    EXPECT_EQ(call("POST", "/v1/analytics/events", {{"events", json::array()}}).status, 400);
    EXPECT_EQ(services_->analyticsStore()->count("NewWanjia").value, 1);
    EXPECT_EQ(services_->analyticsStore()->count("EnterLevelPaint").value, 1);
}

TEST(DatabaseNameTest, APasswordInAUrlNeverReachesALog) {
    struct Case {
        const char* setting;
        const char* printed;
    } cases[] = {
        {"postgresql://hh:s3cret@db.example:5432/hh", "postgresql://hh:***@db.example:5432/hh"},
        {"postgres://hh:p@ss:word@db/hh", "postgres://hh:***@db/hh"},
        {"postgresql://hh@db/hh", "postgresql://hh@db/hh"},
        {"postgresql://db/hh?user=a", "postgresql://db/hh?user=a"},
        {"accounts:main@2.sqlite", "accounts:main@2.sqlite"},
    };
    for (const Case& c : cases) EXPECT_EQ(accounts::printableDatabaseName(c.setting), c.printed);
}

INSTANTIATE_TEST_SUITE_P(Backends, AccountsTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
}  // namespace hh::test
