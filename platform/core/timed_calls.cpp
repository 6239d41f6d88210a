#include "platform/core/timed_calls.h"

#include <algorithm>

#include "platform/core/game_object.h"

namespace engine {

bool TimedCalls::live(const Call& c) const {
  return c.owner && !c.cancelled && c.token->alive && !c.owner->isDestroyed() && !c.owner->gameObject().isDestroyed();
}

void TimedCalls::push(Entry e) {
  if (running_) {
    incoming_.push_back(e);
    return;
  }
  heap_.push_back(e);
  std::push_heap(heap_.begin(), heap_.end(), later);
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
  calls_[slot] = Call{&owner, owner.lifeToken(), key, std::move(fn), period, repeating, false};
  ++owner.pendingCalls_;
  push(Entry{due, nextSeq_++, slot});
}

void TimedCalls::release(uint32_t slot) {
  Call& c = calls_[slot];
  if (c.owner && !c.cancelled && c.token->alive) --c.owner->pendingCalls_;
  c = Call{};
  freeSlots_.push_back(slot);
}

void TimedCalls::cancel(const Behaviour& owner, const CallKey* key) {
  if (owner.pendingCalls_ == 0) return;
  for (Call& c : calls_) {
    if (c.owner != &owner || c.cancelled || !c.token->alive) continue;
    if (key && !(c.key == *key)) continue;
    c.cancelled = true;
    --c.owner->pendingCalls_;
  }
}

bool TimedCalls::pending(const Behaviour& owner, const CallKey* key) const {
  if (owner.pendingCalls_ == 0) return false;
  for (const Call& c : calls_)
    if (c.owner == &owner && live(c) && (!key || c.key == *key)) return true;
  return false;
}

void TimedCalls::run(double now) {
  running_ = true;
  while (!heap_.empty() && heap_.front().due <= now) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    Entry e = heap_.back();
    heap_.pop_back();
    Call& c = calls_[e.slot];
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
  for (const Entry& e : incoming_) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), later);
  }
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
  heap_ = std::move(kept);
  std::make_heap(heap_.begin(), heap_.end(), later);
}

}  // namespace engine
