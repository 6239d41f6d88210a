#include "runners/stacking/pizza/pizza.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Records the runner's count when the touched object sees the contact, which is after the
// runner's own callback (the runner is built first).
class CountProbe : public Behaviour {
 public:
  std::vector<int> seen;
  void onTriggerEnter(GameObject& other) override {
    if (auto* p = other.get<playerPizza>()) seen.push_back(p->pizzaCount);
  }
};

class PizzaTest : public ::testing::Test {
 protected:
  void open(const char* scene = "pizza") {
    ASSERT_TRUE(t.load(scene));
    player = t.findComponent<playerPizza>();
    ASSERT_NE(player, nullptr);
    t.step();
  }
  Transform& body() { return player->transform(); }
  vec3 pos() { return body().position(); }
  // Tagged objects of the scene in track order.
  std::vector<GameObject*> tagged(const char* tag) {
    std::vector<GameObject*> out = findAllWithTag(tag);
    std::sort(out.begin(), out.end(),
              [](GameObject* a, GameObject* b) { return a->transform().position().z < b->transform().position().z; });
    return out;
  }
  // Puts the runner onto the object and steps until the physics has seen the overlap.
  void touch(GameObject& object, int frames = 3) {
    vec3 at = object.transform().position();
    body().setPosition({at.x, 0, at.z});
    t.step(frames);
  }
  // Away from every trigger, so that the next touch begins a new contact.
  void stepAside() {
    body().setPosition({0, 0, -5});
    t.step(2);
  }
  void collect(int n) {
    auto goods = tagged("good");
    ASSERT_GE(static_cast<int>(goods.size()), n);
    for (int i = 0; i < n; ++i) {
      touch(*goods[static_cast<size_t>(i)]);
      t.seconds(0.5f);  // the pickup lockout
    }
    stepAside();
  }
  std::string shownRow() {
    std::string s;
    for (auto* p : {&player->p1, &player->p2, &player->p3, &player->p4, &player->p5})
      s += (*p)->activeSelf() ? '1' : '0';
    return s;
  }
  bool shown(const char* name) {
    GameObject* o = t.findAny(name);
    return o && o->activeInHierarchy();
  }

  TestWorld t;
  playerPizza* player = nullptr;
};

TEST_F(PizzaTest, BadAtZeroAndOneGoesNegativeForThatFrameAndShowsNothing) {
  for (int start : {0, 1}) {
    SCOPED_TRACE(start);
    open();
    collect(start);
    GameObject& bad = *tagged("bad").front();
    CountProbe& probe = bad.add<CountProbe>();
    touch(bad);
    ASSERT_EQ(probe.seen.size(), 1u);
    EXPECT_EQ(probe.seen[0], start - 2);
    EXPECT_EQ(player->pizzaCount, 0);
    EXPECT_EQ(shownRow(), "00000");
    EXPECT_FALSE(player->done);
  }
}

TEST_F(PizzaTest, MoreThanFivePizzasKeepTheStackFullUntilFourAndHiddenPizzasLoseTheirToppings) {
  open();
  collect(7);
  EXPECT_EQ(player->pizzaCount, 7);
  EXPECT_EQ(shownRow(), "11111");
  // Every pizza on the stack takes the topping of a zone it passes.
  touch(*findWithTag("pepperoni"));
  stepAside();
  GameObject& top = *player->p5;
  EXPECT_TRUE(top.get<pizzaPizza>()->pepperoni->activeSelf());
  EXPECT_FALSE(top.get<pizzaPizza>()->olive->activeSelf());

  touch(*tagged("bad").front());
  stepAside();
  EXPECT_EQ(player->pizzaCount, 5);
  EXPECT_EQ(shownRow(), "11111");
  EXPECT_TRUE(top.get<pizzaPizza>()->pepperoni->activeSelf());

  touch(*tagged("coin").front());  // a coin hands a pizza out before the finish line too
  stepAside();
  EXPECT_EQ(player->pizzaCount, 4);
  EXPECT_EQ(player->multiplier, 2);
  EXPECT_EQ(shownRow(), "11110");
  EXPECT_FALSE(top.get<pizzaPizza>()->pepperoni->activeSelf());
  EXPECT_TRUE(player->p4->get<pizzaPizza>()->pepperoni->activeSelf());
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(PizzaTest, ASecondPizzaWithinHalfASecondStaysAndIsPassedThrough) {
  open();
  auto goods = tagged("good");
  touch(*goods[0]);
  touch(*goods[1]);
  EXPECT_EQ(player->pizzaCount, 1);
  EXPECT_FALSE(goods[0]->activeSelf());
  EXPECT_TRUE(goods[1]->activeSelf());
  t.seconds(0.5f);  // still inside it: no new contact begins
  EXPECT_EQ(player->pizzaCount, 1);
  stepAside();
  touch(*goods[1]);
  EXPECT_EQ(player->pizzaCount, 2);
  EXPECT_FALSE(goods[1]->activeSelf());
}

TEST_F(PizzaTest, FinishWithNoPizzaWinsWithThreeToSevenWhateverTheSeed) {
  std::set<int> scores;
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    Random::seed(seed);
    open();
    touch(*findWithTag("finish"), 2);
    ASSERT_TRUE(player->done);
    EXPECT_EQ(player->finalPizza, 0);
    scores.insert(player->finalScore);
  }
  EXPECT_EQ(scores, (std::set<int>{3, 4, 5, 6, 7}));
}

