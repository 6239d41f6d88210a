/*
 * Checks the base battle by driving a simulated world step by step and reading its state back. The
 * camera and second-spawner tests build a few objects by hand, while the battle tests load real
 * scenes through a fixture that stores the level, loads the scene and keeps pointers to its main
 * components. A loaded battle stands still until the begin button is clicked, so tests about
 * movement or contacts call open() and then start(). From there they move the player, set counts
 * or hit points directly, let time run, and compare fields, visible objects and the saved level.
 */
#include "battles/minion/minion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battles/crowd/minion.h"
#include "common/minion_camera.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// --- the follow camera ---

struct CameraRig {
  // These are plain pointers to objects of the test's world, so the rig is of use only while that
  // TestWorld lives.
  GameObject* camera;
  GameObject* first;
  GameObject* knife;
  minionCamera* follow;
};

CameraRig buildRig(World& w) {
  GameObject& first = w.create("first").at({1, 0, 2});
  GameObject& knife = w.create("knife").at({-4, 1, 9});
  GameObject& ball = w.create("ball").at({0, 0, 0});
  GameObject& camera = w.create("camera").at({1, 6, -3}).rotated({40, 0, 0});
  auto& follow = camera.add<minionCamera>();
  follow.target = &first;
  follow.knife = &knife;
  follow.ball = &ball;
  return {&camera, &first, &knife, &follow};
}

TEST(MinionCameraTest, KeepsItsCreationOffsetFromTheKnifeAfterTheSwitchAndHoldsStillWithTimeStopped) {
  TestWorld t;
  CameraRig rig;
  t.build([&](World& w) { rig = buildRig(w); });
  t.step();
  // Target minus camera, here (0, -6, 5), so the camera belongs at target minus offset: with the
  // target at (3, 0, 5) it stands at (3, 6, 0).
  const vec3 offset = vec3(1, 0, 2) - vec3(1, 6, -3);
  EXPECT_EQ(rig.follow->targetPos, offset);
  const quat turn = rig.camera->transform().rotation();

  rig.first->transform().setPosition({3, 0, 5});
  t.step(2);
  EXPECT_EQ(rig.camera->transform().position(), vec3(3, 0, 5) - offset);

  rig.follow->setKnife();
  EXPECT_EQ(rig.follow->target.get(), rig.knife);
  t.step(2);
  // An offset measured again at the switch would be (-4, 1, 9) - (3, 6, 0) = (-7, -5, 9), and the
  // camera would not move to the knife at all.
  EXPECT_EQ(rig.follow->targetPos, offset);  // not taken again
  EXPECT_EQ(rig.camera->transform().position(), vec3(-4, 1, 9) - offset);
  EXPECT_EQ(rig.camera->transform().rotation(), turn);

  // The knife moves while time is stopped; the camera must ignore that and catch up only once time
  // runs again.
  t.setTimeScale(0);
  rig.knife->transform().setPosition({7, 0, 7});
  t.step(5);
  EXPECT_EQ(rig.camera->transform().position(), vec3(-4, 1, 9) - offset);
  t.setTimeScale(1);
  t.step(2);
  EXPECT_EQ(rig.camera->transform().position(), vec3(7, 0, 7) - offset);
}

TEST(MinionOurSpawnerTest, ReleasesTheStockTheSceneGivesItOneASecond) {
  TestWorld t;
  minionOurSpawner* spawner = nullptr;
  t.build([&](World& w) {
    spawner = &w.create("squad").at({-3, 0, 21}).add<minionOurSpawner>();
    spawner->count = 2;
    // The tag is all the count below needs, so the template adds no unit component.
    spawner->minion = Template{"unit", [](GameObject& o) { o.setTag("ourMinion"); }};
  });
  auto released = [&] { return static_cast<int>(findAllWithTag("ourMinion").size()); };
  t.seconds(1.5f);
  EXPECT_EQ(released(), 1);
  EXPECT_EQ(findWithTag("ourMinion")->transform().position().x, -3);
  // By now 4.5 seconds have passed, time for more than two releases, so a count of two shows that
  // an empty stock ends them.
  t.seconds(3);
  EXPECT_EQ(released(), 2);
  EXPECT_EQ(spawner->count, 0);
  // The spawner's own z of 21, or 1.5 to either side of it; these values are exact in a float, so
  // == is fine.
  EXPECT_TRUE(spawner->zPos == 22.5f || spawner->zPos == 21 || spawner->zPos == 19.5f);
}

// --- the battle ---

