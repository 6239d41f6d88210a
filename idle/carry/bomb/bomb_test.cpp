/*
 * Plays the bomb scene headless and checks the attempt from the menu to the reload. Each test
 * builds its own square, which seeds the store, loads the scene and steps once, so the carrier has
 * started before the first check. Input goes through button clicks and the held joystick, or
 * straight into the carrier's fields where a case needs a value that shopping would reach slowly.
 * Results are read from labels, active objects, the store and the recorded scene request. Most
 * waits end just before or just after a deadline, so a changed delay shows as a failure.
 */
#include "idle/carry/bomb/bomb.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "idle/common/walker_testing.h"
#include "platform/physics/collider.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The bomb square, loaded headless. Scene loads are only recorded.
struct BombSquare {
  TestWorld t;
  bombPlayer* carrier = nullptr;

  // The preset must fill the store before the load, since the carrier's starting values are
  // checked right after it.
  explicit BombSquare(const std::function<void(Store&)>& preset = {}) {
    if (preset) preset(t.store());
    t.followSceneLoads(false);
    load();
  }
  // Can be called again on the same store to imitate a restart. The carrier is looked up anew each
  // time, because the old pointer belongs to the replaced scene.
  void load() {
    t.load("bomb");
    carrier = t.findComponent<bombPlayer>();
    t.step();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  Text& label(const char* name) { return *object(name).get<Text>(); }
  // Looks at the whole parent chain, so an object that is active itself under a hidden parent
  // counts as not shown.
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  // Numbers start at 1 and follow kCivils in the scene: 1 to 8 walk, 9 to 11 are the chatting
  // group, 12 and 13 the couple, 14 and 15 stand alone. Reordering that table breaks the tests
  // that pick by number.
  bombIdleCivil& civil(int n) { return *object("civilian " + str(n)).get<bombIdleCivil>(); }
  std::vector<bombIdleCivil*> civils() { return t.findComponents<bombIdleCivil>(); }
  float zoneScale() { return object("blast zone").transform().localScale().x; }
  const Controller& carrierAnimation() { return carrier->bodyParent->get<Animator>()->controller(); }

  bool begin() { return t.click(object("beginButton")); }
  // Steps until the blast; the seconds it took.
  float untilBlast(float maxSeconds = 3) {
    float waited = 0;
    // On a timeout this returns about maxSeconds with done still false, so a test that depends on
    // the blast has to check done as well.
    while (!carrier->done && waited < maxSeconds) {
      t.step();
      waited += 1.0f / 60;
    }
    return waited;
  }
  // The civilians that the zone holds now, by the same test the physics makes.
  std::set<bombIdleCivil*> inZone() {
    std::set<bombIdleCivil*> out;
    Transform& z = object("blast zone").transform();
    // The zone's world radius: at power 4 it is 0.6 * 3.5 = 2.1 for an unscaled carrier. It needs
    // only the transform and the collider's size, so it works while the zone is still hidden.
    float radius = object("blast zone").get<SphereCollider>()->radius * z.lossyScale().x;
    for (bombIdleCivil* c : civils()) {
      auto* reach = c->gameObject().get<SphereCollider>();
      vec3 at = c->transform().transformPoint(reach->center);
      // Two spheres touch when their centres are no further apart than both radii together, here
      // 2.1 + 0.35 = 2.45 at power 4. The centres differ in height too, 0.5 against 0.8, and that
      // counts in the distance.
      if (distance(at, z.position()) <= radius + reach->radius) out.insert(c);
    }
    return out;
  }
};

TEST(BombStart, OverridesSpeedAndPowerReadsMoneyAndShowsTheMenu) {
  BombSquare s([](Store& st) {
    st.setFloat("speed", 3.75f);
    st.setInt("power", 9);
    st.setInt("money", 123);
  });
  // The stored 3.75 and 9 are overwritten and not just ignored; of the three preset values only
  // money survives the start.
  EXPECT_EQ(s.t.store().getFloat("speed"), 2);
  EXPECT_EQ(s.t.store().getInt("power"), 4);
  EXPECT_EQ(s.carrier->movespeed, 2);
  EXPECT_EQ(s.carrier->power, 4);
  EXPECT_EQ(s.carrier->money, 123);
  EXPECT_EQ(s.carrier->countdown, 1);
  EXPECT_FALSE(s.carrier->began);
  EXPECT_EQ(Time::timeScale(), 1);
  // The scale is 1.5 + 0.5 * power, so power 4 gives 3.5.
  EXPECT_FLOAT_EQ(s.zoneScale(), 3.5f);
  EXPECT_FALSE(s.shown("blast zone"));
  EXPECT_TRUE(s.shown("upgrade menu"));
  EXPECT_TRUE(s.shown("beginButton"));
  EXPECT_TRUE(s.shown("instructions"));
  EXPECT_EQ(s.label("killed text").text, "");
  EXPECT_EQ(s.label("speed level").text, "LVL 1");
  EXPECT_EQ(s.label("speed price").text, "$50");
  EXPECT_EQ(s.label("power level").text, "LVL 4");
  EXPECT_EQ(s.label("power price").text, "$225");
  EXPECT_EQ(s.label("money text").text, "123");
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(BombStart, TheCarrierStandsAndNothingCountsBeforeTheStart) {
  BombSquare s;
  vec3 at = s.carrier->transform().position();
  // A full push of the stick, held for twice the countdown's length, shows that neither walking
  // nor counting runs before the button.
  s.t.holdJoystick({0, 1});
  s.t.seconds(2);
  EXPECT_EQ(s.carrier->transform().position(), at);
  EXPECT_FALSE(s.carrier->done);
  EXPECT_EQ(s.carrier->countdown, 1);
  EXPECT_EQ(s.carrierAnimation(), s.carrier->animIdle);
}

TEST(BombCountdown, StandingStillAfterTheStartExplodesExactlyNineTenthsLater) {
  BombSquare s;
  ASSERT_TRUE(s.begin());
  EXPECT_FALSE(s.shown("upgrade menu"));
  EXPECT_FALSE(s.shown("beginButton"));
  EXPECT_FALSE(s.shown("instructions"));
  float waited = s.untilBlast();
  // Ten steps have only nine gaps of 0.1 s between them, because the first step falls at once. The
  // margin is one and a half frames.
  EXPECT_NEAR(waited, 0.9f, 1.5f / 60);
  // The comparison is exact: bare float subtraction of 0.1 from 1 gathers rounding error and would
  // miss 0.
  EXPECT_EQ(s.carrier->countdown, 0) << "ten steps of a tenth land on 0 exactly";
  EXPECT_TRUE(s.shown("medium blast")) << "power 4";
  EXPECT_FALSE(s.shown("small blast"));
  EXPECT_FALSE(s.shown("large blast"));
  EXPECT_TRUE(s.shown("blast zone"));
  EXPECT_FALSE(s.carrier->bodyParent->activeSelf());
  EXPECT_EQ(s.label("count text").text, "");
}

TEST(BombCountdown, ABriefMoveResetsItToAFullSecond) {
  BombSquare s;
  ASSERT_TRUE(s.begin());
  s.t.seconds(0.5f);
  // By half a second at least five tenths are gone, so the reset to 1 below cannot be mistaken for
  // a countdown that never ran.
  EXPECT_LT(s.carrier->countdown, 0.6f);
  s.t.holdJoystick({1, 0});
  s.t.seconds(0.1f);
  EXPECT_EQ(s.carrier->countdown, 1);
  EXPECT_FALSE(s.carrier->shallCount);
  // The pending call must be gone as well as the flag, or a leftover step would cut the next
  // countdown short.
  EXPECT_FALSE(s.carrier->isInvoking(&bombPlayer::count));
  EXPECT_EQ(s.carrierAnimation(), s.carrier->animWalk);
  s.t.releaseJoystick();
  // The last walk step is seen a frame or two after the release.
  float waited = s.untilBlast();
  EXPECT_NEAR(waited, 0.9f, 3.5f / 60);
  EXPECT_TRUE(s.carrier->done);
}

TEST(BombBlast, KillsThoseInsideTheZoneAndTheOthersFleeFromIt) {
  BombSquare s;
  // Beside the chatting group.
  s.carrier->transform().setPosition({-1.2f, 0, 8.4f});
  s.t.step(2);
  ASSERT_TRUE(s.begin());
  // Stops at the reading 0.1, one step before the blast, with 0.01 of slack for rounding. The set
  // has to be taken before anyone flees, and a walker at speed 1 moves only about 0.1 in the time
  // left.
  s.t.stepUntil([&] { return s.carrier->countdown <= 0.11f; }, 2);
  std::set<bombIdleCivil*> inside = s.inZone();
  s.untilBlast();
  ASSERT_TRUE(s.carrier->done);
  // The chatting group alone makes three; without this check an empty zone would let the kill
  // comparisons pass with nothing tested.
  ASSERT_GE(inside.size(), 3u);
  EXPECT_EQ(s.carrier->killed, static_cast<int>(inside.size()));
  vec3 blast = s.carrier->transform().position();
  for (bombIdleCivil* c : s.civils()) {
    SCOPED_TRACE(c->gameObject().name());
    // The flag is set for the dead and the fleeing alike, so it marks a civilian as dealt with,
    // not as killed.
    EXPECT_TRUE(c->done);
    if (inside.count(c)) {
      EXPECT_FALSE(c->bodyParent->activeSelf());
      EXPECT_TRUE(c->splash->activeSelf());
      EXPECT_EQ(c->agent->speed(), 0);
    } else {
      EXPECT_TRUE(c->bodyParent->activeSelf());
      EXPECT_FALSE(c->splash->activeSelf());
      // Standing civilians begin with their agent disabled, so fleeing has to switch it on.
      EXPECT_TRUE(c->agent->enabled());
      EXPECT_EQ(c->agent->speed(), 4.5f);
      EXPECT_EQ(c->bodyParent->get<Animator>()->controller(), c->animRun);
      // Straight away from the blast.
      vec3 away = c->agent->destination() - c->transform().position();
      vec3 from = c->transform().position() - blast;
      away.y = from.y = 0;
      // A cosine above 0.8 allows about 37 degrees off the straight line, measured on the ground
      // only.
      EXPECT_GT(glm::dot(normalized(away), normalized(from)), 0.8f);
    }
  }
  // The zone's own contacts a step later change nothing.
  s.t.step(3);
  EXPECT_EQ(s.carrier->killed, static_cast<int>(inside.size()));
  s.t.seconds(3);
  for (bombIdleCivil* c : s.civils())
    if (!inside.count(c)) {
      EXPECT_GT(distance(c->transform().position(), blast), 3) << c->gameObject().name();
    }
}

TEST(BombResult, KillsPayTenEachAndNoKillIsAFailedMission) {
  struct Case {
    const char* name;
    vec3 at;
    // Null where the number of kills is left open, since a passing walker may join the couple. The
    // expected text is then built from the actual count, which must be above 0.
    const char* text;
    int pay;
  };
  const Case cases[] = {
      {"by the couple", {3.9f, 0, 1}, nullptr, 0},
      {"in the open", {0, 0, -9}, "Mission Failed!", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BombSquare s([](Store& st) { st.setInt("money", 5); });
    s.carrier->transform().setPosition(c.at);
    s.t.step(2);
    ASSERT_TRUE(s.begin());
    s.untilBlast();
    int killed = s.carrier->killed;
    if (!c.text) {
      ASSERT_GT(killed, 0);
    }
    // The result is due one second after the blast: still blank at 0.95 s, written by 1.05 s.
    s.t.seconds(0.95f);
    EXPECT_EQ(s.label("killed text").text, "");
    s.t.seconds(0.1f);
    std::string expected = c.text ? c.text : "Killed: " + str(killed);
    EXPECT_EQ(s.label("killed text").text, expected);
    EXPECT_EQ(s.carrier->money, 5 + 10 * killed);
    EXPECT_EQ(s.t.store().getInt("money"), 5 + 10 * killed);
    // The result must be readable for a while, so no reload is requested yet; it has to come by
    // 2.85 s after the blast.
    EXPECT_TRUE(s.t.requestedScene().empty());
    s.t.seconds(1.8f);
    EXPECT_EQ(s.t.requestedScene(), "bomb");
  }
}

TEST(BombResult, ThreeKillsShowKilled3AndPay30) {
  BombSquare s;
  // The three standing by the path across the square's middle: the chatting group alone.
  for (int n : {9, 10, 11}) {
    // Standing civilians have no enabled agent to pull them back, so moving the transform is
    // enough. The carrier goes 14 down as well, from z 8.4 to -5.6, and keeps the same distances
    // to the group as in the blast test.
    vec3 at = s.civil(n).transform().position();
    s.civil(n).transform().setPosition(at + vec3(0, 0, -14));
  }
  s.carrier->transform().setPosition({-1.2f, 0, -5.6f});
  s.t.step(2);
  ASSERT_TRUE(s.begin());
  // The timing matters here: civilian 6 walks along z -4 from x 2.5 towards -3, and a much later
  // blast would catch it as a fourth.
  s.untilBlast();
  ASSERT_EQ(s.carrier->killed, 3);
  s.t.seconds(1.05f);
  EXPECT_EQ(s.label("killed text").text, "Killed: 3");
  EXPECT_EQ(s.carrier->money, 30);
}

TEST(BombUpgrades, PowerScalesTheZoneAndPicksTheBlast) {
  BombSquare s([](Store& st) { st.setInt("money", 100000); });
  // Prices from power 4 to power 10, each 25 + 50 * power: 225 at 4, 525 at 10.
  const int prices[] = {225, 275, 325, 375, 425, 475, 525};
  int money = 100000;
  for (int p = 4; p < 11; ++p) {
    SCOPED_TRACE(p);
    // Read before the click, so the price on the label is proved to be the price taken.
    EXPECT_EQ(s.label("power price").text, "$" + str(prices[p - 4]));
    ASSERT_TRUE(s.t.click(s.object("power button")));
    money -= prices[p - 4];
    EXPECT_EQ(s.carrier->power, p + 1);
    EXPECT_FLOAT_EQ(s.zoneScale(), 1.5f + 0.5f * static_cast<float>(p + 1));
    EXPECT_EQ(s.t.store().getInt("power"), p + 1);
    EXPECT_EQ(s.t.store().getInt("money"), money);
    EXPECT_EQ(s.label("power level").text, "LVL " + str(p + 1));
  }
  EXPECT_EQ(s.label("power price").text, "Max");
  EXPECT_FLOAT_EQ(s.zoneScale(), 7);
  // At power 11 the button still accepts the click but must take no money.
  ASSERT_TRUE(s.t.click(s.object("power button")));
  EXPECT_EQ(s.carrier->money, money);
  ASSERT_TRUE(s.begin());
  s.untilBlast();
  EXPECT_TRUE(s.shown("large blast"));
  EXPECT_FALSE(s.shown("medium blast"));
}

TEST(BombUpgrades, BlastEffectByPower) {
  struct Case {
    int power;
    const char* effect;
  };
  // Both ends of each band: 1 to 3 is small, 4 to 7 medium, 8 to 11 large.
  for (Case c : {Case{1, "small blast"}, Case{3, "small blast"}, Case{4, "medium blast"}, Case{7, "medium blast"},
                 Case{8, "large blast"}, Case{11, "large blast"}}) {
    SCOPED_TRACE(c.power);
    BombSquare s;
    // Set on the live carrier because the start puts power back to 4, so a stored value would be
    // lost, and buying can only raise it.
    s.carrier->power = c.power;
    ASSERT_TRUE(s.begin());
    s.untilBlast();
    for (const char* e : {"small blast", "medium blast", "large blast"})
      EXPECT_EQ(s.shown(e), std::string(e) == c.effect) << e;
  }
}

TEST(BombUpgrades, SpeedLadderBuysAtTheExactPriceAndRunsAbove3Point5) {
  // Exactly the first price, which must be enough and leave 0.
  BombSquare s([](Store& st) { st.setInt("money", 50); });
  ASSERT_TRUE(s.t.click(s.object("speed button")));
  EXPECT_EQ(s.carrier->movespeed, 2.25f);
  EXPECT_EQ(s.carrier->money, 0);
  EXPECT_EQ(s.t.store().getFloat("speed"), 2.25f);
  EXPECT_EQ(s.label("speed level").text, "LVL 2");
  EXPECT_EQ(s.label("speed price").text, "$75");
  ASSERT_TRUE(s.t.click(s.object("speed button")));
  EXPECT_EQ(s.carrier->movespeed, 2.25f) << "no money left";

  struct Case {
    float speed;
    bool runs;
  };
  // 3.5 itself still walks; 3.75, one purchase higher, is the first speed that runs.
  for (Case c : {Case{3.5f, false}, Case{3.75f, true}, Case{4, true}}) {
    SCOPED_TRACE(c.speed);
    BombSquare r;
    r.carrier->movespeed = c.speed;
    ASSERT_TRUE(r.begin());
    r.t.holdJoystick({1, 0});
    r.t.seconds(0.2f);
    EXPECT_EQ(r.carrierAnimation(), c.runs ? r.carrier->animRun : r.carrier->animWalk);
    EXPECT_GT(r.carrier->animCalculationSpeed, 0);
  }
  BombSquare top([](Store& st) { st.setInt("money", 1000); });
  top.carrier->movespeed = 4;
  // The labels need a step to follow a speed set from outside. Each 0.25 above 2 is one level, so
  // 4 gives (4 - 2) / 0.25 + 1 = 9.
  top.t.step();
  EXPECT_EQ(top.label("speed level").text, "LVL 9");
  EXPECT_EQ(top.label("speed price").text, "Max");
  ASSERT_TRUE(top.t.click(top.object("speed button")));
  EXPECT_EQ(top.carrier->money, 1000);
}

TEST(BombStart, AReloadRestoresSpeedAndPowerAndKeepsMoney) {
  BombSquare s([](Store& st) { st.setInt("money", 1000); });
  ASSERT_TRUE(s.t.click(s.object("speed button")));
  ASSERT_TRUE(s.t.click(s.object("power button")));
  ASSERT_EQ(s.carrier->money, 1000 - 50 - 225);
  // The same store is loaded again, now holding the bought speed and power, and those must fall
  // back while the money stays at 725.
  s.load();
  EXPECT_EQ(s.carrier->movespeed, 2);
  EXPECT_EQ(s.carrier->power, 4);
  EXPECT_FLOAT_EQ(s.zoneScale(), 3.5f);
  EXPECT_EQ(s.carrier->money, 725);
}

TEST(BombCivils, WalkersTurnAtTheirOwnPathEndsAndStandersWaitForTheBlast) {
  BombSquare s;
  bombIdleCivil& walker = s.civil(1);
  bombIdleCivil& stander = s.civil(9);
  s.t.step(2);  // the first physics step
  EXPECT_FALSE(walker.idle);
  EXPECT_TRUE(stander.idle);
  // The walker is created inside its own path start, so that first contact sends it on to the
  // other end.
  EXPECT_EQ(walker.curTarget.get(), walker.target.get()) << "it starts on its first path end";
  EXPECT_EQ(walker.agent->speed(), 1);
  EXPECT_EQ(walker.bodyParent->get<Animator>()->controller(), walker.animWalk);
  vec3 end = walker.target2->transform().position();
  EXPECT_NEAR(distance(walker.agent->destination(), end), 0, 0.3f);
  EXPECT_FALSE(walker.canGetTarget);
  s.t.seconds(3.1f);
  EXPECT_TRUE(walker.canGetTarget);
  // The ends lie 10 apart and the walker moves at speed 1, so 15 s is ample, even without the 3.1
  // s already walked.
  EXPECT_TRUE(s.t.stepUntil([&] { return walker.curTarget.get() == walker.target2.get(); }, 15));
  EXPECT_NEAR(distance(walker.agent->destination(), walker.target->transform().position()), 0, 0.3f);

  vec3 standsAt = stander.transform().position();
  EXPECT_FALSE(stander.agent->enabled());
  EXPECT_EQ(stander.transform().position(), standsAt);
  ASSERT_TRUE(s.begin());
  s.untilBlast();
  s.t.seconds(1);
  EXPECT_GT(distance(stander.transform().position(), standsAt), 1) << "it flees like the others";
  EXPECT_EQ(s.t.errors(), 0);
}

TEST(BombRestarter, ReloadsTheSquareTwoSecondsAfterItIsShown) {
  BombSquare s;
  // The scene keeps this object inactive, so its two seconds run from here and not from the load.
  s.object("restarter").setActive(true);
  s.t.seconds(1.95f);
  EXPECT_TRUE(s.t.requestedScene().empty());
  s.t.seconds(0.1f);
  EXPECT_EQ(s.t.requestedScene(), "bomb");
}

// One attempt as a player would make it: a faster carrier, a walk to the couple, a stand.
TEST(BombPlayThrough, BuyWalkStandAndCollect) {
  BombSquare s([](Store& st) { st.setInt("money", 60); });
  ASSERT_TRUE(s.t.click(s.object("speed button")));
  ASSERT_TRUE(s.begin());
  vec3 couple = (s.civil(12).transform().position() + s.civil(13).transform().position()) * 0.5f;
  ASSERT_TRUE(idle::walkTo(s.t, s.carrier->transform(), couple, 0.5f, 10, [&] { return s.carrier->done; }));
  ASSERT_FALSE(s.carrier->done) << "walking, it does not count down";
  s.untilBlast();
  ASSERT_TRUE(s.carrier->done);
  // The couple is certain, but a walker passing by may add to the count, so only a minimum is
  // fixed.
  EXPECT_GE(s.carrier->killed, 2);
  s.t.seconds(1.05f);
  EXPECT_EQ(s.label("killed text").text, "Killed: " + str(s.carrier->killed));
  // 60 less the speed upgrade's 50 leaves 10, plus 10 for each kill.
  int money = 10 + 10 * s.carrier->killed;
  EXPECT_EQ(s.t.store().getInt("money"), money);
  // Must come before the restart falls due: from here a requested scene is really loaded. The
  // carrier pointer in the square then goes stale, so the new carrier is looked up separately
  // below.
  s.t.followSceneLoads(true);
  s.t.seconds(1.8f);
  bombPlayer* next = s.t.findComponent<bombPlayer>();
  ASSERT_NE(next, nullptr);
  EXPECT_FALSE(next->done);
  EXPECT_EQ(next->killed, 0);
  EXPECT_TRUE(s.shown("upgrade menu"));
  EXPECT_EQ(next->money, money);
  EXPECT_EQ(next->movespeed, 2);
  EXPECT_EQ(s.t.errors(), 0);
}

}  // namespace