TEST_F(PizzaTest, PizzasLostAfterTheFinishLineWinWithoutMultiplier) {
  open();
  collect(2);
  touch(*findWithTag("finish"));
  EXPECT_EQ(player->finalPizza, 2);
  EXPECT_FALSE(player->done);
  Random::scriptInts({6});
  touch(*tagged("bad").front());
  EXPECT_TRUE(player->done);
  EXPECT_EQ(player->multiplier, 0);
  EXPECT_EQ(player->finalScore, 6);
}

TEST_F(PizzaTest, FewerCoinsThanPizzasGiveNoWinAndTheRunnerRunsOn) {
  open();
  collect(3);
  touch(*findWithTag("finish"));
  auto coins = tagged("coin");
  touch(*coins[coins.size() - 2]);
  t.seconds(0.5f);
  touch(*coins.back());
  EXPECT_EQ(player->pizzaCount, 1);
  EXPECT_EQ(player->multiplier, 4);  // k coin contacts, 2k
  player->begin();
  float z = pos().z;
  t.seconds(2);
  EXPECT_FALSE(player->done);
  EXPECT_GT(pos().z, z + 12);
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(Pizza, NextFollowsTheLevelReadAtCreation) {
  struct Case {
    int level;
    int draw;  // scripted random integer, -1 for none
    const char* scene;
  };
  const Case cases[] = {{1, -1, "pizza"}, {2, -1, "pizza2"}, {3, 0, "pizza"},
                        {3, 1, "pizza2"}, {12, 1, "pizza2"}, {0, -1, ""}};
  for (const Case& c : cases) {
    TestWorld w;  // a fresh store for each level
    w.followSceneLoads(false);
    Prefs::setInt("level", c.level);
    ASSERT_TRUE(w.load("pizza"));
    w.step();
    auto* p = w.findComponent<playerPizza>();
    Prefs::setInt("level", c.level + 5);  // only the value read at creation counts
    if (c.draw >= 0) Random::scriptInts({c.draw});
    p->next();
    w.step();
    EXPECT_EQ(w.requestedScene(), c.scene) << "level " << c.level;
    Random::clearScript();
  }
}

TEST_F(PizzaTest, SteeringWorksBeforeBeginWithoutForwardMotion) {
  open();
  player->joystick->setAxes({0.6f, 0.8f});
  t.seconds(0.5f);
  EXPECT_NEAR(pos().x, 1.6f, 1e-5f);  // 0.6 x 11.5 x 0.5 s is past the clamp
  EXPECT_NEAR(pos().z, 0.8f * 11.5f * 0.5f, 0.2f);
  player->joystick->setAxes({0, 0});
  float z = pos().z;
  t.seconds(1);
  EXPECT_EQ(pos().z, z);

  // Time at a stand: the stick moves nothing, and the clamp still holds.
  t.setTimeScale(0);
  player->joystick->setAxes({-1, 0});
  body().setPosition({-4, 0, z});
  t.step(5);
  EXPECT_EQ(pos(), vec3(-1.6f, 0, z));
}

// The second level, played on either track: the rule then sends the runner on to "pizza2".
class PizzaPlayThrough : public PizzaTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PizzaPlayThrough, CollectsCrossesHandsOutAndWins) {
  Prefs::setInt("level", 2);
  open(GetParam());
  auto goods = tagged("good");
  const int total = static_cast<int>(goods.size());
  EXPECT_GE(static_cast<int>(tagged("coin").size()), total);
  EXPECT_EQ(player->levelText->text, "Level 2");

  ASSERT_TRUE(t.click(*player->beginButton));
  EXPECT_FALSE(player->beginButton->activeSelf());

  // Steer with the stick toward the next pizza ahead, then down the middle.
  bool sawToppings = false;
  bool ok = t.stepUntil(
      [&] {
        float x = pos().x, z = pos().z;
        float target = 0;
        for (GameObject* g : goods)
          if (g->activeSelf() && g->transform().position().z > z - 0.3f) {
            target = g->transform().position().x;
            break;
          }
        player->joystick->setAxes({std::clamp((target - x) * 3, -1.0f, 1.0f), 0});
        if (player->p1->get<pizzaPizza>()->pepperoni->activeSelf()) sawToppings = true;
        return player->done;
      },
      60);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(sawToppings);
  EXPECT_TRUE(player->finished);
  EXPECT_EQ(player->finalPizza, total);
  EXPECT_EQ(player->pizzaCount, 0);
  EXPECT_EQ(player->multiplier, 2 * total);
  EXPECT_GE(player->finalScore, 3 + total * 2 * total);
  EXPECT_LE(player->finalScore, 7 + total * 2 * total);
  EXPECT_EQ(player->finalScoreText->text, "You earned $" + str(player->finalScore));
  EXPECT_TRUE(shown("winButton"));
  EXPECT_TRUE(shown("winPar"));
  EXPECT_FALSE(shown("firstTable"));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Prefs::getInt("level"), 3);

  // The clamp holds while done; nothing else moves, and no second win comes.
  int score = player->finalScore;
  vec3 at = pos();
  body().setPosition({5, at.y, at.z});
  t.seconds(1);
  EXPECT_EQ(pos(), vec3(1.6f, at.y, at.z));
  EXPECT_EQ(player->levelText->text, "Level 2");
  EXPECT_EQ(player->finalScore, score);
  EXPECT_EQ(t.errors(), 0);

  ASSERT_TRUE(t.click(player->winButton->getInChildren<Button>()->gameObject()));
  t.step();
  EXPECT_EQ(t.activeScene(), "pizza2");
  t.step();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(t.findComponent<playerPizza>()->levelText->text, "Level 3");
}

INSTANTIATE_TEST_SUITE_P(Tracks, PizzaPlayThrough, ::testing::Values("pizza", "pizza2"));

}  // namespace
