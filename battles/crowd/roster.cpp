#include "battles/crowd/roster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace crowd {

using namespace engine;

namespace {

constexpr float kCell = 2;           // metres a grid cell; a few units stand in each
constexpr float kMaxCell = 1 << 30;  // farther cells share the edge ones
constexpr size_t kHistory = 8;       // comings and goings kept for each unit
constexpr float kSlack = 1.0001f;    // rings are left out only when surely farther
constexpr size_t kFetchAhead = 16;   // members whose transforms a rebuild fetches early

int64_t clampCell(float v) {
  float c = std::floor(v / kCell);
  return static_cast<int64_t>(std::clamp(c, -kMaxCell, kMaxCell));
}

int64_t keyOf(int64_t cx, int64_t cz) { return cx * (int64_t{1} << 32) + cz; }

int64_t cellOf(float x, float z, int64_t& cx, int64_t& cz) {
  cx = clampCell(x);
  cz = clampCell(z);
  return keyOf(cx, cz);
}

size_t slotOf(int64_t key, int shift) {
  return static_cast<size_t>((static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> shift);
}

}  // namespace

bool Roster::Member::onFieldAt(uint64_t moment) const {
  if (lastMoment <= moment) return lastOnField;
  for (auto it = since.rbegin(); it != since.rend(); ++it)
    if (it->first <= moment) return it->second;
  return false;
}

void Roster::Member::record(uint64_t moment, bool came) {
  if (since.size() >= kHistory) since.erase(since.begin());
  since.emplace_back(moment, came);
  lastMoment = moment;
  lastOnField = came;
}

void Roster::joined(GameObject& unit) {
  ++moment_;
  auto [it, fresh] = index_.emplace(&unit, static_cast<int>(members_.size()));
  if (fresh) {
    members_.push_back({&unit, unit.creationIndex(), {}});
    stale_ = true;
  }
  Member& m = members_[static_cast<size_t>(it->second)];
  if (!m.since.empty() && m.since.back().second) return;
  m.record(moment_, true);
  ++onField_;
  size_t at = static_cast<size_t>(it->second);
  if (at >= entries_.size() || entries_[at] < 0) stale_ = true;  // the grid holds those on the field
  noteInGrid(at);
}

void Roster::left(GameObject& unit) {
  auto it = index_.find(&unit);
  if (it == index_.end()) return;
  Member& m = members_[static_cast<size_t>(it->second)];
  if (m.since.empty() || !m.since.back().second) return;
  ++moment_;
  m.record(moment_, false);
  --onField_;
  gone_.push_back({moment_, it->second});
  noteInGrid(static_cast<size_t>(it->second));
}

// A built grid keeps each member's last coming or going in its entry.
void Roster::noteInGrid(size_t member) {
  if (stale_ || member >= entries_.size() || entries_[member] < 0) return;
  const Member& m = members_[member];
  Cell& c = cells_[static_cast<size_t>(entries_[member])];
  c.lastOnField = m.lastOnField;
  c.lastMoment = m.lastMoment;
}

void Roster::forget(GameObject& unit) {
  left(unit);
  auto it = index_.find(&unit);
  if (it == index_.end()) return;
  int at = it->second;
  index_.erase(it);
  int last = static_cast<int>(members_.size()) - 1;
  if (at != last) {
    members_[static_cast<size_t>(at)] = std::move(members_.back());
    index_[members_[static_cast<size_t>(at)].unit] = at;
  }
  members_.pop_back();
  std::erase_if(gone_, [at](const Gone& g) { return g.member == at; });
  for (Gone& g : gone_)
    if (g.member == last) g.member = at;
  stale_ = true;
}

// Two passes over the members on the field and none over a sorted list: each one's cell is
// counted in its span, then each is placed in its span's share of cells_. Those off the field
// are left to the list of the gone.
void Roster::rebuild() {
  size_t n = members_.size();
  size_t slots = 16;
  int shift = 60;
  while (slots < 2 * n) {
    slots *= 2;
    --shift;
  }
  // Only the spans the last build filled need clearing, unless the table changes size.
  if (spans_.size() != slots) {
    spans_.assign(slots, Span{});
  } else {
    for (int at : occupied_) spans_[static_cast<size_t>(at)] = Span{};
  }
  occupied_.clear();
  spanShift_ = shift;
  slots_.assign(n, -1);
  entries_.assign(n, -1);
  where_.resize(n);
  bool any = false;
  // Neighbours in the roster mostly share a cell: the last one's span is tried first.
  int64_t lastKey = 0;
  size_t lastAt = slots;
  for (size_t i = 0; i < n; ++i) {
    if (i + kFetchAhead < n && members_[i + kFetchAhead].lastOnField) {
      // A root object's position lies in its first cache line, with its transform's start.
      __builtin_prefetch(&members_[i + kFetchAhead].unit->transform());
    }
    if (!members_[i].lastOnField) continue;
    vec3 p = members_[i].unit->transform().position();
    where_[i] = p;
    if (!finite(p)) continue;  // never nearer than any radius
    int64_t cx, cz;
    int64_t key = cellOf(p.x, p.z, cx, cz);
    minX_ = any ? std::min(minX_, cx) : cx;
    maxX_ = any ? std::max(maxX_, cx) : cx;
    minZ_ = any ? std::min(minZ_, cz) : cz;
    maxZ_ = any ? std::max(maxZ_, cz) : cz;
    any = true;
    size_t at = lastAt;
    if (at == slots || key != lastKey) {
      at = slotOf(key, spanShift_);
      while (spans_[at].end != 0 && spans_[at].key != key) at = (at + 1) & (slots - 1);
      if (spans_[at].end == 0) {
        occupied_.push_back(static_cast<int>(at));
        spans_[at].key = key;
      }
      lastKey = key;
      lastAt = at;
    }
    ++spans_[at].end;  // a count until the shares are laid out
    slots_[i] = static_cast<int>(at);
  }
  int placed = 0;
  for (int at : occupied_) {
    Span& s = spans_[static_cast<size_t>(at)];
    int count = s.end;
    s.begin = s.end = placed;
    placed += count;
  }
  cells_.resize(static_cast<size_t>(placed));
  for (size_t i = 0; i < n; ++i) {
    if (slots_[i] < 0) continue;
    Span& s = spans_[static_cast<size_t>(slots_[i])];
    const Member& m = members_[i];
    entries_[i] = s.end;
    cells_[static_cast<size_t>(s.end++)] = {where_[i], static_cast<int>(i), m.lastOnField, m.lastMoment};
  }
  // The list of the gone keeps each one's last going; the older ones of those who came back
  // are dropped once they are as many as the gone.
  if (gone_.size() > 2 * (n - static_cast<size_t>(onField_)) + 32)
    std::erase_if(gone_, [&](const Gone& g) { return !stillGone(g); });
  builtAt_ = world_.transformVersion();
  stale_ = false;
}

bool Roster::stillGone(const Gone& g) const {
  const Member& m = members_[static_cast<size_t>(g.member)];
  return !m.lastOnField && m.lastMoment == g.moment;
}

const Roster::Span* Roster::span(int64_t key) const {
  size_t mask = spans_.size() - 1;
  for (size_t at = slotOf(key, spanShift_);; at = (at + 1) & mask) {
    const Span& s = spans_[at];
    if (s.end == 0) return nullptr;
    if (s.key == key) return &s;
  }
}

Roster::Pick Roster::nearest(vec3 from, uint64_t moment, float radius2) {
  Pick best;
  if (!finite(from) || !(radius2 > 0)) return best;
  if (stale_ || builtAt_ != world_.transformVersion()) rebuild();
  uint64_t bestOrder = std::numeric_limits<uint64_t>::max();
  auto offer = [&](vec3 where, int member) {
    vec3 d = where - from;
    float d2 = glm::dot(d, d);
    if (!(d2 < radius2) || (best.target && d2 > best.distance)) return;
    const Member& m = members_[static_cast<size_t>(member)];
    if (!best.target || d2 < best.distance || m.order < bestOrder) {
      best = {m.unit, d2};
      bestOrder = m.order;
    }
  };
  // A member's own entry is read only when it would win or tie, or when it came or went
  // after the moment.
  auto consider = [&](const Cell& c) {
    if (c.lastMoment <= moment ? !c.lastOnField : !members_[static_cast<size_t>(c.member)].onFieldAt(moment)) return;
    offer(c.where, c.member);
  };
  // Those who went after the moment were on the field then, wherever they stand now; the
  // list holds them last.
  for (auto g = gone_.rbegin(); g != gone_.rend() && g->moment > moment; ++g) {
    const Member& m = members_[static_cast<size_t>(g->member)];
    if (stillGone(*g) && m.onFieldAt(moment)) offer(m.unit->transform().position(), g->member);
  }
  if (cells_.empty()) return best;
  int64_t qx, qz;
  cellOf(from.x, from.z, qx, qz);
  auto visit = [&](int64_t cx, int64_t cz) {
    if (cx < minX_ || cx > maxX_ || cz < minZ_ || cz > maxZ_) return;
    if (const Span* s = span(keyOf(cx, cz)))
      for (int i = s->begin; i < s->end; ++i) consider(cells_[static_cast<size_t>(i)]);
  };
  // The rings short of the occupied block hold nobody: the walk starts at the first that
  // reaches it.
  int64_t first = std::max({int64_t{0}, minX_ - qx, qx - maxX_, minZ_ - qz, qz - maxZ_});
  for (int64_t r = first;; ++r) {
    if (r > 0) {
      // Everything in this ring and beyond lies outside the block of the rings before it.
      float left = from.x - static_cast<float>(qx - r + 1) * kCell, right = static_cast<float>(qx + r) * kCell - from.x;
      float near = from.z - static_cast<float>(qz - r + 1) * kCell, far = static_cast<float>(qz + r) * kCell - from.z;
      float gap = std::max(0.0f, std::min({left, right, near, far}));
      float bound = gap * gap * (1 / kSlack);
      if (bound >= radius2 || (best.target && bound > best.distance)) break;
      // Every occupied cell was in an earlier ring.
      if (std::max({std::abs(minX_ - qx), std::abs(maxX_ - qx), std::abs(minZ_ - qz), std::abs(maxZ_ - qz)}) < r) break;
      // A ring with more cells than the grid has entries: the entries one by one (those seen
      // already change nothing).
      if (static_cast<size_t>(8 * r) > cells_.size()) {
        for (const Cell& c : cells_) consider(c);
        break;
      }
    }
    if (r == 0) {
      visit(qx, qz);
      continue;
    }
    for (int64_t dx = -r; dx <= r; ++dx) {
      visit(qx + dx, qz - r);
      visit(qx + dx, qz + r);
    }
    for (int64_t dz = -r + 1; dz <= r - 1; ++dz) {
      visit(qx - r, qz + dz);
      visit(qx + r, qz + dz);
    }
  }
  return best;
}

Roster& Rosters::of(std::string_view tag) {
  auto it = rosters_.find(tag);
  if (it == rosters_.end()) it = rosters_.emplace(std::string(tag), std::make_unique<Roster>(world_)).first;
  return *it->second;
}

void Rosters::left(GameObject& unit) {
  for (auto& [tag, roster] : rosters_) roster->left(unit);
}

void Rosters::forget(GameObject& unit) {
  for (auto& [tag, roster] : rosters_) roster->forget(unit);
}

}  // namespace crowd
