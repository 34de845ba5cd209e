#pragma once

// The HTTP services on loopback, on free ports, with their database and files in a fresh
// folder; a small JSON client over real HTTP.

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "services/stack/HttpServices.h"

namespace hh::test {

using nlohmann::json;

struct Answer {
    int status = 0;
    json body;
};

class ServiceFixture : public ::testing::Test {
  protected:
    static constexpr const char* kSecret = "test-ticket-secret";

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("hh-accounts-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "files");
        settings_.accountsBind = settings_.filesBind = "127.0.0.1";
        settings_.accountsPort = settings_.filesPort = 0;
        settings_.database = (folder_ / "accounts.sqlite").string();
        settings_.filesFolder = (folder_ / "files").string();
        settings_.passwordIterations = 1000;  // the hash's form, not its cost, is under test
        settings_.httpThreads = 2;
        settings_.databaseBusyMs = 50;
        start();
    }
    void TearDown() override {
        services_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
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
    http::HttpServicesSettings settings_;
    std::unique_ptr<http::HttpServices> services_;
};

}  // namespace hh::test
