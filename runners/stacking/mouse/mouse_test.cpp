#include "runners/stacking/mouse/mouse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/counting.h"
#include "runners/gates/common/gate_scene_test.h"
#include "runners/stacking/bee/bee.h"
#include "runners/stacking/particle/particle.h"

using namespace engine;

namespace {

// Added to the pack after its controller, it records the count right after the controller's
// effects of a contact with a track object, and before the frame's count test.
class CountProbe : public Behaviour {
 public:
  std::vector<int> seen;
  void onTriggerEnter(GameObject& other) override {
    if (!other.compareTag("Untagged")) seen.push_back(getComponent<playerMouse>()->mouseCount);
  }
};

class MouseTest : public gates::GateSceneTest<playerMouse> {
 protected:
  // The pack grown to `n` through its own refresh, one mouse at a time.
  void packOf(int n) {
    kit::countBy(player->mouseCount, n - player->mouseCount, [this] { player->checkBee(); });
  }
  std::string row() {
    std::string s;
    for (const auto& m : player->b) s += m->activeSelf() ? '1' : '0';
    return s;
  }
  // Moves the pack onto the object and steps single frames until the object has seen the
  // contact, so the checks that follow see the end of that very frame.
  int touchAndCount(GameObject& object) {
    CountProbe& probe = player->gameObject().add<CountProbe>();
    vec3 at = object.transform().position();
    body().setPosition({at.x, 0, at.z});
    for (int i = 0; i < 5 && probe.seen.empty(); ++i) t().step();
    return probe.seen.empty() ? -999 : probe.seen.front();
  }
  void stepAside() {
    body().setPosition({0, 0, -5});
    t().step(2);
  }
};

TEST_F(MouseTest, CountRulesWithinAndAfterTheFrameOfAContact) {
  struct Case {
    const char* what;
    int pack;
    const char* tag;
    int seenInFrame;  // the count right after the contact
    const char* rowAfter;
    int afterFrame;
    bool failed;
  };
  const Case cases[] = {
      {"good2 at 16 passes the display, which stops at b18", 16, "good2", 20, "111111111111111111", 18, false},
      {"good at 17 tops the display", 17, "good", 19, "111111111111111111", 18, false},
      {"obstacle at 6 walks the display back", 6, "obstacle", 2, "110000000000000000", 2, false},
      {"obstacle at 3 runs out", 3, "obstacle", -1, "000000000000000000", 0, true},
      {"bad at 18 hides only b", 18, "bad", 0, "011111111111111111", 0, true},
      {"bad at 10 hides nothing", 10, "bad", -8, "111111111100000000", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open("mouse");
    packOf(c.pack);
    EXPECT_EQ(touchAndCount(*tagged(c.tag).front()), c.seenInFrame);
    EXPECT_EQ(row(), c.rowAfter);
    // The frame of the contact has run its count test already, after the contact.
    EXPECT_EQ(player->mouseCount, c.afterFrame);
    EXPECT_EQ(player->done, c.failed);
    EXPECT_EQ(shown("failButton"), c.failed);
    EXPECT_EQ(Time::timeScale(), c.failed ? 0 : 1);
    t().step();
    EXPECT_EQ(player->mouseCount, c.afterFrame);
    EXPECT_EQ(shown("failButton"), c.failed);
    EXPECT_EQ(t().errors(), 0);
  }
}

TEST_F(MouseTest, CheeseIsEatenWithACrumbBurstAndTheFinishWinsAtOnce) {
  open("mouse", 4);
  size_t objects = t().world().objects().size();
  GameObject& cheese = *tagged("good").front();
  touch(cheese);
  EXPECT_FALSE(cheese.activeSelf());
  EXPECT_EQ(player->mouseCount, 3);
  EXPECT_GT(t().world().objects().size(), objects);  // the burst plays, then removes itself
  t().seconds(2);
  EXPECT_EQ(t().world().objects().size(), objects);

  touch(*tagged("finish").front());
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown("winButton") && shown("winPar"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(t().store().getInt("level"), 5);
  EXPECT_EQ(player->levelText->text, "Level 4");
}

TEST_F(MouseTest, TheCatWalksOnlyOnceThePackHasBegunAndStopsWithTime) {
  open("mouse");
  Transform& cat = t().findComponent<mouseCat>()->transform();
  float z = cat.position().z;
  t().seconds(1);
  EXPECT_EQ(cat.position().z, z);
  ASSERT_TRUE(t().click(*player->beginButton));
  t().seconds(1);
  EXPECT_NEAR(cat.position().z, z + 5, 0.1f);
  t().setTimeScale(0);
  z = cat.position().z;
  t().seconds(1);
  EXPECT_EQ(cat.position().z, z);
}

// Past a row by this much, the pack is clear of everything in it.
constexpr float kClearOfRow = 1.0f;

// Steers the pack down its track: toward the next cheese, keeping its lane until it is clear of
// the row it is in, as a player would.
class MousePlay : public MouseTest, public ::testing::WithParamInterface<const char*> {
 protected:
  bool run(const std::vector<GameObject*>& targets, float seconds) {
    return t().stepUntil(
        [&] {
          player->joystick->setAxes(steerFor(targets, kClearOfRow));
          return player->done;
        },
        seconds);
  }
};

TEST_P(MousePlay, FollowingTheCheeseWinsAndATrapLoses) {
  open(GetParam(), 1);
  std::vector<GameObject*> cheese = tagged("good");
  for (GameObject* g : tagged("good2")) cheese.push_back(g);
  ASSERT_TRUE(t().click(*player->beginButton));
  ASSERT_TRUE(run(cheese, 30));
  EXPECT_TRUE(shown("winButton"));
  EXPECT_FALSE(shown("failButton"));
  for (GameObject* g : cheese) EXPECT_FALSE(g->activeSelf());
  EXPECT_GT(player->mouseCount, 4);
  EXPECT_EQ(t().store().getInt("level"), 2);
  clickIn("winButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), "mouse2");

  // The same track again, this time straight into the first trap.
  open(GetParam(), 1);
  player->begin();
  ASSERT_TRUE(run({tagged("bad").front()}, 30));
  EXPECT_TRUE(shown("failButton"));
  EXPECT_EQ(player->mouseCount, 0);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(t().store().getInt("level"), 1);
  clickIn("failButton");
  t().step();
  EXPECT_EQ(t().requestedScene(), GetParam());
  EXPECT_EQ(t().errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Tracks, MousePlay, ::testing::Values("mouse", "mouse2"));

template <class Player>
void callNext(TestWorld& t) {
  t.findComponent<Player>()->next();
}

// The rotation rules of the three count runners, by the level read at creation.
TEST(CountRunners, NextFollowsEachGamesRotation) {
  struct Case {
    const char* scene;
    void (*next)(TestWorld&);
    int level;
    int draw;  // scripted random integer, -1 for none
    const char* loads;
  };
  const Case cases[] = {
      {"mouse", callNext<playerMouse>, 1, -1, "mouse2"},
      {"mouse2", callNext<playerMouse>, 2, -1, "mouse"},
      {"mouse", callNext<playerMouse>, 3, 0, "mouse"},
      {"mouse2", callNext<playerMouse>, 9, 1, "mouse2"},
      {"mouse", callNext<playerMouse>, 0, -1, ""},
      {"bee", callNext<playerBee>, 1, -1, "bee2"},
      {"bee2", callNext<playerBee>, 2, -1, "bee"},
      {"bee", callNext<playerBee>, 3, 1, "bee2"},
      {"bee2", callNext<playerBee>, 7, 0, "bee"},
      {"particle", callNext<particlePlayer>, 1, 1, "particle2"},
      {"particle2", callNext<particlePlayer>, 1, 0, "particle"},
      {"particle", callNext<particlePlayer>, 2, 0, "particle"},
      {"particle", callNext<particlePlayer>, 0, 1, "particle2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " at level " + std::to_string(c.level));
    TestWorld t;
    t.followSceneLoads(false);
    t.store().setInt("level", c.level);
    ASSERT_TRUE(t.load(c.scene));
    t.step();
    t.store().setInt("level", c.level + 5);  // only the value read at creation counts
    if (c.draw >= 0) Random::scriptInts({c.draw});
    c.next(t);
    t.step();
    EXPECT_EQ(t.requestedScene(), c.loads);
  }
}

}  // namespace
