/*
 * Checks the enemy alone on a bare field, then the complete cannon scenes, by stepping frames in a
 * TestWorld. The first fixture builds its world in code and hits the enemy with tagged triggers;
 * the second stores the level, loads a scene by name and looks up the gun, checker, crosshair and
 * charge button in it. Tests act directly on fields and methods or through the simulated finger
 * and joystick. An effect that comes from an update needs a step between the act and the
 * expectation.
 */
#include "battles/tau/tau.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform/physics/collider.h"
#include "platform/testing/test_world.h"
#include "platform/ui/canvas.h"

using namespace engine;

namespace {

// --- the enemy on its own: a field, a "Player" object and one enemy ---

struct Lone {
  tauEnemy* enemy;
  GameObject* player;
};

Lone buildLone(World& w) {
  GameObject& field = w.create("field").at({0, -0.5f, 0});
  field.transform().setLocalScale({30, 1, 30});
  field.add<BoxCollider>();
  field.add<NavSurface>();
  GameObject& player = w.create("carrier").at({0, 0, -10}).setTag("Player");
  GameObject& root = w.create("enemy").at({0, 0, 10}).setTag("enemy");
  root.transform().setLocalScale(vec3(14));
  // The root is scaled by 14, so the collider is given in fourteenths: 0.6 / 14 and 1 / 14 come
  // out as a radius of 0.6 and a centre 1 unit up in the world.
  root.add<SphereCollider>(0.6f / 14, vec3(0, 1.0f / 14, 0)).isTrigger = true;
  root.add<NavMeshAgent>().setSpeed(1);
  auto& enemy = root.add<tauEnemy>();
  enemy.par = Template{"puff", [](GameObject&) {}};
  return {&enemy, &player};
}

class LoneEnemyTest : public ::testing::Test {
 protected:
  // The step lets the enemy's start run before a test touches it. The table of shots calls this
  // again for each row, to begin with full hit points and full size.
  void SetUp() override {
    t.build([&](World& w) { lone = buildLone(w); });
    t.step();
  }
  // A trigger of that tag shown over the enemy for a few frames, as a shot is.
  void hit(const char* tag) {
    // A new object for each hit makes a new trigger enter, so two hits by "fire" count twice. It
    // is placed where the enemy stands now, since the enemy walks between hits.
    GameObject& shot = t.world().create(tag).at(lone.enemy->transform().position()).setTag(tag);
    shot.add<BoxCollider>(vec3(3)).isTrigger = true;
    t.step(3);
    shot.setActive(false);
    t.step();
  }
  int puffs() {
    int n = 0;
    for (auto& o : t.world().objects()) n += o->name() == "puff" && !o->isDestroyed();
    return n;
  }
  float scale() const { return lone.enemy->transform().localScale().x; }