class MinionTest : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros can only be used in functions that return nothing.
  void open(const char* scene = "minion", int level = 1) {
    // Must come before the load: the player reads the level once, in its start().
    Prefs::setInt("level", level);
    ASSERT_TRUE(t.load(scene));
    t.step();
    player = t.findComponent<playerMinion>();
    rival = t.findComponent<minionOpponent>();
    ASSERT_TRUE(player && rival);
    ours = player->ourAncient->get<minionAncient>();
    theirs = player->enemyAncient->get<minionAncient>();
    ourSide = player->spawner->get<minionEnemySpawner>();
    ASSERT_TRUE(ours && theirs && ourSide);
  }
  void start() { ASSERT_TRUE(t.click(*player->beginButton)); }
  // Puts the player there; the contacts follow at the next fixed step.
  void walkOnto(vec3 at) {
    player->transform().setPosition(at);
    t.step(3);
  }
  std::vector<GameObject*> spawnersTagged(const char* tag) {
    std::vector<GameObject*> out;
    // Goes by ownTag, not the current tag, so a spawner that is "Untagged" until its respawn is
    // still found. ownTag is filled in the spawner's start(), hence only after open().
    for (minionEggSpawn* s : t.findComponents<minionEggSpawn>())
      if (s->ownTag == tag) out.push_back(&s->gameObject());
    return out;
  }
  int eggsShown() {
    int n = 0;
    for (const auto& e : {player->egg1, player->egg2, player->egg3, player->egg4, player->egg5, player->egg6,
                          player->egg7, player->egg8, player->egg9, player->egg10})
      n += e->activeSelf();
    return n;
  }
  static constexpr vec3 kAside{-2.5f, 0, 1};  // clear of every spawner and zone of "minion"
  vec3 at(const char* name) { return t.find(name)->transform().position(); }
  int units(const char* tag) {
    int n = 0;
    // The component test keeps the base out of the count, since a base carries the same tag as its
    // side's units.
    for (auto& o : t.world().objects()) n += o->activeInHierarchy() && o->compareTag(tag) && o->get<minionOfOurs>();
    return n;
  }
  static bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

  TestWorld t;
  playerMinion* player = nullptr;
  minionOpponent* rival = nullptr;
  minionAncient* ours = nullptr;
  minionAncient* theirs = nullptr;
  minionEnemySpawner* ourSide = nullptr;
};

TEST_F(MinionTest, OpensWaitingAndTheBeginButtonStartsTheBattle) {
  open("minion2", 2);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(player->levelText->text, "Level 2");
  vec3 rivalAt = rival->transform().position();
  t.seconds(2);
  EXPECT_EQ(rival->transform().position(), rivalAt);
  start();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(shown(player->beginButton));
  t.seconds(2);
  EXPECT_NE(rival->transform().position(), rivalAt);
  // The bounds are the 3 and 5 at the head of kRivalRules.
  EXPECT_GE(rival->eggsToCollect, 3);
  EXPECT_LE(rival->eggsToCollect, 5);
  EXPECT_EQ(t.errors(), 0);
}

TEST_F(MinionTest, ElevenTouchesHoldTenAndADropReplacesTheStock) {
  open();
  start();
  GameObject* spawner = spawnersTagged("good").front();
  // Eggs are taken on entering a contact, so each round steps aside to make the next touch a new
  // one. The tenth touch finds 9 eggs and adds one; the eleventh finds 10 and is turned away.
  for (int i = 0; i < 11; ++i) {
    walkOnto(spawner->transform().position());
    walkOnto(kAside);
  }
  EXPECT_EQ(player->eggCount, 10);
  EXPECT_EQ(eggsShown(), 10);
  EXPECT_TRUE(spawner->compareTag("good"));

  // A drop of 4 onto a stock of 3 leaves 4.
  player->eggCount = 4;
  // Adding the load to the stock would give 7 here.
  ourSide->count = 3;
  walkOnto(at("ourZonePoint"));
  EXPECT_EQ(ourSide->count, 4);
  EXPECT_EQ(player->eggCount, 0);
  EXPECT_EQ(eggsShown(), 0);

  // A drop of 0 stops the releases.
  walkOnto(kAside);
  // The player has stepped out of the zone first, as only a fresh entry drops again; its load of 0
  // then overwrites what is left of the 4.
  walkOnto(at("ourZonePoint"));
  EXPECT_EQ(ourSide->count, 0);
  int before = units("ourMinion");
  t.seconds(3);
  EXPECT_EQ(units("ourMinion"), before);
  EXPECT_EQ(ourSide->count, 0);
}

TEST_F(MinionTest, TheRivalsSpawnersGoUntaggedAndComeBackWithTheirEgg) {
  open();
  start();
  ASSERT_TRUE(t.stepUntil([&] { return rival->eggCount >= 1; }, 15));
  std::vector<GameObject*> used;
  for (GameObject* s : spawnersTagged("bad"))
    if (s->compareTag("Untagged")) used.push_back(s);
  ASSERT_FALSE(used.empty());
  minionEggSpawn& spawn = *used.front()->get<minionEggSpawn>();
  // The spawner loses its tag at one contact and the egg is hidden at another, so the egg may
  // follow a little later.
  ASSERT_TRUE(t.stepUntil([&] { return !spawn.egg->activeSelf(); }, 1));
  // Seven seconds cover the longest respawn delay of 6.5.
  ASSERT_TRUE(t.stepUntil([&] { return used.front()->compareTag("bad"); }, 7));
  EXPECT_TRUE(spawn.egg->activeSelf());
  EXPECT_TRUE(spawn.egg->compareTag("crab"));
}

