/*
 * Moves datagrams between one UDP socket and fixed buffers, many per system call. Reading fills up
 * to 64 slots at once and hands them out one per call, going back to the kernel when they are used
 * up. Sending copies each datagram into one shared buffer, which goes out when the owner flushes
 * or when the next datagram would not fit. The message headers are wired to their buffers once, in
 * the constructor, and reused for every call.
 */
#include "DatagramBatch.h"

#include <cerrno>
#include <cstring>

namespace hh::realtime {

DatagramBatch::DatagramBatch(int socket)
    : socket_(socket),
      inBytes_(new char[kReceiveSlots * kDatagramBytes]),
      outBytes_(new char[kSendBytes]),
      out_(kSendSlots),
      outParts_(kSendSlots),
      outTo_(kSendSlots) {
    // These headers hold addresses of members and of vector elements, so the object must stay
    // where it is and the vectors must keep their size.
    for (size_t i = 0; i < kReceiveSlots; ++i) {
        inParts_[i] = {inBytes_.get() + i * kDatagramBytes, kDatagramBytes};
        msghdr& h = in_[i].msg_hdr;
        h.msg_name = &inFrom_[i];
        h.msg_iov = &inParts_[i];
        h.msg_iovlen = 1;
        h.msg_control = inControl_[i].bytes;
    }
    for (size_t i = 0; i < kSendSlots; ++i) {
        msghdr& h = out_[i].msg_hdr;
        h.msg_name = &outTo_[i];
        h.msg_namelen = sizeof(sockaddr_in);
        h.msg_iov = &outParts_[i];
        h.msg_iovlen = 1;
    }
}

DatagramBatch::~DatagramBatch() = default;

bool DatagramBatch::enableArrivalStamps() {
    int on = 1;
    return setsockopt(socket_, SOL_SOCKET, SO_TIMESTAMPNS, &on, sizeof on) == 0;
}

int DatagramBatch::receive(void* data, size_t capacity, sockaddr_in& from) {
    if (next_ == filled_) {
        // After a read that returned 10 of 64, ten calls hand those out, the eleventh ends here
        // with 0, and the twelfth asks the kernel again.
        if (drained_) {
            // The socket was empty a moment ago; the next pass asks again.
            drained_ = false;
            return 0;
        }
        // The kernel rewrites these three of every header it fills.
        for (size_t i = 0; i < kReceiveSlots; ++i) {
            msghdr& h = in_[i].msg_hdr;
            h.msg_namelen = sizeof(sockaddr_in);
            h.msg_controllen = sizeof inControl_[i].bytes;
            h.msg_flags = 0;
        }
        int n = recvmmsg(socket_, in_.data(), kReceiveSlots, MSG_DONTWAIT, nullptr);
        ++counts_.receiveCalls;
        // Reset before the error check, so a failed read leaves no old slots to hand out.
        filled_ = next_ = 0;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
        filled_ = static_cast<size_t>(n);
        drained_ = filled_ < kReceiveSlots;
        if (filled_ == 0) return 0;
    }
    // The slot is consumed before its checks, so a datagram refused below is skipped and the next
    // call moves on.
    size_t i = next_++;
    ++counts_.received;
    const msghdr& h = in_[i].msg_hdr;
    arrivalUs_ = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&h); c; c = CMSG_NXTHDR(const_cast<msghdr*>(&h), c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_TIMESTAMPNS) continue;
        timespec t;
        // Copied out because control data need not be aligned for a timespec.
        std::memcpy(&t, CMSG_DATA(c), sizeof t);
        arrivalUs_ =
            static_cast<uint64_t>(t.tv_sec) * 1000000 + static_cast<uint64_t>(t.tv_nsec) / 1000;
    }
    size_t length = in_[i].msg_len;
    // Truncated means longer than a 4096-byte slot; the caller's buffer may be smaller still.
    if ((h.msg_flags & MSG_TRUNC) || length > capacity) return -1;
    std::memcpy(data, inParts_[i].iov_base, length);
    from = inFrom_[i];
    return static_cast<int>(length);
}

int DatagramBatch::queue(const sockaddr_in& to, const iovec* parts, size_t count) {
    size_t length = 0;
    for (size_t i = 0; i < count; ++i) length += parts[i].iov_len;
    if (length > kDatagramBytes) return -1;
    // A flush always makes room, since one datagram is at most 4096 bytes of the 512 KB. At that
    // size 128 fill the buffer; at 512 bytes or less the 1024 slots run out no later than the
    // bytes.
    if (queued_ == kSendSlots || outUsed_ + length > kSendBytes) flush();
    char* at = outBytes_.get() + outUsed_;
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(at, parts[i].iov_base, parts[i].iov_len);
        at += parts[i].iov_len;
    }
    outParts_[queued_] = {outBytes_.get() + outUsed_, length};
    outTo_[queued_] = to;
    outUsed_ += length;
    ++queued_;
    return static_cast<int>(length);
}

void DatagramBatch::flush() {
    size_t done = 0;
    while (done < queued_) {
        // An error is reported only for the first datagram of a call. With five queued and the
        // third refused, the first call returns 2, the second fails on the third datagram, and the
        // last sends the other two: four sent, one failure.
        int n = sendmmsg(socket_, out_.data() + done, static_cast<unsigned>(queued_ - done),
                         MSG_NOSIGNAL);
        ++counts_.sendCalls;
        if (n > 0) {
            done += static_cast<size_t>(n);
            counts_.sent += static_cast<uint64_t>(n);
            continue;
        }
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS) {
            // The socket's buffer is full: what is left would fail the same way.
            counts_.sendFailures += queued_ - done;
            break;
        }
        // This one datagram was refused (a firewall rule, an address the route refuses); the
        // others still go, where one failed sendmsg used to end the sending of a whole pass.
        ++counts_.sendFailures;
        ++done;
    }
    // Whatever could not be sent is discarded here, not kept for the next flush.
    queued_ = 0;
    outUsed_ = 0;
}

}  // namespace hh::realtime
