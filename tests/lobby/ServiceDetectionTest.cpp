// A second game on one machine uses the services the first game runs, and a port held by some
// other program is reported instead of being shared or silently used.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include "app/embedded/EmbeddedServices.h"
#include "platform/core/World.h"
#include "platform/web/ServiceAddresses.h"
#include "services/http/HttpHost.h"

namespace hh::test {
namespace {

// A socket of some other program on a free loopback port: a TCP listener that never answers,
// or a bound UDP socket.
class ForeignSocket {
  public:
    // The port is left at 0 by the zeroed address, so bind() picks a free one and getsockname()
    // reads it back. A UDP socket holds its port once bound; only the TCP one has to listen.
    explicit ForeignSocket(int type) : fd_(::socket(AF_INET, type, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), len), 0);
        if (type == SOCK_STREAM) {
            EXPECT_EQ(::listen(fd_, 4), 0);
        }
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    // Closing frees the port, so the object must live until the services under test have tried to
    // start.
    ~ForeignSocket() { ::close(fd_); }
    uint16_t port() const { return port_; }

  private:
    int fd_;
    uint16_t port_ = 0;
};

// Several games on one computer: each gets its own data folder and preferences file under a common
// folder, so they can meet only through the ports.
struct Machine {
    std::filesystem::path folder;
    // Held by pointer, so a reference returned by game() stays valid when the vector grows.
    std::vector<std::unique_ptr<World>> worlds;

    Machine() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("hh-detect-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
    }
    ~Machine() {
        // The worlds go before the folder they store into. The error code keeps a failed removal
        // from throwing out of the destructor.
        worlds.clear();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    World& game() {
        WorldOptions o;
        // Named by the number of worlds so far: game0, then game1.
        o.name = "game" + std::to_string(worlds.size());
        o.dataFolder = folder / o.name;
        o.preferencesFile = folder / (o.name + ".json");
        worlds.push_back(std::make_unique<World>(o));
        return *worlds.back();
    }
};

TEST(ServiceDetection, SecondGameUsesTheFirstGamesServices) {
    Machine m;
    World& first = m.game();
    EmbeddedServices a(first, {0, 0, 0, 0});
    std::string why;
    ASSERT_TRUE(a.start(why)) << why;
    ASSERT_TRUE(a.hostingAccounts());

    World& second = m.game();
    // Read after a.start(), when the zeros have become the real ports. Both services are declared
    // after the machine, so they are destroyed before the worlds they refer to.
    EmbeddedServices b(second, a.ports());
    ASSERT_TRUE(b.start(why)) << why;
    EXPECT_FALSE(b.hostingAccounts());
    // A game that hosts nothing has no HTTP services of its own to hand out.
    EXPECT_EQ(b.httpServices(), nullptr);
    const auto& mine = second.service<ServiceAddresses>();
    const auto& theirs = first.service<ServiceAddresses>();
    EXPECT_EQ(mine.accountsUrl, theirs.accountsUrl);
    EXPECT_EQ(mine.updateUrl, theirs.updateUrl);
    for (int server : {1, 2})
        EXPECT_EQ(mine.realtimeServers.at(server).port, theirs.realtimeServers.at(server).port);
}

// The HTTP library's default would let a second listener share the port and take half of
// the connections.
TEST(ServiceDetection, AnHttpPortIsNotShared) {
    http::HttpHost one({"127.0.0.1", 0, 1});
    std::string why;
    ASSERT_TRUE(one.start(why)) << why;
    http::HttpHost two({"127.0.0.1", one.port(), 1});
    EXPECT_FALSE(two.start(why));
}

TEST(ServiceDetection, APortHeldByAnotherProgramIsReported) {
    struct Case {
        const char* what;
        int type;
        // Pointer to a member, so each case can choose which one of the four ports is taken.
        uint16_t EmbeddedServices::Ports::*port;
    };
    const Case cases[] = {
        {"accounts", SOCK_STREAM, &EmbeddedServices::Ports::accounts},
        {"update files", SOCK_STREAM, &EmbeddedServices::Ports::files},
        {"first room server", SOCK_DGRAM, &EmbeddedServices::Ports::room1},
        {"second room server", SOCK_DGRAM, &EmbeddedServices::Ports::room2},
    };
    for (const Case& c : cases) {
        Machine m;
        ForeignSocket foreign(c.type);
        EmbeddedServices::Ports ports{0, 0, 0, 0};
        // Only this port is fixed; the other three stay 0 and get free ones, so the failure can
        // come only from the held port.
        ports.*c.port = foreign.port();
        World& game = m.game();
        EmbeddedServices services(game, ports);
        std::string why;
        EXPECT_FALSE(services.start(why)) << c.what;
        // The message must name the port number, so a player can tell which one is in use.
        EXPECT_NE(why.find(std::to_string(foreign.port())), std::string::npos) << c.what << why;
    }
}

}  // namespace
}  // namespace hh::test