TEST_F(MinionTest, TheBarShowsTheBandOfTheBasesHp) {
  open();
  // The rows sit on the edges of the bands: 89.9 / 10 cuts to index 8, which is hp9, while 90 goes
  // straight to index 9, hp10. The battle is not started, so no punch changes hp between rows.
  const struct {
    float hp;
    const char* sprite;
  } rows[] = {{100, "hp10"}, {90, "hp10"},  {89.9f, "hp9"}, {50, "hp6"},    {49.9f, "hp5"},
              {10, "hp2"},   {0.1f, "hp1"}, {0, "hpEmpty"}, {-3, "hpEmpty"}};
  minionAncient& base = *ours;
  base.hpEmpty = "hpEmpty";
  std::string* bands[] = {&base.hp1, &base.hp2, &base.hp3, &base.hp4, &base.hp5,
                          &base.hp6, &base.hp7, &base.hp8, &base.hp9, &base.hp10};
  for (int i = 0; i < 10; ++i) *bands[i] = "hp" + str(i + 1);
  for (const auto& r : rows) {
    base.hp = r.hp;
    t.step();
    EXPECT_EQ(base.hpBar->sprite, r.sprite) << r.hp;
  }
  // The developer key sets both bases to 50.
  t.holdKey("space");
  t.step();
  t.releaseKey("space");
  EXPECT_EQ(ours->hp, 50);
  EXPECT_EQ(theirs->hp, 50);
  EXPECT_EQ(ours->hpBar->sprite, "hp6");
}

TEST_F(MinionTest, BothBasesFallingInOneFrameLoses) {
  open("minion", 4);
  start();
  // The player's update tests its own base first, and that loss sets done, which shuts out the win
  // test after it. The saved level staying at 4 confirms that no win was counted.
  ours->hp = 0;
  theirs->hp = 0;
  t.step();
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown(player->loseButton));
  EXPECT_FALSE(shown(player->winButton));
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(Prefs::getInt("level", 1), 4);
}

TEST_F(MinionTest, TouchingAnObstacleLoses) {
  open();
  start();
  walkOnto(at("obstacle") + vec3(0, 0, -0.5f));
  EXPECT_TRUE(player->done);
  EXPECT_TRUE(shown(player->loseButton));
  EXPECT_EQ(Time::timeScale(), 0);
}

// The player feeds its side from its spawners until its units bring the enemy's base down.
TEST_F(MinionTest, FeedingTheSpawnerWinsTheBattle) {
  open();
  start();
  std::vector<GameObject*> good = spawnersTagged("good");
  // Each round fills the load to ten, drops it and leaves three seconds for releases. The cap of
  // 60 rounds makes a battle that never ends fail at the check below instead of looping forever.
  for (int round = 0; round < 60 && !player->done; ++round) {
    for (int i = 0; i < 10; ++i) {
      walkOnto(good[static_cast<size_t>(i) % good.size()]->transform().position());
      walkOnto(kAside);
    }
    walkOnto(at("ourZonePoint"));
    walkOnto(kAside);
    t.seconds(3);
  }
  ASSERT_TRUE(player->done);
  EXPECT_LE(theirs->hp, 0);
  EXPECT_GT(ours->hp, 0);
  EXPECT_TRUE(shown(player->winButton));
  EXPECT_EQ(Prefs::getInt("level", 1), 2);
  EXPECT_EQ(t.errors(), 0);
  ASSERT_TRUE(t.click(player->winButton->transform().find("button")->gameObject()));
  EXPECT_EQ(t.requestedScene(), "minion2");
}

// Left alone, the rival's units bring the player's base down.
TEST_F(MinionTest, StandingIdleLosesToTheRival) {
  open();
  start();
  // 400 seconds is only an upper limit; the wait ends as soon as the battle is decided.
  ASSERT_TRUE(t.stepUntil([&] { return player->done; }, 400));
  EXPECT_LE(ours->hp, 0);
  EXPECT_TRUE(shown(player->loseButton));
  EXPECT_EQ(Prefs::getInt("level", 1), 1);
}

TEST(MinionRotationTest, NextFollowsTheLevel) {
  // Each row needs a new world because the level is read at the start. Both load "minion", which
  // shows that the next scene follows from the level and not from the scene being played.
  for (auto [level, scene] : std::vector<std::pair<int, std::string>>{{1, "minion2"}, {2, "minion3"}}) {
    TestWorld t;
    Prefs::setInt("level", level);
    ASSERT_TRUE(t.load("minion"));
    t.step();
    t.findComponent<playerMinion>()->next();
    EXPECT_EQ(t.requestedScene(), scene);
  }
}

}  // namespace
