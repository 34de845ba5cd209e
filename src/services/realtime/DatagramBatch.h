#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace hh::realtime {

// One UDP socket's datagrams moved many per system call: received with recvmmsg, each with the
// kernel's arrival stamp from its control message, and sent with sendmmsg from a queue that
// collects a whole service pass. A pass on a busy server moves thousands of small datagrams,
// and the calls themselves (entry, file lookup, address copy) are much of what each costs.
class DatagramBatch {
  public:
    explicit DatagramBatch(int socket);
    ~DatagramBatch();
    DatagramBatch(const DatagramBatch&) = delete;
    DatagramBatch& operator=(const DatagramBatch&) = delete;

    int socket() const { return socket_; }
    // Asks the kernel to stamp every datagram on arrival; false when it refuses.
    bool enableArrivalStamps();

    // The next datagram into `data`: its length, 0 when none is waiting, -1 when the socket
    // failed or the datagram did not fit (it is dropped). A read that found the socket empty
    // before the slots were full answers the next call with 0 without asking the kernel, once,
    // within the same run of reads.
    void startReads() { drained_ = false; }
    int receive(void* data, size_t capacity, sockaddr_in& from);
    // Datagrams already read from the socket and not yet handed out: the socket's readiness
    // no longer tells that work is waiting.
    bool holdsReceived() const { return next_ < filled_; }
    // When the datagram last handed out reached the socket (µs of the realtime clock); 0
    // when the kernel gave no stamp.
    uint64_t arrivalUs() const { return arrivalUs_; }

    // Copies a datagram made of `parts` into the queue; its length (the datagram counts as
    // sent: losses in the kernel are a network's losses).
    int queue(const sockaddr_in& to, const iovec* parts, size_t count);
    // Sends everything queued.
    void flush();
    size_t queued() const { return queued_; }

    struct Counts {
        uint64_t receiveCalls = 0, received = 0;
        uint64_t sendCalls = 0, sent = 0, sendFailures = 0;
    };
    const Counts& counts() const { return counts_; }

  private:
    static constexpr size_t kReceiveSlots = 64;
    static constexpr size_t kDatagramBytes = 4096;  // ENet's largest datagram
    static constexpr size_t kSendSlots = 1024;      // the kernel's limit for one sendmmsg
    static constexpr size_t kSendBytes = 512 * 1024;

    int socket_;
    // Receiving: filled_ slots came from the last recvmmsg, next_ is the next to hand out.
    std::unique_ptr<char[]> inBytes_;
    std::array<mmsghdr, kReceiveSlots> in_{};
    std::array<iovec, kReceiveSlots> inParts_{};
    std::array<sockaddr_in, kReceiveSlots> inFrom_{};
    struct alignas(cmsghdr) Control {
        char bytes[CMSG_SPACE(sizeof(timespec))];
    };
    std::array<Control, kReceiveSlots> inControl_{};
    size_t filled_ = 0, next_ = 0;
    bool drained_ = false;  // the last read found the socket empty before the slots were full
    uint64_t arrivalUs_ = 0;
    // Sending: queued_ datagrams laid end to end in outBytes_.
    std::unique_ptr<char[]> outBytes_;
    size_t outUsed_ = 0, queued_ = 0;
    std::vector<mmsghdr> out_;
    std::vector<iovec> outParts_;
    std::vector<sockaddr_in> outTo_;
    Counts counts_;
};

}  // namespace hh::realtime
