#include "platform/core/timed_calls.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace engine {

// A four-way heap: half the levels of a binary one, so a pass over a large queue touches
// fewer cache lines.
namespace {
constexpr size_t kWays = 4;
}  // namespace

void TimedCalls::siftUp(size_t i) {
  Entry e = heap_[i];
  while (i > 0) {
    size_t parent = (i - 1) / kWays;
    if (!later(heap_[parent], e)) break;
    heap_[i] = heap_[parent];
    i = parent;
  }
  heap_[i] = e;
}

void TimedCalls::siftDown(size_t i) {
  size_t n = heap_.size();
  Entry e = heap_[i];
  for (;;) {
    size_t first = i * kWays + 1;
    if (first >= n) break;
    size_t best = first;
    size_t last = std::min(first + kWays, n);
    for (size_t c = first + 1; c < last; ++c)
      if (later(heap_[best], heap_[c])) best = c;
    if (!later(e, heap_[best])) break;
    heap_[i] = heap_[best];
    i = best;
  }
  heap_[i] = e;
}

void TimedCalls::heapPush(Entry e) {
  heap_.push_back(e);
  siftUp(heap_.size() - 1);
}

TimedCalls::Entry TimedCalls::heapPop() {
  Entry top = heap_.front();
  heap_.front() = heap_.back();
  heap_.pop_back();
  if (!heap_.empty()) siftDown(0);
  return top;
}

bool TimedCalls::live(const Call& c) const {
  return c.owner && !c.cancelled && c.token->alive && !c.owner->isDestroyed() && !c.owner->gameObject().isDestroyed();
}

void TimedCalls::push(Entry e) {
  if (running_) {
    incoming_.push_back(e);
    return;
  }
  heapPush(e);
}

void TimedCalls::schedule(Behaviour& owner, CallKey key, std::function<void()> fn, double due, float period,
                          bool repeating) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
  }
  calls_[slot] = Call{&owner, owner.lifeToken(), key, std::move(fn), period, repeating, false, owner.firstCall_};
  owner.firstCall_ = slot;
  push(Entry{due, nextSeq_++, slot});
}

// A slot is in its owner's list while the call is neither cancelled nor released.
void TimedCalls::unlist(Behaviour& owner, uint32_t slot) {
  for (uint32_t* link = &owner.firstCall_; *link != kNone; link = &calls_[*link].nextOfOwner)
    if (*link == slot) {
      *link = calls_[slot].nextOfOwner;
      return;
    }
}

void TimedCalls::release(uint32_t slot) {
  Call& c = calls_[slot];
  if (c.owner && !c.cancelled && c.token->alive) unlist(*c.owner, slot);
  c = Call{};
  freeSlots_.push_back(slot);
}

void TimedCalls::cancel(Behaviour& owner, const CallKey* key) {
  for (uint32_t* link = &owner.firstCall_; *link != kNone;) {
    Call& c = calls_[*link];
    if (key && !(c.key == *key)) {
      link = &c.nextOfOwner;
      continue;
    }
    c.cancelled = true;
    *link = c.nextOfOwner;
  }
}

bool TimedCalls::pending(const Behaviour& owner, const CallKey* key) const {
  if (owner.isDestroyed() || owner.gameObject().isDestroyed()) return false;
  for (uint32_t slot = owner.firstCall_; slot != kNone; slot = calls_[slot].nextOfOwner)
    if (!key || calls_[slot].key == *key) return true;
  return false;
}

void TimedCalls::run(double now) {
  running_ = true;
  while (!heap_.empty() && heap_.front().due <= now) {
    Entry e = heapPop();
    Call& c = calls_[e.slot];
    // The next call's owner and life token are fetched while this one runs.
    if (!heap_.empty() && heap_.front().due <= now) {
      const Call& next = calls_[heap_.front().slot];
      __builtin_prefetch(next.owner);
      __builtin_prefetch(next.token.get());
    }
    if (!live(c)) {
      release(e.slot);
      continue;
    }
    if (!c.repeating) {
      std::function<void()> fn = std::move(c.fn);
      release(e.slot);
      fn();
      continue;
    }
    // The slot stays reserved while its function runs, so nothing can reuse it.
    std::function<void()> fn = std::move(c.fn);
    fn();
    Call& after = calls_[e.slot];
    if (live(after)) {
      after.fn = std::move(fn);
      incoming_.push_back(Entry{e.due + static_cast<double>(after.period), nextSeq_++, e.slot});
    } else {
      release(e.slot);
    }
  }
  running_ = false;
  for (const Entry& e : incoming_) heapPush(e);
  incoming_.clear();
}

void TimedCalls::purge() {
  std::vector<Entry> kept;
  kept.reserve(heap_.size());
  for (const Entry& e : heap_) {
    if (live(calls_[e.slot]))
      kept.push_back(e);
    else
      release(e.slot);
  }
  heap_.clear();
  for (const Entry& e : kept) heapPush(e);
}

}  // namespace engine
