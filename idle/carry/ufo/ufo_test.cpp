/*
 * Plays the UFO game headless through a fixture that seeds the store, loads a scene and finds its
 * player, then clicks buttons, places or flies the UFO and steps the world. Results are read from
 * public fields, labels, the store and the requested scene. Store keys must be set before the
 * load, since the player takes its level, money, hold and tank from them as it starts. Beam and
 * grain timings are counted in fixed steps, while the hold takes its items once a frame, so each
 * test picks the matching way to step.
 */
#include "idle/carry/ufo/ufo.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "idle/common/walker_testing.h"
#include "platform/render/mesh_renderer.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// One UFO level, loaded headless. Scene loads are only recorded.
struct UfoLevel {
  TestWorld t;
  // Borrowed from the loaded scene, so it is good for that scene; a test that loads again has to
  // look up the new player.
  ufoPlayer* ufo = nullptr;

  // The order matters: the preset fills the store before the load reads it, and following is
  // switched off first so that a requested scene stays a name to check. The closing step lets a
  // test read the started player at once.
  explicit UfoLevel(const std::function<void(Store&)>& preset = {}, const char* scene = "ufo") {
    if (preset) preset(t.store());
    t.followSceneLoads(false);
    t.load(scene);
    ufo = t.findComponent<ufoPlayer>();
    t.step();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  Text& label(const char* name) { return *object(name).get<Text>(); }
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  // Plants are numbered from 1 in the scene, so plant(0) names no object.
  ufoPlant& plant(int n) { return *object("plant " + str(n)).get<ufoPlant>(); }
  // Counts by the same tag the player's census is built with.
  int plantsLeft() { return static_cast<int>(findAllWithTag("good").size()); }
  int grains() { return static_cast<int>(t.findComponents<ufoGrain>().size()); }
  vec3 intake() { return object("intake").transform().position(); }

  bool start() { return t.click(object("beginButton")); }
  // Puts the UFO over a point of the field and lets the contacts there begin.
  void flyTo(vec3 over) {
    // Height is fixed at 3 and the y of the target is ignored, so a zone, a plant or a bare point
    // can be passed alike.
    ufo->transform().setPosition({over.x, 3, over.z});
    t.step(2);
  }
  void flyTo(const char* zone) { flyTo(object(zone).transform().position()); }
  // A corner of the field with nothing under it.
  void flyToBareSoil() { flyTo(vec3(-6, 0, 9.5f)); }
  // Steps until `n` fixed steps have run.
  void fixedSteps(int n) {
    // A frame need not run exactly one fixed step, so the loop adds up what each frame reports. It
    // stops at n or just past it if the last frame ran several.
    for (int done = 0; done < n;) {
      t.step();
      done += t.world().lastFrame().fixedSteps;
    }
  }
  // Puts `n` money items in the hold, one a frame, as grains arriving do.
  void fillHold(int n) {
    // The field is set to 1 rather than added to, and a frame follows each time, because one frame
    // takes at most one item of a kind. Filling with 20 therefore costs 20 frames, and fuel may
    // burn meanwhile.
    for (int i = 0; i < n; ++i) {
      ufo->tempMoney = 1;
      t.step();
    }
  }
  // Flies by the joystick toward `to` until over it, or until `stop` holds.
  bool flyToward(vec3 to, const std::function<bool()>& stop) {
    return idle::walkTo(t, ufo->transform(), to, 0.2f, 8, stop);
  }
};

// The stored values are chosen off the defaults, so a key that is not read shows up as a wrong
// field or label.
TEST(UfoStart, ReadsItsKeysShowsTheMenuAndWaitsForTheStart) {
  UfoLevel l([](Store& s) {
    s.setInt("level", 2);
    s.setInt("money", 40);
    s.setInt("capacity", 150);
    s.setFloat("fuel", 14);
  });
  EXPECT_EQ(l.ufo->level, 2);
  EXPECT_EQ(l.ufo->money, 40);
  EXPECT_EQ(l.ufo->capacity, 150);
  EXPECT_EQ(l.ufo->maxFuel, 14);
  EXPECT_EQ(l.ufo->fuel, 14);
  EXPECT_EQ(l.ufo->slider->maxValue(), 14);
  EXPECT_EQ(l.ufo->movespeed, 3.5f);
  EXPECT_EQ(l.label("level text").text, "Level 2");
  // 150 is the second hold size, after 75, so the second of the hold looks is the one shown.
  EXPECT_FALSE(l.shown("hold 1"));
  EXPECT_TRUE(l.shown("hold 2"));
  EXPECT_FALSE(l.shown("hold 3"));
  EXPECT_FALSE(l.shown("fuel gauge"));
  EXPECT_TRUE(l.shown("upgrade menu"));
  // A fresh tank is 10 and an upgrade adds 2, so 14 is the third level: (14 - 10) / 2 + 1 = 3.
  EXPECT_EQ(l.label("fuel level").text, "LVL 3");
  EXPECT_EQ(l.label("fuel price").text, "$300");
  EXPECT_EQ(l.label("capacity level").text, "LVL 2");
  EXPECT_EQ(l.label("capacity price").text, "$500");

  vec3 at = l.ufo->transform().position();
  // The stick is pushed before the start and stays pushed, so the same input first proves the UFO
  // waits and then drives it after the click.
  l.t.holdJoystick({1, 0});
  l.t.seconds(1);
  EXPECT_EQ(l.ufo->transform().position(), at) << "it waits for the start";
  EXPECT_EQ(l.ufo->fuel, 14) << "and burns nothing";
  ASSERT_TRUE(l.start());
  EXPECT_FALSE(l.shown("upgrade menu"));
  EXPECT_FALSE(l.shown("beginButton"));
  EXPECT_TRUE(l.shown("fuel gauge"));
  l.t.seconds(1);
  EXPECT_NEAR(l.ufo->transform().position().x - at.x, 3.5f, 0.25f);
  // Burning is 0.55 a second, so one second leaves about 13.45; the margin allows for frames that
  // do not add up to exactly a second.
  EXPECT_NEAR(l.ufo->fuel, 14 - 0.55f, 0.03f);
  EXPECT_FLOAT_EQ(l.ufo->slider->value(), l.ufo->fuel);
  EXPECT_EQ(l.t.errors(), 0);
}

// Each case loads its own world and checks one plant. Levels 3, 5 and 9 keep the colour of the
// plant's place in the field, while levels 6 and 7 in the same scene turn plant 41 green and plant
// 61 yellow. Level 1 takes four steps without a scripted draw, level 9 none.
TEST(UfoPlants, ColourAndStartingShrinkFollowTheLevel) {
  struct Case {
    const char* scene;
    int level;
    int draw;   // the scripted random integer for every plant, or -1
    int plant;  // which plant to look at
    int color;
    int steps;
  };
  // In "ufo3" plant 1 is green, 21 yellow, 41 blue and 61 pink.
  const Case cases[] = {
      {"ufo", 1, -1, 1, 1, 4},  {"ufo2", 2, 3, 1, 2, 3},   {"ufo2", 2, 4, 1, 2, 4},  {"ufo3", 3, 2, 41, 3, 2},
      {"ufo3", 3, 4, 21, 2, 4}, {"ufo4", 4, 1, 1, 4, 1},   {"ufo3", 5, 0, 61, 4, 0}, {"ufo3", 6, 1, 41, 1, 1},
      {"ufo3", 7, 4, 61, 2, 4}, {"ufo3", 9, -1, 41, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scene << " level " << c.level);
    TestWorld t;
    t.store().setInt("level", c.level);
    // Scripted before the load, because plants draw as they start. The list repeats one value, so
    // the order in which the plants draw cannot change the result.
    if (c.draw >= 0) Random::scriptInts(std::vector<int>(200, c.draw));
    t.load(c.scene);
    GameObject& plant = *t.findAny("plant " + str(c.plant));
    // Size and height are taken before any time passes, so the later differences hold just the
    // start's shrinking.
    vec3 scale = plant.transform().localScale();
    float y = plant.transform().position().y;
    // Start steps come 0.1 s apart and the largest case has four, so 0.6 s sees them finished.
    t.seconds(0.6f);
    ufoPlant& p = *plant.get<ufoPlant>();
    EXPECT_EQ(p.level, c.level);
    EXPECT_EQ(p.color, c.color);
    EXPECT_EQ(p.hp, 5 - c.steps);
    EXPECT_EQ(p.preDecrease, 0);
    const MaterialRef looks[] = {p.green, p.yellow, p.blue, p.pink};
    // Colours run from 1 to 4 and the array from 0, hence the minus one.
    EXPECT_EQ(plant.transform().child(0).gameObject().get<MeshRenderer>()->material(), looks[c.color - 1]);
    float n = static_cast<float>(c.steps);
    // Each step shrinks the plant and lowers it too. Four steps take 0.62 off its height scale,
    // 0.076 off its width and 0.284 off its position.
    EXPECT_NEAR(plant.transform().localScale().y, scale.y - 0.155f * n, 1e-5f);
    EXPECT_NEAR(plant.transform().localScale().x, scale.x - 0.019f * n, 1e-5f);
    EXPECT_NEAR(plant.transform().position().y, y - 0.071f * n, 1e-5f);
    EXPECT_TRUE(plant.activeSelf()) << "the start's steps never remove a plant";
  }
}

TEST(UfoPlants, TheStartStepsComeOneEveryTenthOfASecond) {
  UfoLevel l;
  ufoPlant& p = l.plant(1);
  EXPECT_EQ(p.hp, 5);
  // The checks fall just past a tenth: one step by 0.11 s, and the four of level 1 by 0.41 s,
  // which leaves 5 - 4 = 1 hp.
  l.t.seconds(0.11f);
  EXPECT_EQ(p.hp, 4);
  l.t.seconds(0.3f);
  EXPECT_EQ(p.hp, 1);
}

TEST(UfoBeam, ShakesAGrainEveryFourStepsAndTakesAnHpEveryThirteen) {
  UfoLevel l([](Store& s) { s.setInt("level", 9); });  // full plants, no start steps
  ASSERT_TRUE(l.start());
  ufoPlant& p = l.plant(1);
  // The Ref turns empty when the plant is destroyed, whereas p is a plain reference that must not
  // be read after that. This is why the loop tests the Ref again right after stepping.
  Ref<GameObject> plant = &p.gameObject();
  l.ufo->transform().setPosition(p.transform().position() + vec3(0, 3, 0));
  // The step in which the contact begins does not shrink anything, as the assert below confirms,
  // so counting starts at the next one.
  l.fixedSteps(1);  // the contact begins
  ASSERT_EQ(p.minus, 0);
  int steps = 0, grains = 0;
  std::vector<int> hpSteps;
  while (plant && steps < 100) {
    float grainBefore = p.grainMinus;
    float hpBefore = p.hp;
    vec3 at = p.transform().position();  // a shrink in the same frame comes after the grain
    l.fixedSteps(1);
    ++steps;
    if (!plant) break;
    // The counter grows by 8 a step and drops when a grain is made, so a fall marks a grain. That
    // is the fourth step, when 4 x 8 = 32 has built up.
    if (p.grainMinus < grainBefore) {
      ++grains;
      // Made at the plant, half a unit above it.
      bool near = false;
      // Earlier grains are still about, some already flying, so the search accepts any one that
      // lies at the expected spot.
      for (ufoGrain* g : l.t.findComponents<ufoGrain>())
        near |= distance(g->transform().position(), at + vec3(0, 0.5f, 0)) < 1e-4f;
      EXPECT_TRUE(near) << "at step " << steps;
    } else {
      EXPECT_NEAR(p.grainMinus - grainBefore, 8, 1e-3f) << "400 a second, 0.02 s a step";
    }
    if (p.hp < hpBefore) hpSteps.push_back(steps);
  }
  EXPECT_EQ(hpSteps, (std::vector<int>{13, 26, 39, 52}));
  EXPECT_EQ(steps, 65) << "the fifth hp lost takes the plant";
  // The 65th step removes the plant and leaves the loop before grains are counted, so 64 steps
  // give 16 grains.
  EXPECT_EQ(grains, 64 / 4);
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(UfoBeam, ALevelOnePlantGoesAtTheFirstHpLost) {
  UfoLevel l;
  ASSERT_TRUE(l.start());
  // Half a second covers the four start steps, leaving one hp; the beam's thirteenth step then
  // takes the plant instead of the sixty-fifth.
  l.t.seconds(0.5f);
  ufoPlant& p = l.plant(1);
  ASSERT_EQ(p.hp, 1);
  Ref<GameObject> plant = &p.gameObject();
  l.ufo->transform().setPosition(p.transform().position() + vec3(0, 3, 0));
  l.fixedSteps(1);
  int steps = 0;
  while (plant && steps < 100) {
    l.fixedSteps(1);
    ++steps;
  }
  EXPECT_EQ(steps, 13);
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(UfoGrains, GoldFliesAt13MoneyAt5AndOtherColoursStay) {
  UfoLevel l([](Store& s) { s.setInt("level", 9); });
  ASSERT_TRUE(l.start());
  // Away from the plants the beam shakes nothing loose, so the grains in play are the three made
  // by hand.
  l.flyToBareSoil();
  ufoPlant& p = l.plant(1);
  vec3 under = l.intake() - vec3(0, 2.5f, 0);
  GameObject& gold = instantiate(p.grainYellow, under);
  GameObject& money = instantiate(p.grainGreen, under);
  GameObject& odd = instantiate(p.grainGreen, under);
  odd.get<ufoGrain>()->color = 3;
  l.fixedSteps(2);  // the contacts begin, then persist
  vec3 g = gold.transform().position(), m = money.transform().position(), o = odd.transform().position();
  l.fixedSteps(1);
  // One fixed step is 0.02 s, so gold moves 0.26 and money 0.1.
  EXPECT_NEAR(distance(gold.transform().position(), g), 13 * 0.02f, 1e-4f);
  EXPECT_NEAR(distance(money.transform().position(), m), 5 * 0.02f, 1e-4f);
  EXPECT_EQ(odd.transform().position(), o);
  // Toward the intake, without overshooting it.
  l.fixedSteps(30);
  // The grains began 2.5 below the intake. Money at 0.1 a step needs about 25 steps and gold about
  // 10, so 30 steps bring both in.
  EXPECT_EQ(l.ufo->golds.size(), 1u);
  EXPECT_EQ(l.ufo->moneys.size(), 1u);
  EXPECT_EQ(l.ufo->collected, 2);
  EXPECT_TRUE(odd.activeSelf());
  EXPECT_EQ(l.t.errors(), 0);
}

TEST(UfoGrains, ThePondSwallowsGrains) {
  UfoLevel l;
  ASSERT_TRUE(l.start());
  l.flyToBareSoil();
  Ref<GameObject> grain = &instantiate(l.plant(1).grainGreen, l.object("pond").transform().position() + vec3(0, 1, 0));
  l.fixedSteps(2);
  // Either way of removing a grain passes: destroyed, which empties the Ref, or merely switched
  // off.
  EXPECT_FALSE(grain && grain->activeSelf());
  EXPECT_EQ(l.ufo->collected, 0);
}

TEST(UfoHold, OneItemPerKindPerFrameEvenWithTwoGrainsInIt) {
  UfoLevel l;
  ASSERT_TRUE(l.start());
  l.flyToBareSoil();
  ufoPlant& p = l.plant(1);
  // Two money grains and one gold reach the intake together. Both money grains are used up but
  // make a single item, so the hold gains 1 + 1 = 2.
  for (const Template* t : {&p.grainGreen, &p.grainGreen, &p.grainYellow}) instantiate(*t, l.intake());
  l.fixedSteps(1);
  l.t.step();
  EXPECT_EQ(l.ufo->moneys.size(), 1u);
  EXPECT_EQ(l.ufo->golds.size(), 1u);
  EXPECT_EQ(l.ufo->collected, 2);
  EXPECT_EQ(l.ufo->tempMoney, 0);
  EXPECT_EQ(l.ufo->tempGold, 0);
  EXPECT_EQ(l.grains(), 0);
  GameObject& item = *l.ufo->moneys[0];
  EXPECT_EQ(item.parent(), &l.ufo->gameObject());
  EXPECT_NEAR(distance(item.transform().position(), l.ufo->spawnPos->transform().position()), 0, 1e-5f);
}

TEST(UfoHold, AFullHoldStopsTheBeamTheGrainsAndTheFuelUntilASale) {
  UfoLevel l([](Store& s) {
    s.setInt("level", 9);
    s.setInt("capacity", 3);  // another game's value: the hold size, and no look changes
  });
  EXPECT_TRUE(l.shown("hold 1"));
  // The marker text would be overwritten if the row were written again, so finding it after a step
  // shows that a size off the ladder leaves the labels alone.
  for (const char* label : {"capacity level", "capacity price"}) l.label(label).text = "scene";
  l.t.step();
  EXPECT_EQ(l.label("capacity level").text, "scene") << "the row keeps its labels";
  EXPECT_EQ(l.label("capacity price").text, "scene");
  ASSERT_TRUE(l.t.click(l.object("capacity button")));
  EXPECT_EQ(l.ufo->capacity, 3);
  ASSERT_TRUE(l.start());
  l.flyToBareSoil();
  l.fillHold(3);
  l.t.step();
  EXPECT_EQ(l.label("full text").text, "Capacity Full!");
  ufoPlant& p = l.plant(1);
  // Placed where a grain would normally be pulled in, so standing still can only come from the
  // full hold.
  GameObject& grain = instantiate(p.grainYellow, l.intake() - vec3(0, 2.5f, 0));
  l.fixedSteps(2);
  vec3 at = grain.transform().position();
  float fuel = l.ufo->fuel;
  l.flyTo(p.transform().position());
  float minus = p.minus;
  // More than the 13 steps that cost a plant one hp, so a beam still at work would show.
  l.fixedSteps(20);
  EXPECT_EQ(p.minus, minus);
  EXPECT_EQ(grain.transform().position(), at);
  EXPECT_EQ(l.ufo->fuel, fuel);

  // A short touch of the pad is enough: one item sold gives room again, and beam and fuel resume.
  l.flyTo("sell pad");
  l.flyToBareSoil();
  EXPECT_LT(l.ufo->collected, 3);
  EXPECT_EQ(l.label("full text").text, "");
  l.flyTo(p.transform().position());
  l.fixedSteps(5);
  EXPECT_GT(p.minus, minus);
  EXPECT_LT(l.ufo->fuel, fuel);
}

TEST(UfoSale, ThirtyItemsSellForThirtyMoneyFirstAndLeavingStopsIt) {
  UfoLevel l([](Store& s) { s.setInt("money", 7); });
  ASSERT_TRUE(l.start());
  l.flyToBareSoil();
  l.fillHold(20);
  for (int i = 0; i < 10; ++i) {
    l.ufo->tempGold = 1;
    l.t.step();
  }
  ASSERT_EQ(l.ufo->collected, 30);
  l.flyTo("sell pad");
  EXPECT_TRUE(l.t.stepUntil([&] { return l.ufo->collected == 0; }, 2));
  l.t.step();
  // 7 to begin with plus 30 items at 1 each.
  EXPECT_EQ(l.ufo->money, 37);
  EXPECT_TRUE(l.ufo->moneys.empty());
  EXPECT_TRUE(l.ufo->golds.empty());
  EXPECT_TRUE(l.t.stepUntil([&] { return l.t.store().getInt("money") == 37; }, 1));

  // A sale sells money items before gold ones, and leaving the pad ends it.
  l.flyToBareSoil();
  l.fillHold(10);
  for (int i = 0; i < 10; ++i) {
    l.ufo->tempGold = 1;
    l.t.step();
  }
  // Placed directly instead of with flyTo, whose extra frames would sell items before the count is
  // watched.
  l.ufo->transform().setPosition(l.object("sell pad").transform().position() + vec3(0, 3, 0));
  l.t.stepUntil([&] { return l.ufo->collected <= 15; }, 2);
  l.ufo->transform().setPosition({-6, 3, 9.5f});
  l.t.step(3);
  // Items may still go while the contact ends, so the number is read after leaving instead of
  // being taken as 15. More than 10 must remain, or gold would have begun to sell and the order
  // could not be checked.
  int left = l.ufo->collected;
  ASSERT_GT(left, 10);
  EXPECT_EQ(l.ufo->golds.size(), 10u) << "the money items go first";
  EXPECT_EQ(static_cast<int>(l.ufo->moneys.size()), left - 10);
  l.t.seconds(0.5f);
  EXPECT_EQ(l.ufo->collected, left);
  EXPECT_FALSE(l.ufo->isInvoking(&ufoPlayer::remove));
}

TEST(UfoFuel, RunningOutPaysTheHoldOnceEvenDuringASaleAndKeepsTheUpgrades) {
  UfoLevel l([](Store& s) { s.setInt("money", 1000); });
  ASSERT_TRUE(l.t.click(l.object("fuel button")));
  ASSERT_TRUE(l.t.click(l.object("capacity button")));
  EXPECT_EQ(l.ufo->maxFuel, 12);
  EXPECT_EQ(l.ufo->fuel, 12);
  EXPECT_EQ(l.ufo->slider->maxValue(), 12);
  EXPECT_EQ(l.ufo->capacity, 150);
  EXPECT_FALSE(l.shown("hold 1"));
  EXPECT_TRUE(l.shown("hold 2"));
  // The two upgrades cost 100 for fuel and 200 for the hold.
  ASSERT_EQ(l.ufo->money, 700);
  ASSERT_TRUE(l.start());
  l.flyToBareSoil();
  l.fillHold(40);
  // Selling, and the tank runs dry meanwhile.
  l.flyTo("sell pad");
  l.t.step(3);
  int sold = 40 - l.ufo->collected;
  ASSERT_GT(sold, 0);
  // At 0.55 a second this lasts under two milliseconds, so the tank empties in the next frame
  // while the sale is still running.
  l.ufo->fuel = 0.001f;
  l.t.step();
  EXPECT_TRUE(l.ufo->done);
  EXPECT_TRUE(l.shown("outFuelPanel"));
  l.t.seconds(1);
  // 700 plus 40, whatever the split between items sold at the pad and items paid out at the end.
  EXPECT_EQ(l.ufo->money, 740) << "each of the 40 paid once";
  EXPECT_EQ(l.ufo->collected, 0);
  EXPECT_FALSE(l.ufo->isInvoking(&ufoPlayer::remove));
  l.t.seconds(0.8f);
  EXPECT_EQ(l.t.requestedScene(), "ufo");
  EXPECT_EQ(l.t.store().getInt("money"), 740);
  EXPECT_EQ(l.t.store().getInt("capacity"), 150);
  EXPECT_EQ(l.t.store().getFloat("fuel"), 12);

  // The request was only recorded, so the scene is loaded by hand; the store carries over and the
  // player is looked up afresh.
  l.t.load("ufo");
  auto* next = l.t.findComponent<ufoPlayer>();
  l.t.step();
  EXPECT_EQ(next->capacity, 150);
  EXPECT_EQ(next->maxFuel, 12);
  EXPECT_EQ(next->money, 740);
}

TEST(UfoUpgrades, LaddersToTheirTopsAndTheExactPriceBuys) {
  // Exactly the price of the first bigger hold, so having just enough must buy. Nothing is left
  // for the tank, which stays at 10.
  UfoLevel l([](Store& s) { s.setInt("money", 200); });
  ASSERT_TRUE(l.t.click(l.object("capacity button")));
  EXPECT_EQ(l.ufo->capacity, 150);
  EXPECT_EQ(l.ufo->money, 0);
  EXPECT_EQ(l.t.store().getInt("capacity"), 150);
  EXPECT_EQ(l.t.store().getInt("money"), 0);
  ASSERT_TRUE(l.t.click(l.object("fuel button")));
  EXPECT_EQ(l.ufo->maxFuel, 10);

  UfoLevel top([](Store& s) {
    s.setInt("money", 10000);
    s.setInt("capacity", 225);
    s.setFloat("fuel", 24);
  });
  ASSERT_TRUE(top.t.click(top.object("capacity button")));
  ASSERT_TRUE(top.t.click(top.object("fuel button")));
  // The last hold costs 1000 and the last tank 800. Clicking again at the top takes nothing, so
  // 8200 stays.
  EXPECT_EQ(top.ufo->money, 10000 - 1000 - 800);
  EXPECT_TRUE(top.shown("hold 4"));
  EXPECT_FALSE(top.shown("hold 3"));
  EXPECT_FALSE(top.shown("hold 1"));
  EXPECT_EQ(top.label("capacity level").text, "LVL 4");
  EXPECT_EQ(top.label("capacity price").text, "Max");
  EXPECT_EQ(top.label("fuel level").text, "LVL 9");
  EXPECT_EQ(top.label("fuel price").text, "$Max");
  ASSERT_TRUE(top.t.click(top.object("capacity button")));
  ASSERT_TRUE(top.t.click(top.object("fuel button")));
  EXPECT_EQ(top.ufo->money, 8200);
}

TEST(UfoWin, NoPlantLeftWinsWritesItsKeysAndFollowsTheTable) {
  struct Case {
    int level;
    int draw;  // scripted random integer, or -1
    const char* scene;
  };
  // The first three levels lead to fixed scenes; from the later cases, a draw of 0 gives ufo3 and
  // 1 gives ufo4.
  const Case cases[] = {{1, -1, "ufo2"}, {2, -1, "ufo3"}, {3, -1, "ufo4"}, {4, 0, "ufo3"}, {7, 1, "ufo4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    UfoLevel l([&](Store& s) {
      s.setInt("level", c.level);
      s.setInt("money", 10);
      s.setInt("capacity", 150);
      s.setFloat("fuel", 16);
    });
    ASSERT_TRUE(l.start());
    l.flyToBareSoil();
    l.fillHold(6);
    for (GameObject* plant : findAllWithTag("good")) plant->setActive(false);
    ASSERT_TRUE(l.t.stepUntil([&] { return l.ufo->done; }, 2.1f)) << "at the first census, 2 s in";
    EXPECT_TRUE(l.shown("nextButton"));
    EXPECT_TRUE(l.shown("win particles"));
    EXPECT_EQ(l.t.store().getInt("level"), c.level + 1);
    float fuel = l.ufo->fuel;
    l.t.seconds(1);
    EXPECT_EQ(l.ufo->fuel, fuel) << "no fuel burns once the level is won";
    // Scripted this late so that the single value is left for the choice of the next scene.
    if (c.draw >= 0) Random::scriptInts({c.draw});
    // With the second already passed this makes 3.4 s without a request; 0.15 s more crosses the
    // 3.5 s wait.
    l.t.seconds(2.4f);
    EXPECT_TRUE(l.t.requestedScene().empty());
    l.t.seconds(0.15f);
    EXPECT_EQ(l.t.requestedScene(), c.scene);
    EXPECT_EQ(l.t.store().getInt("level"), c.level + 1);
    EXPECT_EQ(l.t.store().getInt("money"), 16);
    // A win puts hold and tank back to 75 and 10, unlike running dry, which keeps the upgrades.
    EXPECT_EQ(l.t.store().getInt("capacity"), 75);
    EXPECT_EQ(l.t.store().getFloat("fuel"), 10);
  }
}

// A first level as a player would fly it: beam up the nearest plants, sell whenever the hold
// is full, and the next field follows.
TEST(UfoPlayThrough, BeamSellAndWin) {
  UfoLevel l;
  ASSERT_TRUE(l.start());
  l.t.seconds(0.5f);
  int sales = 0;
  // The limit on tries ends the test with failed checks if the field cannot be finished.
  for (int tries = 0; !l.ufo->done && tries < 200; ++tries) {
    if (!l.ufo->holdHasRoom()) {
      // Selling comes before the next plant, because a full hold stops the beam and the flight
      // would achieve nothing.
      l.flyToward(l.object("sell pad").transform().position(), [&] { return l.ufo->collected == 0; });
      ++sales;
    }
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (GameObject* p : findAllWithTag("good")) {
      float d = distance(p->transform().position(), l.ufo->transform().position());
      if (d < best) best = d, nearest = p;
    }
    if (!nearest) break;
    // Held as a Ref because the plant is expected to vanish during the flight, and the stop
    // condition has to survive that.
    Ref<GameObject> plant = nearest;
    l.flyToward(plant->transform().position(), [&] { return !plant || !plant->activeInHierarchy(); });
  }
  // What the hold has at the end is sold too.
  l.flyToward(l.object("sell pad").transform().position(), [&] { return l.ufo->collected == 0; });
  // The census looks only now and then, so the win may come a little after the last plant.
  EXPECT_TRUE(l.t.stepUntil([&] { return l.ufo->done; }, 1));
  ASSERT_FALSE(l.shown("outFuelPanel")) << "the tank lasts the field";
  EXPECT_EQ(l.plantsLeft(), 0);
  EXPECT_GT(l.ufo->money, 20);
  EXPECT_TRUE(l.shown("nextButton"));
  EXPECT_TRUE(l.t.stepUntil([&] { return !l.t.requestedScene().empty(); }, 4));
  EXPECT_EQ(l.t.requestedScene(), "ufo2");
  EXPECT_EQ(l.t.store().getInt("level"), 2);
  EXPECT_EQ(l.t.errors(), 0);
  (void)sales;
}

}  // namespace
