// The operator's port over real HTTP on loopback: what the status page, the JSON status and
// the metrics show, that players' text cannot become markup, and the token rule.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <sstream>

#include "services/admin/AdminService.h"
#include "services/admin/StatusPages.h"

namespace hh::test {
namespace {

admin::ServerStatus sampleServer() {
    admin::ServerStatus s;
    s.id = "10.0.0.5:5055";
    s.startedAt = 1'800'000'000;
    s.takenAt = 1'800'000'100;
    s.sessions = 42;
    s.players = 40;
    s.rooms = 2;
    s.relayedEvents = 123456;
    s.relayedPerSecond = 2500;
    s.relayP50Us = 300;
    s.relayP99Us = 900;
    s.bans = 3;
    s.droppedFlood = 7;
    s.roomList = {{"<script>alert(1)</script>", "1.0", 4, 20, true, true, false},
                  {"森林 & \"friends\"", "1.0", 36, 40, false, true, true}};
    return s;
}

class AdminTest : public ::testing::Test {
  protected:
    void start(std::string token = "") {
        board_.publish(sampleServer(), {[] {
                           admin::ServerStatus other;
                           other.id = "10.0.0.6:5055";
                           other.sessions = 8;
                           other.rooms = 1;
                           return other;
                       }()});
        board_.noteError("room server: <b>cannot</b> bind");
        service_ = std::make_unique<admin::AdminService>(
            admin::AdminSettings{"127.0.0.1", 0, std::move(token)}, board_);
        std::string error;
        ASSERT_TRUE(service_->start(error)) << error;
    }
    httplib::Result get(const std::string& path, const std::string& token = "") {
        httplib::Client client("127.0.0.1", service_->port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return client.Get(path, headers);
    }

    admin::StatusBoard board_;
    std::unique_ptr<admin::AdminService> service_;
};

TEST_F(AdminTest, StatusPageShowsTheFiguresAndEscapesPlayersText) {
    start();
    auto page = get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    const std::string& html = page->body;
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(html.find("森林 &amp; &quot;friends&quot;"), std::string::npos);
    EXPECT_NE(html.find("&lt;b&gt;cannot&lt;/b&gt; bind"), std::string::npos);
    EXPECT_NE(html.find("<td>CCU (all servers)</td><td>50</td>"), std::string::npos) << html;
    EXPECT_NE(html.find("0.90 ms"), std::string::npos);  // p99

    auto json = get("/status.json");
    ASSERT_TRUE(json);
    EXPECT_NE(json->body.find("\"clients\":42"), std::string::npos) << json->body;
    EXPECT_NE(json->body.find("\"id\":\"10.0.0.6:5055\""), std::string::npos);
}

TEST_F(AdminTest, MetricsAreValidPrometheusText) {
    start();
    auto metrics = get("/metrics");
    ASSERT_TRUE(metrics);
    EXPECT_EQ(metrics->status, 200);
    EXPECT_NE(metrics->get_header_value("Content-Type").find("version=0.0.4"), std::string::npos);
    std::istringstream lines(metrics->body);
    std::regex sample(
        R"re(^[a-z_][a-z0-9_]*\{server="[^"\\]*"(,reason="[a-z_]+")?\} -?[0-9.e+-]+$)re");
    std::string line;
    int samples = 0;
    while (std::getline(lines, line)) {
        if (line.starts_with("# HELP ") || line.starts_with("# TYPE ")) continue;
        EXPECT_TRUE(std::regex_match(line, sample)) << line;
        ++samples;
    }
    EXPECT_GE(samples, 12);
    EXPECT_NE(metrics->body.find("hookhammer_clients{server=\"10.0.0.5:5055\"} 42\n"),
              std::string::npos);
    EXPECT_NE(metrics->body.find(
                  "hookhammer_dropped_messages_total{server=\"10.0.0.5:5055\",reason=\"flood\"} 7"),
              std::string::npos);
    EXPECT_NE(metrics->body.find("hookhammer_relay_p99_seconds{server=\"10.0.0.5:5055\"} 0.0009"),
              std::string::npos);
}

TEST_F(AdminTest, ATokenIsAskedOnEveryPathWhenSet) {
    start("op-token-123");
    for (const char* path : {"/", "/metrics", "/status.json", "/health"}) {
        auto none = get(path);
        ASSERT_TRUE(none);
        EXPECT_EQ(none->status, 401) << path;
        EXPECT_EQ(get(path, "op-token-12")->status, 401) << path;
        EXPECT_EQ(get(path, "op-token-123")->status, 200) << path;
    }
}

TEST(AdminRulesTest, TokensAndAddresses) {
    EXPECT_TRUE(admin::tokenMatches("Bearer abc", "abc"));
    EXPECT_FALSE(admin::tokenMatches("Bearer abcd", "abc"));
    EXPECT_FALSE(admin::tokenMatches("Bearer ab", "abc"));
    EXPECT_FALSE(admin::tokenMatches("abc", "abc"));
    EXPECT_FALSE(admin::tokenMatches("Bearer ", ""));  // no token configured matches nothing

    admin::StatusBoard board;
    admin::AdminService open({"0.0.0.0", 0, ""}, board);
    std::string error;
    EXPECT_FALSE(open.start(error));
    EXPECT_NE(error.find("--admin-token"), std::string::npos);

    EXPECT_TRUE(admin::looksLikeError("accounts database x: connection failed"));
    EXPECT_FALSE(admin::looksLikeError("stats: cpu 3 ms; dropped: malformed 0"));
    EXPECT_FALSE(admin::looksLikeError("hookhammer-server listening on 0.0.0.0:5055"));
}

}  // namespace
}  // namespace hh::test