  TestWorld t;
  Lone lone{};
};

// The four shots take off 25, 50, 75 and 100, an obstacle 200. A fatal hit leaves the scale alone:
// in the first row two hits shrink the enemy to 13 at 50 hit points, and the third ends at 0 with
// the scale still 13. The last row's tags must change nothing.
TEST_F(LoneEnemyTest, ShotsLowerHitPointsAndShrinkAtTheirSteps) {
  const struct {
    std::vector<const char*> hits;
    std::vector<float> hp, scale;
    bool stuns;
  } cases[] = {
      {{"fire", "fire", "fire2"}, {75, 50, 0}, {13.5f, 13, 13}, true},
      {{"fire3", "fire"}, {25, 0}, {12.5f, 12.5f}, true},
      {{"fire4"}, {0}, {14}, false},
      {{"obstacle"}, {-100}, {14}, false},
      {{"fire2", "fire4"}, {50, -50}, {13, 13}, true},
      {{"crowd", "enemy"}, {100, 100}, {14, 14}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hits.front());
    SetUp();
    for (size_t i = 0; i < c.hits.size(); ++i) {
      hit(c.hits[i]);
      EXPECT_EQ(lone.enemy->hp, c.hp[i]) << i;
      EXPECT_EQ(scale(), c.scale[i]) << i;
    }
    // A queued stun stays pending on an enemy that has since died and been switched off, so the
    // first row expects one although its last hit kills. Neither fire4 nor an obstacle queues one.
    EXPECT_EQ(lone.enemy->isInvoking(&tauEnemy::stun), c.stuns);
    bool dead = c.hp.back() <= 0;
    EXPECT_EQ(lone.enemy->done, dead);
    EXPECT_EQ(lone.enemy->gameObject().activeSelf(), !dead);
    EXPECT_EQ(puffs(), dead ? 1 : 0);
  }
  EXPECT_EQ(t.errors(), 0);
}

// The colour-cube carrier's touch: 200 off from outside, in one go.
TEST_F(LoneEnemyTest, ADeathFromOutsideLeavesOneEffectAboveItAndIsNeverRetargeted) {
  t.seconds(1);
  const vec3 before = lone.enemy->transform().position();
  EXPECT_LT(before.z, 10);  // it chases the player
  // Lowering `hp` from outside does nothing by itself; the enemy notices it in its next update, so
  // there is no effect before the step.
  lone.enemy->hp -= 200;
  EXPECT_EQ(puffs(), 0);
  t.step();
  ASSERT_TRUE(lone.enemy->done);
  EXPECT_FALSE(lone.enemy->gameObject().activeSelf());
  ASSERT_EQ(puffs(), 1);
  GameObject* puff = t.find("puff");
  EXPECT_NEAR(glm::distance(puff->transform().position(), lone.enemy->transform().position() + vec3(0, 2, 0)), 0,
              1e-4f);
  EXPECT_EQ(puff->transform().rotation(), kIdentity);

  const vec3 sent = lone.enemy->agent->destination();
  lone.player->transform().setPosition({8, 0, -8});
  lone.enemy->hp -= 200;
  t.seconds(2);
  EXPECT_EQ(puffs(), 1);
  EXPECT_EQ(lone.enemy->agent->destination(), sent);
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(LoneEnemyTest, ChasesThePlayerWhereverItGoesAndAStunAfterDeathDoesNothing) {
  lone.player->transform().setPosition({6, 0, 6});
  t.seconds(0.6f);
  EXPECT_NEAR(lone.enemy->agent->destination().x, 6, 0.3f);
  EXPECT_NEAR(lone.enemy->agent->destination().z, 6, 0.3f);

  hit("fire");
  // The hit queued a stun, and this death comes before it is due. The 0.6 s below outlast the
  // stun, whose call must then leave the dead enemy's destination as it was.
  lone.enemy->hp = 0;
  t.step();
  ASSERT_FALSE(lone.enemy->gameObject().activeSelf());
  const vec3 sent = lone.enemy->agent->destination();
  lone.player->transform().setPosition({-6, 0, -6});
  t.seconds(0.6f);
  EXPECT_FALSE(lone.enemy->isInvoking(&tauEnemy::stun));
  EXPECT_EQ(lone.enemy->agent->destination(), sent);
  EXPECT_EQ(t.errors(), 0);
}

// --- the charge cannon ---

class TauTest : public ::testing::Test {
 protected:
  void open(const char* scene = "tau", int level = 1) {
    Prefs::setInt("level", level);
    ASSERT_TRUE(t.load(scene));
    t.step();
    gun = t.findComponent<tauGun>();
    check = t.findComponent<tauCheck>();
    ASSERT_TRUE(gun && check);
    cursor = gun->crosshair->get<tauCursor>();
    chargeButton = t.find("chargeButton");
    ASSERT_TRUE(cursor && chargeButton);
  }
  // Holds the charge button with a finger, through the real pointer routing.
  void press() { t.touch(5, screenRect(*chargeButton).centre()); }
  void release() { t.release(5); }
  std::vector<tauEnemy*> enemies() { return t.findComponents<tauEnemy>(); }
  int shown(const std::vector<Ref<GameObject>>& objects) {
    int n = 0;
    for (const auto& o : objects) n += o->activeSelf();
    return n;
  }
  std::vector<Ref<GameObject>> shots() { return {gun->fire, gun->fire2, gun->fire3, gun->fire4}; }
  static bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

  TestWorld t;
  // Found again by each open(); they belong to the scene it loaded last.
  tauGun* gun = nullptr;
  tauCheck* check = nullptr;
  tauCursor* cursor = nullptr;
  GameObject* chargeButton = nullptr;
};

// The limits 15, 35, 60 and 90 belong to the weaker side: 35 still fires `fire`, and 35.75, one
// frame's charge more, fires `fire2`. Setting the charge by hand reaches these values exactly.
TEST_F(TauTest, TheChargeAtReleasePicksTheShot) {
  open();
  for (tauEnemy* e : enemies()) e->hp = 1e6f;  // the shots reach them: keep the level going
  const struct {
    float charge;
    const char* shot;  // null: none
  } cases[] = {{0, nullptr},  {15, nullptr},     {15.75f, "fire"}, {35, "fire"},      {35.75f, "fire2"},
               {60, "fire2"}, {60.75f, "fire3"}, {90, "fire3"},    {90.75f, "fire4"}, {100, "fire4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.charge);
    gun->isCharging = true;
    gun->charge = c.charge;
    gun->chargeStop();
    EXPECT_EQ(gun->charge, 0);
    EXPECT_TRUE(gun->fired);
    if (c.shot) {
      EXPECT_EQ(shown(shots()), 1);
      EXPECT_TRUE(shown(*t.findAny(c.shot)));
    } else {
      EXPECT_EQ(shown(shots()), 0);
    }
    // The shot goes out before the reload ends: at 0.36 s it is hidden with `fired` still set, and
    // by 0.51 s the gun is ready for the next row.
    t.seconds(0.36f);
    EXPECT_EQ(shown(shots()), 0);
    EXPECT_TRUE(gun->fired);
    t.seconds(0.15f);
    EXPECT_FALSE(gun->fired);
  }
}

// Each held frame adds 0.75, so 40 frames give 30 and 120 give 90; 200 would give 150, but the
// charge stops at 100. The sprites run from c10 near empty to c1 near full.
TEST_F(TauTest, HoldingChargesPerFrameFillsTheGaugeAndStopsAtFull) {
  open();
  EXPECT_EQ(gun->chargeImage->sprite, gun->cEmpty);
  press();
  t.step();
  EXPECT_TRUE(gun->isCharging);
  EXPECT_EQ(gun->insText->text, "");
  const struct {
    int frames;  // held in all
    float charge;
    std::string tauGun::*sprite;
  } gauge[] = {{1, 0.75f, &tauGun::c10}, {14, 10.5f, &tauGun::c9}, {40, 30, &tauGun::c7},
               {80, 60, &tauGun::c4},    {120, 90, &tauGun::c1},   {200, 100, &tauGun::c1}};
  // The step after the press has already charged one frame and the rows hold totals, so the loop
  // steps the difference: 0 frames for the first row, 13 for the second.
  int held = 1;
  for (const auto& g : gauge) {
    t.step(g.frames - held);
    held = g.frames;
    EXPECT_FLOAT_EQ(gun->charge, g.charge) << g.frames;
    EXPECT_EQ(gun->chargeImage->sprite, gun->*g.sprite) << g.frames;
  }
  release();
  t.step();
  EXPECT_TRUE(shown(gun->fire4));
  EXPECT_EQ(gun->charge, 0);
}

TEST_F(TauTest, APressWhileReloadingClearsTheTextButNeitherChargesNorFires) {
  open();
  press();
  t.step(30);
  release();
  t.step();
  ASSERT_TRUE(shown(gun->fire));
  gun->insText->text = "again";
  press();
  t.step(20);
  EXPECT_EQ(gun->insText->text, "");
  EXPECT_FALSE(gun->isCharging);
  EXPECT_EQ(gun->charge, 0);
  release();
  t.step();
  EXPECT_TRUE(gun->fired);  // still the first release's reload
  t.seconds(0.4f);
  EXPECT_FALSE(gun->fired);
  EXPECT_EQ(shown(shots()), 0);
  press();
  t.step(2);
  EXPECT_TRUE(gun->isCharging);
}

// x is held within -1.95 to 1.7 and y within -2 to 1, while z is left alone. The gun yaws 2
// degrees per band at a fixed pitch of 5: x = 0.75 lies in band 2 and gives 4.
TEST_F(TauTest, TheCrosshairClampsAndItsBandTurnsTheGun) {
  open();
  const struct {
    vec3 at;
    float x, y;
    int yaw;
  } cases[] = {{{0.05f, 0, 5}, 0.05f, 0, 0},  {{0.3f, 0, 5}, 0.3f, 0, 2},      {{-0.3f, 0, 5}, -0.3f, 0, -2},
               {{1.7f, 0, 5}, 1.7f, 0, 8},    {{-1.95f, 0, 5}, -1.95f, 0, -8}, {{6, 4, 5}, 1.7f, 1, 8},
               {{-6, -9, 5}, -1.95f, -2, -8}, {{0.75f, -1, 5}, 0.75f, -1, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.x);
    cursor->transform().setPosition(c.at);
    t.step(2);  // the gun may read the band before the crosshair's frame
    vec3 p = cursor->transform().position();
    EXPECT_FLOAT_EQ(p.x, c.x);
    EXPECT_FLOAT_EQ(p.y, c.y);
    EXPECT_EQ(p.z, 5);
    EXPECT_EQ(gun->horRotation, c.yaw);
    vec3 e = gun->transform().eulerAngles();
    EXPECT_NEAR(e.x, 5, 1e-3f);
    // A yaw of -8 may be read back as 352; the remainder by 360 makes the two compare equal.
    EXPECT_NEAR(std::remainder(e.y - static_cast<float>(c.yaw), 360.0f), 0, 1e-3f);
  }
  const struct {
    float x;
    int band;
  } bands[] = {{0.1f, 0}, {-0.1f, 0}, {0.11f, 1},  {0.5f, 1},  {-0.5f, -1},  {0.51f, 2}, {1, 2},
               {-1, -2},  {1.5f, 3},  {-1.5f, -3}, {1.51f, 4}, {-1.51f, -4}, {1.7f, 4},  {-1.95f, -4}};
  for (const auto& b : bands) EXPECT_EQ(horizontalBand(b.x), b.band) << b.x;

  // One step of a tenth per physics step at full deflection, whatever the frame rate.
  cursor->transform().setPosition({0, 0, 5});
  t.holdJoystick({1, 0});
  // Ten physics steps of 0.02 s fit into 0.2 s, which gives 10 * 0.1 = 1; the tolerance allows for
  // one step more or less.
  t.seconds(0.2f);
  t.releaseJoystick();
  EXPECT_NEAR(cursor->transform().position().x, 1.0f, 0.11f);
  EXPECT_EQ(cursor->desiredPos.y, 0);
}

TEST_F(TauTest, TheLastEnemyDownWinsOnceEachFrameWithTheLevelRaised) {
  open("tau", 3);
  std::vector<tauEnemy*> all = enemies();
  ASSERT_EQ(check->count, static_cast<int>(all.size()));
  for (size_t i = 0; i + 1 < all.size(); ++i) all[i]->hp = -5;
  t.step(2);
  EXPECT_EQ(check->count, 1);
  EXPECT_FALSE(shown(check->winCanvas));
  all.back()->hp -= 200;
  t.step(2);
  EXPECT_EQ(check->count, 0);
  EXPECT_TRUE(shown(check->winCanvas));
  EXPECT_TRUE(shown(check->winPar));
  EXPECT_FALSE(shown(gun->chargeImageObj));
  EXPECT_FALSE(shown(gun->chargeTextObj));
  EXPECT_FALSE(shown(gun->failButton));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Prefs::getInt("level", 0), 4);
  t.step(5);
  EXPECT_EQ(Prefs::getInt("level", 0), 4);  // written again, not raised again

  // With loads not followed, the click leaves a request to read and the scene stays. The level
  // read on loading, 3, leads to tau4; the stored 4 could have given tau3 as well.
  t.followSceneLoads(false);
  ASSERT_TRUE(t.click(check->winCanvas->transform().find("button")->gameObject()));
  EXPECT_EQ(t.requestedScene(), "tau4");
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(TauTest, AnEnemyAtTheGunLosesAndItsDeathThenDoesNotWin) {
  open("tau2");
  tauEnemy* first = enemies().front();
  first->agent->warp(gun->transform().position() + vec3(0.5f, 0, 1));
  t.step(3);
  EXPECT_TRUE(shown(gun->failButton));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_FALSE(shown(gun->chargeImageObj));
  EXPECT_FALSE(shown(gun->chargeTextObj));

  // The other deaths bring the count down, but the enemy that reached the gun is not taken off it,
  // so 1 remains and the lost level cannot turn into a win.
  for (tauEnemy* e : enemies()) e->hp = 0;
  t.step(2);
  EXPECT_EQ(check->count, 1);
  EXPECT_FALSE(shown(check->winCanvas));
  EXPECT_EQ(Prefs::getInt("level", 0), 1);

  t.followSceneLoads(false);
  ASSERT_TRUE(t.click(gun->failButton->transform().find("button")->gameObject()));
  EXPECT_EQ(t.requestedScene(), "tau2");
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(TauTest, NextFollowsTheLevelRead) {
  const struct {
    int level;
    std::vector<std::string> scenes;  // empty: nothing loads
  } cases[] = {{1, {"tau2"}}, {2, {"tau3"}}, {3, {"tau4"}}, {4, {"tau3", "tau4"}}, {9, {"tau3", "tau4"}}, {0, {}}};
  t.followSceneLoads(false);
  for (const auto& c : cases) {
    open("tau", c.level);
    // Read after open(), so that a request left by an earlier row is not taken for this one's.
    const std::string before = t.requestedScene();
    gun->next();
    if (c.scenes.empty())
      EXPECT_EQ(t.requestedScene(), before) << c.level;
    else
      EXPECT_NE(std::find(c.scenes.begin(), c.scenes.end(), t.requestedScene()), c.scenes.end()) << c.level;
  }
}

// Aims at the nearest enemy still up and fires full charges until the level is over.
TEST_F(TauTest, EveryFieldPlaysThroughToAWin) {
  for (const char* scene : {"tau", "tau2", "tau3", "tau4"}) {
    SCOPED_TRACE(scene);
    open(scene);
    auto nearest = [&]() -> tauEnemy* {
      tauEnemy* best = nullptr;
      for (tauEnemy* e : enemies())
        if (e->hp > 0 && (!best || e->transform().position().z < best->transform().position().z)) best = e;
      return best;
    };
    bool over = t.stepUntil(
        [&] {
          if (shown(check->winCanvas) || shown(gun->failButton)) return true;
          if (tauEnemy* e = nearest()) {
            vec3 d = e->transform().position() - gun->transform().position();
            // One band turns the gun 2 degrees, so half the bearing is the band wanted: an enemy 1
            // across and 10 ahead lies at 5.7 degrees, which gives 2.9 and rounds to 3. The gun
            // turns no further than band 4.
            int band = std::clamp(static_cast<int>(std::lround(glm::degrees(std::atan2(d.x, d.z)) / 2)), -4, 4);
            t.holdJoystick({band > cursor->hor ? 0.3f : band < cursor->hor ? -0.3f : 0, 0});
          }
          if (!gun->isCharging && !gun->fired) press();
          if (gun->charge > 90) release();
          return false;
        },
        120);
    // The loop can end with the stick or the finger still held, which would carry over into the
    // next scene.
    t.releaseJoystick();
    release();
    ASSERT_TRUE(over);
    EXPECT_TRUE(shown(check->winCanvas));
    EXPECT_FALSE(shown(gun->failButton));
    EXPECT_EQ(Prefs::getInt("level", 0), 2);
  }
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
