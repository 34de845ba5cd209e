/*
 * Serves the status board over HTTP as a page, JSON and Prometheus metrics, plus a plain health
 * answer. start() first refuses a non-loopback address without a token, then installs the token
 * check and the routes, and only then starts the host. Each status route takes a fresh view of the
 * board for its request.
 */
#include "AdminService.h"

#include <httplib.h>

#include "StatusPages.h"

namespace hh::admin {

bool isLoopbackAddress(std::string_view bind) {
    return bind == "localhost" || bind == "::1" || bind.starts_with("127.");
}

bool tokenMatches(std::string_view authorization, std::string_view token) {
    constexpr std::string_view kBearer = "Bearer ";
    if (token.empty() || !authorization.starts_with(kBearer)) return false;
    std::string_view given = authorization.substr(kBearer.size());
    // Starts at 1 when the lengths differ, so a longer value with the right beginning still fails:
    // for token "abc" and given "abcd" the loop finds no difference. The loop covers the whole
    // token without stopping early, so its time doesn't show where a mismatch lies.
    unsigned char differ = given.size() == token.size() ? 0 : 1;
    for (size_t i = 0; i < token.size(); ++i)
        differ |= static_cast<unsigned char>(token[i] ^ (i < given.size() ? given[i] : 0));
    return differ == 0;
}

AdminService::AdminService(AdminSettings settings, const StatusBoard& board)
    : settings_(std::move(settings)), board_(board) {}

AdminService::~AdminService() {
    stop();
}

bool AdminService::start(std::string& error) {
    if (settings_.token.empty() && !isLoopbackAddress(settings_.bind)) {
        error = "the admin port on " + settings_.bind +
                " needs --admin-token (only a loopback address may go without)";
        return false;
    }
    http::HttpHostOptions options{settings_.bind, settings_.port, 2, 1024};
    host_ = std::make_unique<http::HttpHost>(options);
    auto& server = host_->server();
    // Every answer first passes the token check, when there is a token.
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // Unhandled lets httplib go on to the routes, while Handled ends the request with the 401.
        // This applies to "/health" too.
        if (settings_.token.empty() ||
            tokenMatches(req.get_header_value("Authorization"), settings_.token))
            return httplib::Server::HandlerResponse::Unhandled;
        res.status = 401;
        res.set_header("WWW-Authenticate", "Bearer");
        res.set_content("an admin token is needed\n", "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.Get("/", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(statusHtml(board_.view()), "text/html; charset=utf-8");
    });
    server.Get("/status.json", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(statusJson(board_.view()), "application/json");
    });
    server.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(prometheusMetrics(board_.view()), "text/plain; version=0.0.4");
    });
    server.Get("/health", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok\n", "text/plain");
    });
    return host_->start(error);
}

void AdminService::stop() {
    // There is no host if start() was never called or refused the settings, and the destructor
    // still comes through here.
    if (host_) host_->stop();
}

}  // namespace hh::admin
