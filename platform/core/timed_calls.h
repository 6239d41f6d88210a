#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/pool.h"

namespace engine {

// Pending timed calls of all behaviours, ordered by due time, ties by scheduling order.
class TimedCalls {
 public:
  void schedule(Behaviour& owner, CallKey key, Behaviour::Runner run, double due, float period, bool repeating);
  void cancel(Behaviour& owner, const CallKey* key);  // null key: every call of the owner
  bool pending(const Behaviour& owner, const CallKey* key) const;
  // Fires every call due at or before `now`, once each; calls scheduled meanwhile wait for the next run.
  void run(double now);
  // Drops calls whose behaviour is gone.
  void purge();
  size_t size() const { return count() + incoming_.size(); }

 private:
  struct Call {
    Behaviour* owner;
    std::shared_ptr<LifeToken> token;
    CallKey key;
    Behaviour::Runner run;
    float period;
    bool repeating;
    bool cancelled;
    uint32_t nextOfOwner;  // the owner's next listed call
  };
  static constexpr uint32_t kNone = UINT32_MAX;
  // A call's slot is kept in the low bits of its scheduling order, so that an entry fills a
  // quarter of a cache line.
  static constexpr int kSlotBits = 24;
  static constexpr uint64_t kSlotMask = (uint64_t{1} << kSlotBits) - 1;
  struct Entry {
    double due;
    uint64_t order;  // the scheduling sequence (room for 2^40 schedules: years of play), then the slot
    uint32_t slot() const { return static_cast<uint32_t>(order & kSlotMask); }
  };
  // A function object rather than a function pointer, so the heap operations inline it.
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.order > b.order; }
  };
  static constexpr Later later{};
  bool live(const Call& c) const;
  void siftUp(size_t i);
  void siftDown(size_t i);
  void heapPush(Entry e);
  Entry heapPop();
  void release(uint32_t slot);
  void unlist(Behaviour& owner, uint32_t slot);
  void push(Entry e);
  Entry entry(double due, uint32_t slot) { return Entry{due, (nextSeq_++ << kSlotBits) | slot}; }
  // A four-way heap: half the levels of a binary one. Its node i lies at heap_[i + kPad], so
  // that every node's four children fill one cache line.
  static constexpr size_t kWays = 4;
  static constexpr size_t kPad = kWays - 1;
  static_assert(sizeof(Entry) * kWays == pool::kLine);
  size_t count() const { return heap_.size() - kPad; }
  Entry& node(size_t i) { return heap_[i + kPad]; }
  const Entry& top() const { return heap_[kPad]; }

  std::vector<Entry, pool::Allocator<Entry>> heap_ = std::vector<Entry, pool::Allocator<Entry>>(kPad);
  std::vector<Entry> incoming_;  // scheduled while run() is firing
  std::deque<Call> calls_;       // stable addresses while a call runs
  std::vector<uint32_t> freeSlots_;
  uint64_t nextSeq_ = 0;
  bool running_ = false;
};

}  // namespace engine
