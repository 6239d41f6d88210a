#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/behaviour.h"

namespace engine {

// Pending timed calls of all behaviours, ordered by due time, ties by scheduling order.
class TimedCalls {
 public:
  void schedule(Behaviour& owner, CallKey key, std::function<void()> fn, double due, float period, bool repeating);
  void cancel(Behaviour& owner, const CallKey* key);  // null key: every call of the owner
  bool pending(const Behaviour& owner, const CallKey* key) const;
  // Fires every call due at or before `now`, once each; calls scheduled meanwhile wait for the next run.
  void run(double now);
  // Drops calls whose behaviour is gone.
  void purge();
  size_t size() const { return heap_.size() + incoming_.size(); }

 private:
  struct Call {
    Behaviour* owner;
    std::shared_ptr<LifeToken> token;
    CallKey key;
    std::function<void()> fn;
    float period;
    bool repeating;
    bool cancelled;
    uint32_t nextOfOwner;  // the owner's next listed call
  };
  static constexpr uint32_t kNone = UINT32_MAX;
  struct Entry {
    double due;
    uint64_t seq;
    uint32_t slot;
  };
  // A function object rather than a function pointer, so the heap operations inline it.
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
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

  std::vector<Entry> heap_;
  std::vector<Entry> incoming_;  // scheduled while run() is firing
  std::deque<Call> calls_;       // stable addresses while a call runs
  std::vector<uint32_t> freeSlots_;
  uint64_t nextSeq_ = 0;
  bool running_ = false;
};

}  // namespace engine
