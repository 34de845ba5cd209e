#pragma once

// The HTTP services on loopback, on free ports, with their files in a fresh folder and their
// database in it (SQLite) or fresh in the test cluster (PostgreSQL); a small JSON client over
// real HTTP. Every test runs once on each backend.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "services/accounts/Database.h"
#include "services/stack/HttpServices.h"

namespace hh::test {

using nlohmann::json;

struct Answer {
    int status = 0;
    json body;
};

enum class Backend { Sqlite, Postgres };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// The test cluster's URL: HOOKHAMMER_TEST_POSTGRES, or the file HOOKHAMMER_TEST_POSTGRES_FILE
// names (ctest starts the cluster and sets it); empty without a cluster.
inline std::string testClusterUrl() {
    if (const char* url = std::getenv("HOOKHAMMER_TEST_POSTGRES"); url && *url) return url;
    const char* file = std::getenv("HOOKHAMMER_TEST_POSTGRES_FILE");
    if (!file || !*file) return {};
    std::string url;
    std::ifstream(file) >> url;
    return url;
}

class ServiceFixture : public ::testing::TestWithParam<Backend> {
  protected:
    static constexpr const char* kSecret = "test-ticket-secret";

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string unique =
            std::to_string(std::hash<std::string>{}(info->name())) + "_" + std::to_string(getpid());
        folder_ = std::filesystem::temp_directory_path() / ("hh-accounts-" + unique);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "files");
        settings_.accountsBind = settings_.filesBind = "127.0.0.1";
        settings_.accountsPort = settings_.filesPort = 0;
        if (GetParam() == Backend::Sqlite) {
            settings_.database = (folder_ / "accounts.sqlite").string();
        } else {
            std::string cluster = testClusterUrl();
            if (cluster.empty()) GTEST_SKIP() << "no PostgreSQL test cluster (ctest starts one)";
            accounts::DbError error;
            admin_ = accounts::openDatabase(cluster, 1000, error);
            ASSERT_TRUE(admin_) << error.message;
            databaseName_ = "hh_" + unique;
            ASSERT_TRUE(admin_->exec("CREATE DATABASE " + databaseName_, error)) << error.message;
            settings_.database = cluster.substr(0, cluster.rfind('/') + 1) + databaseName_;
        }
        settings_.filesFolder = (folder_ / "files").string();
        settings_.passwordIterations = 1000;  // the hash's form, not its cost, is under test
        settings_.httpThreads = 2;
        settings_.databaseBusyMs = 50;
        start();
    }
    void TearDown() override {
        services_.reset();
        if (admin_ && !databaseName_.empty()) {
            accounts::DbError ignored;
            admin_->exec("DROP DATABASE IF EXISTS " + databaseName_ + " WITH (FORCE)", ignored);
        }
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    bool onPostgres() const { return GetParam() == Backend::Postgres; }
    void start() {
        services_ = std::make_unique<http::HttpServices>(settings_, kSecret);
        std::string error;
        ASSERT_TRUE(services_->start(error)) << error;
    }

    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / "files" / name, std::ios::binary | std::ios::trunc) << bytes;
    }

    httplib::Client accountsClient() const {
        return httplib::Client("127.0.0.1", services_->accountsPort());
    }

    Answer call(const std::string& method, const std::string& path, const json& body = nullptr,
                const std::string& token = "") {
        auto client = accountsClient();
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        std::string text = body.is_null() ? "" : body.dump();
        auto r = method == "GET"     ? client.Get(path, headers)
                 : method == "POST"  ? client.Post(path, headers, text, "application/json")
                 : method == "PATCH" ? client.Patch(path, headers, text, "application/json")
                                     : client.Delete(path, headers);
        if (!r) return {-1, nullptr};
        return {r->status, r->body.empty() ? json() : json::parse(r->body, nullptr, false)};
    }

    struct User {
        std::string id, token, ticket;
    };
    User signUp(const std::string& name, const std::string& nickname = "") {
        json body = {{"username", name}, {"password", "secret-" + name}};
        if (!nickname.empty()) body["nickname"] = nickname;
        Answer a = call("POST", "/v1/accounts", body);
        EXPECT_EQ(a.status, 201) << a.body.dump();
        if (a.status != 201) return {};
        return {a.body["account"]["objectId"], a.body["session"]["token"],
                a.body["ticket"]["ticket"]};
    }

    std::filesystem::path folder_;
    std::unique_ptr<accounts::Database> admin_;
    std::string databaseName_;
    http::HttpServicesSettings settings_;
    std::unique_ptr<http::HttpServices> services_;
};

}  // namespace hh::test
