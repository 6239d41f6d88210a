/*
 * Moves, hides, resizes and turns boxes in a TestWorld and checks the 2D contact callbacks they
 * cause. A Listener on each box writes its callbacks as text lines into one shared list, so the
 * tests can check counts, order and silence. Tests clear that list before the part they judge and
 * advance the world by whole fixed steps.
 */
#include "platform/physics/physics2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Each of the six callbacks has its own verb, so a line such as "marker enter item" tells who
// heard what about whom. The list must be set before the first contact, since put uses it
// unchecked.
class Listener : public Behaviour {
 public:
  std::vector<std::string>* out = nullptr;
  void put(const char* verb, GameObject& o) { out->push_back(gameObject().name() + " " + verb + " " + o.name()); }
  void onTriggerEnter2D(GameObject& o) override { put("enter", o); }
  void onTriggerStay2D(GameObject& o) override { put("stay", o); }
  void onTriggerExit2D(GameObject& o) override { put("exit", o); }
  void onCollisionEnter2D(GameObject& o) override { put("hit", o); }
  void onCollisionStay2D(GameObject& o) override { put("touch", o); }
  void onCollisionExit2D(GameObject& o) override { put("leave", o); }
};

class Canvas2D : public ::testing::Test {
 protected:
  TestWorld tw;
  std::vector<std::string> heard;
  void TearDown() override { EXPECT_EQ(tw.errors(), 0); }
  GameObject& box(World& w, std::string name, vec2 at, bool trigger) {
    GameObject& o = w.create(std::move(name)).at(vec3(at, 0));
    o.add<BoxCollider2D>(vec2(100, 100), trigger);
    o.add<Listener>().out = &heard;
    return o;
  }
  void steps(int n = 1) {
    // A frame of exactly one fixed step, so that n frames stand for n contact steps in the counts
    // below.
    for (int i = 0; i < n; ++i) tw.world().frame(World::kFixedStep);
  }
  int count(const std::string& line) const { return static_cast<int>(std::count(heard.begin(), heard.end(), line)); }
};

TEST_F(Canvas2D, TriggersPersistAndSolidsCollide) {
  const struct {
    const char* pair;
    bool aTrigger, bTrigger;
    const char *begin, *persist, *end;
  } cases[] = {
      {"trigger and trigger", true, true, "enter", "stay", "exit"},
      {"trigger and solid", true, false, "enter", "stay", "exit"},
      {"solid and solid", false, false, "hit", "touch", "leave"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.pair);
    heard.clear();
    tw.build([&](World& w) {
      box(w, "marker", {0, 0}, c.aTrigger);
      box(w, "item", {-490, 20}, c.bTrigger);
    });
    // Moving 25 canvas units per step, the item overlaps from x = -90 to 85: eight steps.
    for (int i = 0; i < 30; ++i) {
      // The item reaches x = -465 after the first move and -90 after the sixteenth, the first
      // closer than the 100 at which the boxes meet. Of its eight overlapping steps one is the
      // beginning and seven persist; the end comes at 110.
      tw.findAny("item")->transform().translate({25, 0, 0}, Space::world);
      steps();
    }
    for (const char* side : {"marker %s item", "item %s marker"}) {
      char line[64];
      std::snprintf(line, sizeof line, side, c.begin);
      EXPECT_EQ(count(line), 1) << line;
      std::snprintf(line, sizeof line, side, c.persist);
      EXPECT_EQ(count(line), 7) << line;
      std::snprintf(line, sizeof line, side, c.end);
      EXPECT_EQ(count(line), 1) << line;
    }
    // The marker was created first, so it hears of the contact before the item.
    EXPECT_EQ(heard.front(), std::string("marker ") + c.begin + " item");
  }
}

TEST_F(Canvas2D, HidingIsSilentAndShowingBeginsAgain) {
  tw.build([&](World& w) {
    box(w, "marker", {0, 0}, true);
    box(w, "item", {10, 10}, false);
  });
  steps(2);
  heard.clear();
  tw.findAny("item")->setActive(false);
  steps(2);
  // Hiding one side ends the contact without an exit for either object.
  EXPECT_TRUE(heard.empty());
  tw.findAny("item")->setActive(true);
  steps();
  EXPECT_EQ(heard, (std::vector<std::string>{"marker enter item", "item enter marker"}));
}

// The user interface decides where objects sit on its world's canvas; other worlds keep theirs.
TEST_F(Canvas2D, PlacementIsTheWorldsOwn) {
  struct FarAway : CanvasPlacement {
    vec2 position(const GameObject& o) const override {
      return o.compareTag("far") ? vec2(1000, 0) : vec2(o.transform().position());
    }
    vec2 scale(const GameObject&) const override { return vec2(1); }
  } farAway;
  auto scene = [&](World& w) {
    box(w, "marker", {0, 0}, true);
    box(w, "item", {0, 0}, false).setTag("far");
  };
  tw.build(scene);
  tw.world().service<Physics2DWorld>().setPlacement(&farAway);
  TestWorld other;
  other.build(scene);
  other.world().frame(World::kFixedStep);
  EXPECT_EQ(count("marker enter item"), 1);  // the other world places by position
  heard.clear();
  // Both worlds write into the same list, so it was cleared first; from here on only the first
  // world is stepped, and its placement keeps the boxes 1000 apart.
  tw.world().makeCurrent();
  steps(2);
  EXPECT_TRUE(heard.empty());
  // With the default placement both boxes are at the origin and meet at the next step. This also
  // drops the pointer to the local farAway, which the fixture's world outlives.
  tw.world().service<Physics2DWorld>().setPlacement(nullptr);
  steps();
  EXPECT_EQ(count("marker enter item"), 1);
}

TEST_F(Canvas2D, SizeAndRotation) {
  tw.build([&](World& w) {
    box(w, "marker", {0, 0}, true).get<BoxCollider2D>()->size = vec2(10, 300);
    box(w, "item", {120, 0}, false).get<BoxCollider2D>()->size = vec2(100, 10);
  });
  // The marker reaches only 5 to the right and the item starts at 120 - 50 = 70. After the quarter
  // turn the marker's half length of 150 lies along x and passes that edge.
  steps();
  EXPECT_TRUE(heard.empty());
  // Turned a quarter, the tall marker reaches the item.
  tw.findAny("marker")->transform().setEulerAngles({0, 0, 90});
  steps();
  EXPECT_EQ(count("marker enter item"), 1);
}

}  // namespace
