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

int64_t clampCell(float v) {
  float c = std::floor(v / kCell);
  return static_cast<int64_t>(std::clamp(c, -kMaxCell, kMaxCell));
}

int64_t keyOf(int64_t cx, int64_t cz) { return cx * (int64_t{1} << 32) + cz; }

}  // namespace

bool Roster::Member::onFieldAt(uint64_t moment) const {
  for (auto it = since.rbegin(); it != since.rend(); ++it)
    if (it->first <= moment) return it->second;
  return false;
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
  if (m.since.size() >= kHistory) m.since.erase(m.since.begin());
  m.since.emplace_back(moment_, true);
  ++onField_;
}

void Roster::left(GameObject& unit) {
  auto it = index_.find(&unit);
  if (it == index_.end()) return;
  Member& m = members_[static_cast<size_t>(it->second)];
  if (m.since.empty() || !m.since.back().second) return;
  ++moment_;
  if (m.since.size() >= kHistory) m.since.erase(m.since.begin());
  m.since.emplace_back(moment_, false);
  --onField_;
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
  stale_ = true;
}

int64_t Roster::cellOf(float x, float z, int64_t& cx, int64_t& cz) const {
  cx = clampCell(x);
  cz = clampCell(z);
  return keyOf(cx, cz);
}

void Roster::rebuild() {
  cells_.clear();
  where_.resize(members_.size());
  bool first = true;
  for (size_t i = 0; i < members_.size(); ++i) {
    vec3 p = members_[i].unit->transform().position();
    where_[i] = p;
    if (!finite(p)) continue;  // never nearer than any radius
    int64_t cx, cz;
    cells_.push_back({cellOf(p.x, p.z, cx, cz), static_cast<int>(i)});
    minX_ = first ? cx : std::min(minX_, cx);
    maxX_ = first ? cx : std::max(maxX_, cx);
    minZ_ = first ? cz : std::min(minZ_, cz);
    maxZ_ = first ? cz : std::max(maxZ_, cz);
    first = false;
  }
  std::sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) { return a.key < b.key; });
  builtAt_ = world_.transformVersion();
  stale_ = false;
}

Roster::Pick Roster::nearest(vec3 from, uint64_t moment, float radius2) {
  Pick best;
  if (!finite(from) || !(radius2 > 0)) return best;
  if (stale_ || builtAt_ != world_.transformVersion()) rebuild();
  if (cells_.empty()) return best;
  uint64_t bestOrder = std::numeric_limits<uint64_t>::max();
  auto consider = [&](const Cell& c) {
    const Member& m = members_[static_cast<size_t>(c.member)];
    if (!m.onFieldAt(moment)) return;
    vec3 d = where_[static_cast<size_t>(c.member)] - from;
    float d2 = glm::dot(d, d);
    if (!(d2 < radius2)) return;
    if (!best.target || d2 < best.distance || (d2 == best.distance && m.order < bestOrder)) {
      best = {m.unit, d2};
      bestOrder = m.order;
    }
  };
  int64_t qx, qz;
  cellOf(from.x, from.z, qx, qz);
  auto visit = [&](int64_t cx, int64_t cz) {
    if (cx < minX_ || cx > maxX_ || cz < minZ_ || cz > maxZ_) return;
    int64_t key = keyOf(cx, cz);
    auto lo = std::lower_bound(cells_.begin(), cells_.end(), key, [](const Cell& c, int64_t k) { return c.key < k; });
    for (; lo != cells_.end() && lo->key == key; ++lo) consider(*lo);
  };
  for (int64_t r = 0;; ++r) {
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
