#pragma once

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

}  // namespace hh::realtime
