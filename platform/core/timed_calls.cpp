/*
 * Keeps pending method calls in a four-way min-heap of small entries that refer by slot number to
 * call records, and fires them as time passes. schedule fills a slot, links it into its owner's
 * list and queues an entry; run pops the due entries, checks that each record is still live and
 * calls its method. Cancelling marks the record and unlinks it, but the heap entry stays until run
 * or purge meets it and releases the slot.
 */
#include "platform/core/timed_calls.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void TimedCalls::siftUp(size_t i) {
  Entry e = node(i);
  while (i > 0) {
    // Children of node 1 are nodes 5 to 8, and both (5 - 1) / 4 and (8 - 1) / 4 lead back to 1.
    size_t parent = (i - 1) / kWays;
    if (!later(node(parent), e)) break;
    node(i) = node(parent);
    i = parent;
  }
  node(i) = e;
}

void TimedCalls::siftDown(size_t i) {
  size_t n = count();
  Entry e = node(i);
  for (;;) {
    size_t first = i * kWays + 1;
    if (first >= n) break;
    size_t best = first;
    size_t last = std::min(first + kWays, n);
    for (size_t c = first + 1; c < last; ++c)
      if (later(node(best), node(c))) best = c;
    if (!later(e, node(best))) break;
    node(i) = node(best);
    i = best;
  }
  node(i) = e;
}

void TimedCalls::heapPush(Entry e) {
  heap_.push_back(e);
  siftUp(count() - 1);
}

TimedCalls::Entry TimedCalls::heapPop() {
  Entry first = top();
  // With a single entry this copies it onto itself; the pop then empties the heap and the sift is
  // skipped.
  node(0) = heap_.back();
  heap_.pop_back();
  if (count() > 0) siftDown(0);
  return first;
}

bool TimedCalls::live(const Call& c) const {
  // The token is read before the owner is followed, because the record's raw owner pointer may
  // outlast the behaviour.
  return c.owner && !c.cancelled && c.token->alive && !c.owner->isDestroyed() && !c.owner->gameObject().isDestroyed();
}

void TimedCalls::push(Entry e) {
  if (running_) {
    incoming_.push_back(e);
    return;
  }
  heapPush(e);
}

void TimedCalls::schedule(Behaviour& owner, CallKey key, Behaviour::Runner run, double due, float period,
                          bool repeating) {
  uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  } else if (calls_.size() <= kSlotMask) {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
  } else {
    Log::error("a timed call on \"" + owner.gameObject().name() + "\" was dropped: " + std::to_string(calls_.size()) +
               " calls are pending");
    return;
  }
  // The new call becomes the head of the owner's list and points on to the previous head.
  calls_[slot] = Call{&owner, owner.lifeToken(), key, run, period, repeating, false, owner.firstCall_};
  owner.firstCall_ = slot;
  push(entry(due, slot));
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
  // A cancelled call has already left the list, and a dead owner's list must not be touched.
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
    // The slot is not freed here: a heap entry still names it, and reuse would make that entry
    // fire the wrong call.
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
  while (count() > 0 && top().due <= now) {
    Entry e = heapPop();
    uint32_t slot = e.slot();
    Call& c = calls_[slot];
    // The next call's owner and life token are fetched while this one runs.
    if (count() > 0 && top().due <= now) {
      const Call& next = calls_[top().slot()];
      __builtin_prefetch(next.owner);
      __builtin_prefetch(next.token.get());
    }
    if (!live(c)) {
      release(slot);
      continue;
    }
    // What runs is copied out first: the call may cancel itself or schedule others meanwhile.
    Behaviour& owner = *c.owner;
    CallKey key = c.key;
    Behaviour::Runner run = c.run;
    if (!c.repeating) {
      // Released before the method runs, so a one-shot no longer counts as pending inside its own
      // call.
      release(slot);
      run(owner, key);
      continue;
    }
    // The slot stays reserved while its method runs, so nothing can reuse it.
    run(owner, key);
    Call& after = calls_[slot];
    if (live(after)) {
      // The next due time builds on the planned one, not on now: due at 1.0 with period 1 and
      // fired at 1.016, it is next due at 2.0. Going through incoming_ keeps it to one firing per
      // run.
      incoming_.push_back(entry(e.due + static_cast<double>(after.period), slot));
    } else {
      release(slot);
    }
  }
  running_ = false;
  for (const Entry& e : incoming_) heapPush(e);
  incoming_.clear();
}

void TimedCalls::purge() {
  std::vector<Entry> kept;
  kept.reserve(count());
  for (size_t i = 0; i < count(); ++i) {
    const Entry& e = node(i);
    if (live(calls_[e.slot()]))
      kept.push_back(e);
    else
      release(e.slot());
  }
  // The padding entries stay in front. Kept entries carry their old order numbers, so ties still
  // resolve as before.
  heap_.resize(kPad);
  for (const Entry& e : kept) heapPush(e);
}

}  // namespace engine
