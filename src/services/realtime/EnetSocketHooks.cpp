// ENet reads and writes its socket through enet_socket_receive and enet_socket_send, one
// datagram per system call, and has no hook for a batch of them. The library calls both
// through its symbol table, so the definitions here take their place in any program that
// links the room server; they hand the server's own socket to its DatagramBatch during a
// service pass and pass every other call on to ENet's own functions.
#include "EnetSocketHooks.h"

#include <dlfcn.h>
#include <enet/enet.h>

#include "DatagramBatch.h"

namespace hh::realtime {
namespace {

// Set only for the length of a scope, on the thread that services the batch's host.
thread_local DatagramBatch* active = nullptr;
thread_local ReadWithoutWalks* reads = nullptr;

DatagramBatch* batchFor(ENetSocket socket) {
    return active && active->socket() == socket ? active : nullptr;
}

using SendCall = int (*)(ENetSocket, const ENetAddress*, const ENetBuffer*, size_t);
using ReceiveCall = int (*)(ENetSocket, ENetAddress*, ENetBuffer*, size_t);

// ENet's own functions, found once behind ours.
SendCall enetSend() {
    static const auto call = reinterpret_cast<SendCall>(dlsym(RTLD_NEXT, "enet_socket_send"));
    return call;
}
ReceiveCall enetReceive() {
    static const auto call = reinterpret_cast<ReceiveCall>(dlsym(RTLD_NEXT, "enet_socket_receive"));
    return call;
}

}  // namespace

BatchedSocketScope::BatchedSocketScope(DatagramBatch& batch) : previous_(active) {
    // A short read of an earlier pass says nothing about the socket now.
    batch.startReads();
    active = &batch;
}

BatchedSocketScope::~BatchedSocketScope() {
    active->flush();
    active = previous_;
}

ReadWithoutWalks::ReadWithoutWalks(size_t& slots) : slots_(slots), open_(slots), previous_(reads) {
    slots_ = 0;
    reads = this;
}

ReadWithoutWalks::~ReadWithoutWalks() {
    if (slots_ != 0) open_ = slots_;
    slots_ = open_;
    reads = previous_;
}

}  // namespace hh::realtime

extern "C" int enet_socket_send(ENetSocket socket, const ENetAddress* address,
                                const ENetBuffer* buffers, size_t bufferCount) {
    auto* batch = hh::realtime::batchFor(socket);
    if (!batch || !address) {
        auto call = hh::realtime::enetSend();
        return call ? call(socket, address, buffers, bufferCount) : -1;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = ENET_HOST_TO_NET_16(address->port);
    to.sin_addr.s_addr = address->host;
    // ENet's buffers are laid out as iovecs on this platform; it passes them to sendmsg so.
    return batch->queue(to, reinterpret_cast<const iovec*>(buffers), bufferCount);
}

extern "C" int enet_socket_receive(ENetSocket socket, ENetAddress* address, ENetBuffer* buffers,
                                   size_t bufferCount) {
    auto* batch = hh::realtime::batchFor(socket);
    if (!batch || !address || bufferCount != 1) {
        auto call = hh::realtime::enetReceive();
        return call ? call(socket, address, buffers, bufferCount) : -1;
    }
    // ENet checks each datagram's peer id against its slot count while it reads.
    if (auto* gate = hh::realtime::reads) gate->reading();
    sockaddr_in from{};
    int length = batch->receive(buffers[0].data, buffers[0].dataLength, from);
    if (length == 0)
        if (auto* gate = hh::realtime::reads) gate->doneReading();
    if (length > 0) {
        address->host = from.sin_addr.s_addr;
        address->port = ENET_NET_TO_HOST_16(from.sin_port);
    }
    return length;
}
