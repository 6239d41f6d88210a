#pragma once
// The units of one tag in a world, for their foes' target searches: who was on the field at a
// given moment, and where each of them stands now, in a grid over the ground.
//
// A search takes its snapshot as a moment (a count of comings and goings) instead of a copy of
// every target, and its pick walks the grid outwards from the searcher, so neither grows with
// the size of the other army.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"

namespace crowd {

class Roster {
 public:
  explicit Roster(const engine::World& world) : world_(world) {}
  // The units of a tag on the field, and the moments they came and went.
  void joined(engine::GameObject& unit);
  void left(engine::GameObject& unit);
  void forget(engine::GameObject& unit);  // destroyed: never a target again

  uint64_t moment() const { return moment_; }
  int onField() const { return onField_; }

  struct Pick {
    engine::GameObject* target = nullptr;
    float distance = 0;  // squared
  };
  // Of the units on the field at `moment`, the one now nearest to `from` and nearer than the
  // squared radius; among equally near ones the earliest created.
  Pick nearest(engine::vec3 from, uint64_t moment, float radius2);

 private:
  struct Member {
    engine::GameObject* unit;
    uint64_t order;                                // creation order
    std::vector<std::pair<uint64_t, bool>> since;  // the moments it came (true) and went
    // The last of them, which most searches need alone.
    uint64_t lastMoment = 0;
    bool lastOnField = false;
    bool onFieldAt(uint64_t moment) const;
    void record(uint64_t moment, bool came);
  };
  // A member's entry in the grid, with its last coming or going, so that a search reads the
  // member itself only for the few it might pick.
  struct Cell {
    engine::vec3 where;
    int member;
    bool lastOnField;
    uint64_t lastMoment;
  };
  // Where each occupied cell's entries lie in cells_, hashed by key, so a search's ring of
  // cells costs a probe each however many cells are occupied.
  struct Span {
    int64_t key = 0;
    int begin = 0, end = 0;  // empty while end == 0
  };
  // A member's going off the field, in the order of their moments.
  struct Gone {
    uint64_t moment;
    int member;
  };
  bool stillGone(const Gone& g) const;
  void rebuild();
  void noteInGrid(size_t member);
  const Span* span(int64_t key) const;

  const engine::World& world_;
  std::vector<Member> members_;
  std::map<const engine::GameObject*, int> index_;
  uint64_t moment_ = 1;
  int onField_ = 0;
  // The grid of the members on the field when it was built, valid while no transform moved, no
  // member was added or forgotten and none came back; goings are noted in it as they happen.
  std::vector<Cell> cells_;  // by cell
  std::vector<Span> spans_;  // a power of two long
  int spanShift_ = 64;
  std::vector<int> occupied_;  // the filled spans, in the order the build met them
  std::vector<int> slots_;     // each member's span while the grid is built
  std::vector<int> entries_;   // each member's entry in cells_, or -1
  std::vector<engine::vec3> where_;
  std::vector<Gone> gone_;  // off the field, so left out of the next grid; the latest come last
  uint64_t builtAt_ = 0;
  bool stale_ = true;
  int64_t minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;
};

// The rosters of a world, one a tag.
class Rosters : public engine::Service {
 public:
  Roster& of(std::string_view tag);
  void left(engine::GameObject& unit);
  void forget(engine::GameObject& unit);
  explicit Rosters(engine::World& world) : world_(world) {}

 private:
  engine::World& world_;
  std::map<std::string, std::unique_ptr<Roster>, std::less<>> rosters_;
};

// A search's snapshot: the moment it was taken and how many targets there were.
class Targets {
 public:
  Targets() = default;
  Targets(Roster& roster, uint64_t moment, int count) : roster_(&roster), moment_(moment), count_(count) {}
  size_t size() const { return static_cast<size_t>(count_); }
  bool empty() const { return count_ == 0; }
  Roster* roster() const { return roster_; }
  uint64_t moment() const { return moment_; }

 private:
  Roster* roster_ = nullptr;
  uint64_t moment_ = 0;
  int count_ = 0;
};

}  // namespace crowd
