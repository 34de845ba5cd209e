#pragma once

#include <cstddef>

namespace hh::realtime {

class DatagramBatch;

// While one lives, ENet's socket calls on this thread for the batch's socket go through the
// batch: reads come from its recvmmsg slots and sends wait in its queue for one sendmmsg.
// Every other socket (a game client's host in the same process) keeps ENet's own calls.
class BatchedSocketScope {
  public:
    explicit BatchedSocketScope(DatagramBatch& batch);
    ~BatchedSocketScope();
    BatchedSocketScope(const BatchedSocketScope&) = delete;
    BatchedSocketScope& operator=(const BatchedSocketScope&) = delete;

  private:
    DatagramBatch* previous_;
};

// ENet walks every peer slot before and after it reads in a service call, to send what is due
// and to check for lost reliable messages; the flush at the end of a pass walks them again.
// While one lives, ENet's count of slots (`slots`) is zero except while ENet reads the batch's
// socket, so a service call reads without either walk. Its acknowledgements then leave with
// the pass's flush, and now and then a full service call still looks for lost messages.
class ReadWithoutWalks {
  public:
    explicit ReadWithoutWalks(size_t& slots);
    ~ReadWithoutWalks();
    ReadWithoutWalks(const ReadWithoutWalks&) = delete;
    ReadWithoutWalks& operator=(const ReadWithoutWalks&) = delete;

    // The count may grow while ENet reads (a connect request widens the walked window).
    void reading() {
        if (slots_ == 0) slots_ = open_;
    }
    void doneReading() {
        open_ = slots_;
        slots_ = 0;
    }

  private:
    size_t& slots_;
    size_t open_;
    ReadWithoutWalks* previous_;
};

}  // namespace hh::realtime
