// Many datagrams per system call, on loopback sockets of the test's own.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "services/realtime/DatagramBatch.h"

namespace hh::test {
namespace {

using realtime::DatagramBatch;

// A non-blocking UDP socket on loopback. It binds to port 0 so that the kernel picks a free port,
// then reads the real one back into address, which is what the other sockets send to. Parallel
// test runs therefore do not compete for a port.
struct Socket {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_in address{};
    Socket() {
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    }
    ~Socket() { close(fd); }
    // A failed ASSERT here only leaves this function. The calling test is marked as failed but
    // goes on.
    void sendTo(const Socket& to, const std::string& bytes) const {
        ASSERT_EQ(sendto(fd, bytes.data(), bytes.size(), 0,
                         reinterpret_cast<const sockaddr*>(&to.address), sizeof to.address),
                  static_cast<ssize_t>(bytes.size()));
    }
    // Everything waiting, one datagram per string.
    std::vector<std::string> drain() const {
        std::vector<std::string> out;
        char buffer[8192];
        // The loop ends when recv returns -1, which on a non-blocking socket is also how an empty
        // queue shows. Zero is accepted, because an empty datagram is a real one.
        ssize_t n;
        while ((n = recv(fd, buffer, sizeof buffer, 0)) >= 0) out.emplace_back(buffer, n);
        return out;
    }
};

// Wall-clock time in whole microseconds, rounded down: 2 s and 1,500 ns give 2,000,001. It has to
// be the realtime clock, since the results are compared with the arrival stamps.
uint64_t realtimeUs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000 + static_cast<uint64_t>(t.tv_nsec) / 1000;
}

// Waits for up to one second. The result is ignored, because after a timeout the reads that follow
// will fail the test themselves.
void waitReadable(int fd) {
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 1000);
}

TEST(DatagramBatch, ReadsManyDatagramsPerCallEachWithItsArrivalStamp) {
    Socket server, client;
    DatagramBatch batch(server.fd);
    // Switched on before anything is sent, so that every datagram gets a stamp.
    ASSERT_TRUE(batch.enableArrivalStamps());
    uint64_t before = realtimeUs();
    // Takes three reads of 64, 64 and 22, so the last one is short.
    constexpr int kCount = 150;
    for (int i = 0; i < kCount; ++i) client.sendTo(server, "datagram " + std::to_string(i));
    uint64_t after = realtimeUs();
    waitReadable(server.fd);
    std::vector<std::string> got;
    char buffer[4096];
    sockaddr_in from{};
    int n;
    while ((n = batch.receive(buffer, sizeof buffer, from)) > 0) {
        got.emplace_back(buffer, n);
        EXPECT_EQ(from.sin_port, client.address.sin_port);
        EXPECT_GE(batch.arrivalUs(), before);
        EXPECT_LE(batch.arrivalUs(), after);
    }
    // The loop also stops on -1, so this makes sure it ended on an empty socket and not on an
    // error.
    EXPECT_EQ(n, 0);
    ASSERT_EQ(got.size(), size_t{kCount});
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(got[i], "datagram " + std::to_string(i));
    // 64 a call, and the short last read says the socket is empty without asking again.
    EXPECT_EQ(batch.counts().receiveCalls, 3u);
    EXPECT_FALSE(batch.holdsReceived());
}

// A datagram larger than the reader's buffer is an error for that datagram only, as ENet
// treats a truncated read; the one behind it arrives whole.
TEST(DatagramBatch, AnOversizedDatagramFailsAloneAndTheNextArrives) {
    Socket server, client;
    DatagramBatch batch(server.fd);
    client.sendTo(server, std::string(6000, 'x'));
    // Fits the 4,096-byte buffer but not the 100 bytes offered for it below, so the size given to
    // each receive() decides, not one fixed limit.
    client.sendTo(server, std::string(200, 'y'));
    client.sendTo(server, "after");
    waitReadable(server.fd);
    char buffer[4096];
    sockaddr_in from{};
    EXPECT_EQ(batch.receive(buffer, sizeof buffer, from), -1);
    EXPECT_EQ(batch.receive(buffer, 100, from), -1);  // too large for this reader's buffer
    ASSERT_EQ(batch.receive(buffer, sizeof buffer, from), 5);
    EXPECT_EQ(std::string(buffer, 5), "after");
}

TEST(DatagramBatch, QueuedDatagramsLeaveInOrderInOneCall) {
    Socket server, a, b;
    DatagramBatch batch(server.fd);
    for (int i = 0; i < 200; ++i) {
        std::string head = "#" + std::to_string(i), body = ":" + std::string(i % 7, '.');
        // Two separate pieces must leave as one datagram. Both strings die at the end of this pass
        // while flush() comes after the loop, so the test holds only if queue() copies the bytes.
        iovec parts[2] = {{head.data(), head.size()}, {body.data(), body.size()}};
        ASSERT_EQ(batch.queue(i % 2 ? b.address : a.address, parts, 2),
                  static_cast<int>(head.size() + body.size()));
    }
    EXPECT_EQ(batch.queued(), 200u);
    batch.flush();
    EXPECT_EQ(batch.queued(), 0u);
    // One system call carries all 200, although they go to two different addresses.
    EXPECT_EQ(batch.counts().sendCalls, 1u);
    EXPECT_EQ(batch.counts().sent, 200u);
    auto toA = a.drain(), toB = b.drain();
    ASSERT_EQ(toA.size(), 100u);
    ASSERT_EQ(toB.size(), 100u);
    // Even numbers went to a and odd ones to b, so datagram i is at index i / 2 of its list:
    // number 7 is b's entry 3.
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ((i % 2 ? toB : toA)[i / 2],
                  "#" + std::to_string(i) + ":" + std::string(i % 7, '.'));
}

// The kernel refuses a datagram to port 0; one refused datagram must not cost the rest of the
// pass its sending.
TEST(DatagramBatch, ARefusedDatagramDoesNotHoldBackTheOthers) {
    Socket server, a;
    DatagramBatch batch(server.fd);
    sockaddr_in nowhere = a.address;
    nowhere.sin_port = 0;
    std::vector<std::string> sent;
    for (int i = 0; i < 10; ++i) {
        std::string text = "d" + std::to_string(i);
        iovec part{text.data(), text.size()};
        // The refused datagram sits in the middle, with three before it and six behind it, so
        // giving up at the first error would lose the last six.
        batch.queue(i == 3 ? nowhere : a.address, &part, 1);
        if (i != 3) sent.push_back(text);
    }
    batch.flush();
    EXPECT_EQ(batch.counts().sendFailures, 1u);
    EXPECT_EQ(batch.counts().sent, 9u);
    // Comparing the whole list also shows that the nine others kept their order around the gap.
    EXPECT_EQ(a.drain(), sent);
}

}  // namespace
}  // namespace hh::test
