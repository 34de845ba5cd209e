/*
 * Gives JSON endpoints one form of answer and the checks they run on a request. Every error goes
 * through sendError and sendJson, so it has the same two members and the same headers. The reading
 * helpers send the 400 themselves, so a handler that gets a failure back only has to return. The
 * server-wide handlers cover requests that end without an endpoint's own body.
 */
#include "JsonApi.h"

#include <httplib.h>

namespace hh::http {

void sendJson(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    // With the replace handler, invalid UTF-8 in a string becomes the replacement character; the
    // default would throw while the answer is being built.
    res.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                    "application/json");
}

void sendError(httplib::Response& res, int status, const std::string& code,
               const std::string& message) {
    sendJson(res, status, {{"error", code}, {"message", message}});
}

std::optional<nlohmann::json> readJsonObject(const httplib::Request& req, httplib::Response& res) {
    // The false turns exceptions off: malformed text yields a discarded value, tested next.
    auto body = nlohmann::json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        sendError(res, 400, "bad_json", "the body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> stringField(const nlohmann::json& body, const char* key,
                                       httplib::Response& res, bool& bad) {
    auto it = body.find(key);
    // An explicit null counts as absent.
    if (it == body.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) {
        // Absent and wrong type both return nothing, and only this flag tells them apart. It is
        // never cleared here, so the caller starts it at false.
        bad = true;
        sendError(res, 400, "bad_field", std::string("\"") + key + "\" must be a string");
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::string bearerToken(const httplib::Request& req) {
    const std::string& header = req.get_header_value("Authorization");
    static const std::string kPrefix = "Bearer ";
    // The prefix is matched case-sensitively, and one with nothing after it gives an empty token.
    if (header.size() <= kPrefix.size() || header.compare(0, kPrefix.size(), kPrefix) != 0)
        return {};
    return header.substr(kPrefix.size());
}

void installJsonErrorAnswers(httplib::Server& server) {
    httplib::Server::HandlerWithResponse answer = [](const httplib::Request&,
                                                     httplib::Response& res) {
        // A body means an endpoint already explained its error, which must not be overwritten.
        if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        switch (res.status) {
            case 404:
                sendError(res, 404, "not_found", "no such endpoint");
                break;
            case 413:
                sendError(res, 413, "too_large", "the request body is too large");
                break;
            default:
                sendError(res, res.status, "bad_request", "the request could not be read");
                break;
        }
        return httplib::Server::HandlerResponse::Handled;
    };
    server.set_error_handler(std::move(answer));
    server.set_exception_handler(
        [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            // The exception's text is not passed on to the client.
            sendError(res, 500, "internal", "the request failed inside the service");
        });
}

}  // namespace hh::http
