// Tickets from the accounts service at the room server's door, and the global blacklist at
// both doors.
#include "ServiceFixture.h"
#include "platform/net/client/RealtimeClient.h"
#include "platform/net/memory/MemoryNetwork.h"
#include "platform/net/protocol/SessionTicket.h"
#include "services/realtime/RoomServer.h"

namespace hh::test {
namespace {

struct Door {
    int32_t refusedWith = 0;
    bool connected = false;
    std::string userId;
    std::string nickname;
};

// Connects one client with `ticket` to a room server sharing the accounts service's secret
// and blacklist, over the in-memory network.
class AdmissionTest : public ServiceFixture {
  protected:
    Door knock(const std::string& ticket) {
        net::ManualClock clock;
        net::MemoryNetwork network(clock);
        realtime::ServerSettings settings;
        settings.ticketSecret = kSecret;
        realtime::RoomServer server(settings, network, clock);
        server.setBanCheck(
            [this](const std::string& id) { return services_->blacklist().contains(id); });
        network.attachServer(server);
        struct Listener : net::RealtimeListener {
            Door* door;
            void onConnectedToMaster() override { door->connected = true; }
            void onDisconnected(int32_t code) override { door->refusedWith = code; }
        } listener;
        Door door;
        listener.door = &door;
        net::ClientSettings cs;
        cs.ticket = ticket;
        cs.nickname = "typed";
        net::RealtimeClient client(cs, network.createClient(), clock);
        client.addListener(&listener);
        client.connect("memory", 1);
        for (int i = 0; i < 50 && !door.connected && door.refusedWith == 0; ++i) {
            client.pump();
            network.pumpServer();
            clock.advance(10);
        }
        door.userId = client.userId();
        return door;
    }
};

TEST_P(AdmissionTest, SignInTicketAdmitsAsTheAccountAndOthersAreRefused) {
    User u = signUp("roomer", "房客");
    Door in = knock(u.ticket);
    EXPECT_TRUE(in.connected);
    EXPECT_EQ(in.userId, u.id);

    std::string forged = u.ticket;
    forged[forged.size() - 1] = forged.back() == '0' ? '1' : '0';
    auto now = std::time(nullptr);
    struct Case {
        const char* what;
        std::string ticket;
    } refused[] = {
        {"signature changed", forged},
        {"another secret", net::issueTicket({u.id, "x", now + 60}, "other-secret")},
        {"expired", net::issueTicket({u.id, "x", now - 1}, kSecret)},
        {"not a ticket", "v1.zz.zz"},
        {"none", ""},
    };
    for (const Case& c : refused) {
        Door d = knock(c.ticket);
        EXPECT_FALSE(d.connected) << c.what;
        EXPECT_EQ(d.refusedWith, net::code::InvalidTicket) << c.what;
    }
}

TEST_P(AdmissionTest, FreshTicketCarriesTheNicknameAsked) {
    User u = signUp("renamer");
    Answer t = call("POST", "/v1/tickets", {{"nickname", "新昵称"}}, u.token);
    ASSERT_EQ(t.status, 200);
    auto ticket = net::verifyTicket(t.body["ticket"]["ticket"].get<std::string>(), kSecret,
                                    std::time(nullptr));
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->userId, u.id);
    EXPECT_EQ(ticket->nickname, "新昵称");
    EXPECT_EQ(call("POST", "/v1/tickets", nullptr, "no-such-session").status, 401);
}

TEST_P(AdmissionTest, BlacklistedAccountIsRefusedAtSignInAndAtTheRoomServer) {
    User u = signUp("banned");
    std::string ticketBeforeBan = u.ticket;
    struct Case {
        const char* what;
        std::string text;
        bool banned;
    } cases[] = {
        {"alone, no line feed", u.id, true},
        {"among others", "someone\n" + u.id + "\nsomeone-else\n", true},
        {"last line without line feed", "someone\n" + u.id, true},
        {"carriage return kept in the line", u.id + "\r\nsomeone", false},
        {"leading space kept", " " + u.id, false},
        {"empty file", "", false},
    };
    for (const Case& c : cases) {
        writeFile("blacklist.txt", c.text);
        Answer signIn =
            call("POST", "/v1/sessions", {{"username", "banned"}, {"password", "secret-banned"}});
        EXPECT_EQ(signIn.status, c.banned ? 403 : 200) << c.what;
        if (c.banned) {
            EXPECT_EQ(signIn.body["error"], "banned") << c.what;
        }
        Door d = knock(ticketBeforeBan);
        EXPECT_EQ(d.connected, !c.banned) << c.what;
        EXPECT_EQ(d.refusedWith, c.banned ? net::code::AccountBanned : 0) << c.what;
    }
}

TEST_P(AdmissionTest, UpdateServerServesItsAllowListOnly) {
    writeFile("version.txt", "1.0.0\n");
    writeFile("blacklist.txt", "abc\n");
    writeFile("pwd.txt", "moderator-secret");
    httplib::Client client("127.0.0.1", services_->filesPort());
    struct Case {
        const char* path;
        int status;
    } cases[] = {
        {"/version.txt", 200},
        {"/blacklist.txt", 200},
        {"/version.txt?cache=1", 200},
        {"/pwd.txt", 404},
        {"/", 404},
        {"/versionXtxt", 404},
        {"/VERSION.TXT", 404},
        {"//version.txt", 404},
        {"/version.txt/", 404},
        {"/../version.txt", 404},
        {"/%2e%2e/files/version.txt", 404},
        {"/files%2fversion.txt", 404},
        {"/%2Fetc%2Fpasswd", 404},
        {"/etc/passwd", 404},
        {"/version.txt%00.png", 404},
        {"/accounts.sqlite", 404},
    };
    for (const Case& c : cases) {
        auto r = client.Get(c.path);
        ASSERT_TRUE(r) << c.path;
        EXPECT_EQ(r->status, c.status) << c.path;
        if (c.status != 200) {
            EXPECT_EQ(r->body.find("moderator"), std::string::npos) << c.path;
        }
    }
    EXPECT_EQ(client.Get("/version.txt")->body, "1.0.0\n");
    auto head = client.Head("/blacklist.txt");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_TRUE(head->body.empty());
    EXPECT_EQ(client.Post("/version.txt", "x", "text/plain")->status, 405);
    EXPECT_EQ(client.Delete("/blacklist.txt")->status, 405);
}

INSTANTIATE_TEST_SUITE_P(Backends, AdmissionTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace
}  // namespace hh::test
