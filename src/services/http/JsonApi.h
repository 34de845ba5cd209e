#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace httplib {
struct Request;
struct Response;
class Server;
}  // namespace httplib

namespace hh::http {

// Small pieces every JSON endpoint shares: error answers, body parsing that never throws,
// and the bearer token of the Authorization header.
void sendJson(httplib::Response& res, int status, const nlohmann::json& body);
void sendError(httplib::Response& res, int status, const std::string& code,
               const std::string& message);
// The body as a JSON object; on anything else answers 400 and returns nothing.
std::optional<nlohmann::json> readJsonObject(const httplib::Request& req, httplib::Response& res);
// The string member `key`: nothing when absent; answers 400 (and sets `bad`) when it is not
// a string.
std::optional<std::string> stringField(const nlohmann::json& body, const char* key,
                                       httplib::Response& res, bool& bad);
std::string bearerToken(const httplib::Request& req);
// Answers for requests no route took and for refused bodies (size, form) in JSON.
void installJsonErrorAnswers(httplib::Server& server);

}  // namespace hh::http
