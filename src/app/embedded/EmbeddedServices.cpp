#include "EmbeddedServices.h"

#include <sys/stat.h>
#include <fstream>

#include "ServiceProbe.h"
#include "platform/web/Application.h"
#include "platform/web/ServiceAddresses.h"
#include "platform/web/WebRequests.h"
#include "services/accounts/Secrets.h"
#include "services/realtime/EnetServerHost.h"
#include "services/realtime/RoomServer.h"
#include "services/stack/HttpServices.h"

namespace hh {

struct EmbeddedServices::Room {
    std::unique_ptr<realtime::EnetServerHost> host;
    std::unique_ptr<realtime::RoomServer> server;
};

EmbeddedServices::EmbeddedServices(World& world, Ports ports) : world_(world), ports_(ports) {}

EmbeddedServices::~EmbeddedServices() {
    if (hook_) world_.removeLoopHook(hook_);
    // Requests still under way hold connections the services would wait for.
    if (auto* web = world_.findService<WebRequests>()) web->cancelAll();
    rooms_.clear();
    http_.reset();
}

std::string EmbeddedServices::ticketSecret(const std::filesystem::path& folder) {
    auto file = folder / "ticket-secret";
    std::ifstream in(file);
    std::string secret;
    if (in >> secret && secret.size() >= 32) return secret;
    secret = accounts::randomHex(32);
    std::ofstream(file, std::ios::trunc) << secret;
    ::chmod(file.c_str(), 0600);  // only this user's games sign tickets with it
    return secret;
}

bool EmbeddedServices::start(std::string& error) {
    std::filesystem::path folder = world_.dataFolder().path() / "embedded-services";
    std::error_code ec;
    std::filesystem::create_directories(folder / "update-files", ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return false;
    }
    // The embedded update server publishes this game's own version: it is always current.
    std::ofstream(folder / "update-files" / "version.txt", std::ios::trunc)
        << world_.service<Application>().version() << "\n";
    if (!std::filesystem::exists(folder / "update-files" / "blacklist.txt"))
        std::ofstream(folder / "update-files" / "blacklist.txt");
    std::string secret = ticketSecret(folder);
    auto log = [this](std::string_view line) { world_.log().info(std::string(line)); };

    // A second game on this machine finds the first one's services on the fixed ports and
    // uses them: its own would either fail to bind or, worse, split the players between two
    // session stores. A port of 0 means any free port, where there is nothing to find.
    bool accountsElsewhere = ports_.accounts != 0 && accountsServiceAnswers(ports_.accounts);
    bool filesElsewhere = ports_.files != 0 && updateFilesAnswer(ports_.files);
    if (accountsElsewhere) world_.log().info("账号服务已由另一个游戏提供");
    if (filesElsewhere) world_.log().info("更新文件已由另一个游戏提供");
    if (!accountsElsewhere || !filesElsewhere) {
        http::HttpServicesSettings settings;
        settings.accounts = !accountsElsewhere;
        settings.files = !filesElsewhere;
        settings.accountsBind = settings.filesBind = net::kLoopbackAddress;
        settings.accountsPort = ports_.accounts;
        settings.filesPort = ports_.files;
        settings.database = (folder / "accounts.sqlite").string();
        settings.filesFolder = (folder / "update-files").string();
        settings.httpThreads = 2;
        auto services = std::make_unique<http::HttpServices>(settings, secret, log);
        if (!services->start(error)) {
            error += " (a program that is not this game's service holds the port)";
            return false;
        }
        http_ = std::move(services);
        if (settings.accounts) ports_.accounts = http_->accountsPort();
        if (settings.files) ports_.files = http_->filesPort();
        hostingAccounts_ = settings.accounts;
    }

    for (uint16_t* port : {&ports_.room1, &ports_.room2}) {
        realtime::ServerSettings rs;
        rs.bind = net::kLoopbackAddress;
        rs.port = *port;
        rs.ticketSecret = secret;
        auto room = std::make_unique<Room>();
        room->host = std::make_unique<realtime::EnetServerHost>(rs, log);
        std::string why;
        if (!room->host->start(why)) {
            // UDP ports are not shared. The game whose accounts service answered holds its
            // room ports too; otherwise the port is asked who holds it.
            if (*port == 0 || (!accountsElsewhere && !roomServiceAnswers(*port))) {
                error = why + " (a program that is not this game's room service holds the port)";
                return false;
            }
            world_.log().info("房间服务已由另一个游戏提供: " + std::to_string(*port));
            continue;
        }
        *port = room->host->boundPort();
        room->server = std::make_unique<realtime::RoomServer>(rs, *room->host, clock_, log);
        if (http::HttpServices* http = hostingAccounts_ ? http_.get() : nullptr) {
            files::BlacklistFile* blacklist = &http->blacklist();
            room->server->setBanCheck(
                [blacklist](const std::string& id) { return blacklist->contains(id); });
            room->server->setFriendCheck([http](const std::string& a, const std::string& b) {
                return http->areFriends(a, b);
            });
        }
        rooms_.push_back(std::move(room));
    }
    auto& addresses = world_.service<ServiceAddresses>();
    addresses.realtimeServers = {{1, {net::kLoopbackAddress, ports_.room1}},
                                 {2, {net::kLoopbackAddress, ports_.room2}}};
    addresses.accountsUrl = ServiceAddresses::loopbackUrl(ports_.accounts);
    addresses.updateUrl = ServiceAddresses::loopbackUrl(ports_.files);
    hook_ = world_.addLoopHook(LoopPhase::FrameStart, [this] { frame(); });
    return true;
}

void EmbeddedServices::frame() {
    for (auto& room : rooms_) room->host->servicePass(*room->server, 0, clock_.nowMs());
}

}  // namespace hh
