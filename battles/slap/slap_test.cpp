/*
 * Drives the slap battle through a test world and checks its start, its contacts, the body models,
 * the bots' decisions and both endings. Except for the start test, the tests build an Arena, which
 * loads the scene, finds the player and the bots and presses start. A test then writes levels and
 * positions straight into those components, after the start so that the setup cannot overwrite
 * them. From there it either steps the world until contacts and timers have run, or calls a
 * decision method directly so that no step comes between setup and result.
 */
#include "battles/slap/slap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// The arena, loaded headless and started; meat stops coming unless a test keeps it.
struct Arena {
  TestWorld t;
  slapPlayer* player = nullptr;
  // Found in the loaded scene, not owned here. Bots that are switched off stay in the list, so an
  // index means the same bot throughout a test.
  std::vector<slapOpponent*> bots;

  explicit Arena(bool meat = false, uint32_t seed = 1) : t(seed) {
    t.followSceneLoads(false);
    t.load("slap");
    player = t.findComponent<slapPlayer>();
    bots = t.findComponents<slapOpponent>();
    t.step();
    EXPECT_TRUE(t.click(object("start")));
    // Meat is cleared after the click because further pieces arrive once time runs.
    if (!meat) clearMeat();
  }

  GameObject& object(const std::string& name) { return t.object(name); }
  void clearMeat() {
    // The spawner's pending calls are cancelled first, so that nothing replaces the pieces
    // destroyed next.
    object("meat spawner").get<slapMeatspawner>()->cancelInvoke();
    for (GameObject* m : findAllWithTag("good")) destroy(*m);
    t.step();
  }
  // Takes every bot but `keep` out of the arena.
  void only(slapOpponent* keep) {
    for (slapOpponent* b : bots)
      if (b != keep) b->gameObject().setActive(false);
  }
  // Puts a bot right by the player and lets the contacts begin.
  void meet(slapOpponent& bot) {
    // With its agent off the bot does not walk away from the spot it is put on.
    bot.agent->setEnabled(false);
    bot.transform().setPosition(player->transform().position() + player->transform().forward() * 0.3f);
    t.step(3);
  }
  // Gives the index of the one active model, 0 to 10, or -1 when none is active and -2 when
  // several are. The parameter is a reference to an array of exactly 11, so a list of another
  // length does not compile.
  static int shownModel(const Ref<GameObject> (&models)[11]) {
    int shown = -1;
    for (int i = 0; i < 11; ++i)
      if (models[i]->activeSelf()) {
        if (shown >= 0) return -2;  // more than one
        shown = i;
      }
    return shown;
  }
  int playerModel() {
    const Ref<GameObject> m[] = {player->c,  player->c2, player->c3, player->c4,  player->c5, player->c6,
                                 player->c7, player->c8, player->c9, player->c10, player->c11};
    return shownModel(m);
  }
  static int botModel(slapOpponent& b) {
    const Ref<GameObject> m[] = {b.c, b.c2, b.c3, b.c4, b.c5, b.c6, b.c7, b.c8, b.c9, b.c10, b.c11};
    return shownModel(m);
  }
};

// Uses a bare TestWorld because an Arena has already pressed start and cleared the meat by the
// time a test sees it.
TEST(SlapStart, WaitsForTheStartWithTheFirstMeatAndFreshBots) {
  TestWorld t;
  t.followSceneLoads(false);
  t.load("slap");
  t.step(3);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(findAllWithTag("good").size(), 1u) << "the first at once, the others once time runs";
  std::vector<slapOpponent*> bots = t.findComponents<slapOpponent>();
  ASSERT_EQ(bots.size(), 5u);
  for (slapOpponent* b : bots) {
    EXPECT_TRUE(b->level == 0 || b->level == 1) << b->level;
    EXPECT_TRUE(b->minimumLevel == 2 || b->minimumLevel == 3) << b->minimumLevel;
    EXPECT_EQ(b->opponents.size(), 5u);
    // The player comes first, which leaves four of the five entries, as many as there are other
    // bots.
    EXPECT_EQ(b->opponents[0].get(), t.findAny("player"));
    EXPECT_TRUE(b->puppet && b->puppet2 && b->puppet3 && b->puppet4);
  }
  auto* p = t.findComponent<slapPlayer>();
  EXPECT_EQ(p->playerLevel, 1);
  EXPECT_EQ(p->playerLevelText->text, "LVL 1");
  ASSERT_TRUE(t.click(*t.findAny("start")));
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(t.findAny("startButton")->activeSelf());
  EXPECT_TRUE(p->began);
  EXPECT_EQ(t.errors(), 0);
}

TEST(SlapPlayer, ContactWithABotByLevels) {
  enum class Outcome { eat, nothing, fail };
  struct Case {
    int player;
    int bot;
    bool ko;
    Outcome outcome;
  };
  // Winning adds the loser's level: 3 meets 2 gives 5. In the last row 1 + 0 leaves the player at
  // 1, so there the bot's disappearance is the real evidence of eating. Equal levels and a knocked
  // out bot change nothing.
  const Case cases[] = {
      {3, 2, false, Outcome::eat},  {3, 2, true, Outcome::nothing}, {2, 2, false, Outcome::nothing},
      {2, 3, false, Outcome::fail}, {1, 0, false, Outcome::eat},
  };
  for (const Case& c : cases) {
    // A fresh arena per case keeps levels and eaten bots from carrying over.
    Arena a;
    slapOpponent& bot = *a.bots[0];
    a.only(&bot);
    a.player->playerLevel = c.player;
    bot.level = c.bot;
    bot.ko = c.ko;
    a.meet(bot);
    std::string what = str(c.player) + " meets " + str(c.bot) + (c.ko ? " knocked out" : "");
    switch (c.outcome) {
      case Outcome::eat:
        EXPECT_EQ(a.player->playerLevel, c.player + c.bot) << what;
        EXPECT_FALSE(bot.gameObject().activeSelf()) << what;
        break;
      case Outcome::nothing:
        EXPECT_EQ(a.player->playerLevel, c.player) << what;
        EXPECT_TRUE(bot.gameObject().activeSelf()) << what;
        EXPECT_FALSE(a.object("failButton").activeSelf()) << what;
        break;
      case Outcome::fail:
        EXPECT_TRUE(a.object("failButton").activeSelf()) << what;
        EXPECT_EQ(Time::timeScale(), 0) << what;
        EXPECT_EQ(a.playerModel(), -1) << what << ": every model hidden";
        break;
    }
  }
}

TEST(SlapPlayer, EatingThreeLevelsUpShowsTheThirdModel) {
  Arena a;
  slapOpponent& bot = *a.bots[0];
  a.only(&bot);
  a.player->playerLevel = 3;
  bot.level = 2;
  a.meet(bot);
  EXPECT_EQ(a.player->playerLevel, 5);
  EXPECT_EQ(a.playerModel(), 2);
  // The label is read one step later, to let it catch up with the new level.
  a.t.step();
  EXPECT_EQ(a.player->playerLevelText->text, "LVL 5");
}

TEST(SlapModels, LevelsPickTheBodyModel) {
  struct Case {
    int level;
    int player;  // model index, 0 for c
    int bot;
  };
  // The player's column is level / 2 in whole numbers, capped at 10: 5 gives 2, 19 gives 9, 45
  // gives 10. The bots' column differs at level 2 alone, where a bot still shows index 0 and the
  // player already shows 1.
  const Case cases[] = {{1, 0, 0}, {2, 1, 0},  {3, 1, 1},  {4, 2, 2},    {5, 2, 2},
                        {6, 3, 3}, {11, 5, 5}, {19, 9, 9}, {20, 10, 10}, {45, 10, 10}};
  for (const Case& c : cases) {
    Arena a;
    a.player->playerLevel = c.level;
    a.player->checkLevel();
    EXPECT_EQ(a.playerModel(), c.player) << c.level;
    slapOpponent& bot = *a.bots[0];
    bot.level = c.level;
    bot.checkLevel();
    EXPECT_EQ(Arena::botModel(bot), c.bot) << c.level;
  }
}

TEST(SlapBots, ChooseBetweenMeatAndAWeakerFighter) {
  struct Case {
    int level;
    int minimumLevel;
    int draw;  // -1 when the bot draws nothing
    bool fighter;
  };
  // Below its minimum level a bot goes for meat without drawing (1 against 3). From the minimum
  // upwards the draw decides: 1 picks a fighter, 0 picks meat.
  const Case cases[] = {{1, 3, -1, false}, {3, 3, 1, true}, {3, 3, 0, false}, {4, 2, 1, true}};
  for (const Case& c : cases) {
    Arena a(true);
    slapOpponent& bot = *a.bots[0];
    a.only(&bot);
    a.player->playerLevel = 1;
    // The arena runs before the bot's fields are set, so its own updates cannot change them ahead
    // of the direct call below.
    a.t.seconds(0.5f);
    bot.level = c.level;
    bot.minimumLevel = c.minimumLevel;
    // 99 lies outside the 0 to 3 checked below, so a value in that range must come from this
    // decision. Likewise outForMeat starts false, so the meat cases have to set it.
    bot.targetID = 99;
    bot.outForMeat = false;
    if (c.draw >= 0) Random::scriptInts({c.draw});
    bot.decideGet();
    std::string what = "level " + str(c.level) + " draw " + str(c.draw);
    EXPECT_EQ(bot.outForMeat, !c.fighter) << what;
    if (c.fighter) {
      ASSERT_GE(bot.targetID, 0) << what;
      ASSERT_LE(bot.targetID, 3) << what;
      EXPECT_EQ(bot.target.get(), bot.chaseable(bot.targetID)) << what;
    } else {
      EXPECT_EQ(bot.target.get(), bot.curMeat.get()) << what;
      EXPECT_TRUE(bot.curMeat && bot.curMeat->compareTag("good")) << what;
    }
  }
}

TEST(SlapBots, AChosenFighterIsChasedWhileItQualifies) {
  Arena a;
  slapOpponent& bot = *a.bots[0];
  bot.level = 5;
  bot.minimumLevel = 2;
  a.player->playerLevel = 1;
  a.t.step();
  Random::scriptInts({1});
  bot.decideGet();
  ASSERT_NE(bot.targetID, 99);
  GameObject* chased = bot.chaseable(bot.targetID);
  ASSERT_NE(chased, nullptr);
  a.t.step(2);
  // Nothing holds the chased fighter still, so the destination need only be near it.
  EXPECT_NEAR(distance(bot.agent->destination(), chased->transform().position()), 0, 0.6f);
  // With no meat and no one weaker left, the bot keeps its last destination.
  bot.level = 0;
  a.t.step();
  // Read after the step at level 0, so that the comparison covers decideGet alone.
  vec3 kept = bot.agent->destination();
  bot.decideGet();
  EXPECT_EQ(bot.agent->destination(), kept);
  EXPECT_EQ(a.t.errors(), 0);
}

TEST(SlapBots, FleeFromAStrongerLiveFighterWithinFour) {
  struct Case {
    float gap;
    bool strongerActive;
    bool flees;
  };
  // The first two rows bracket the limit of 4. In the third the stronger bot is well within reach
  // but inactive, and must not be fled from.
  const Case cases[] = {{3.9f, true, true}, {4.1f, true, false}, {2, false, false}};
  for (const Case& c : cases) {
    Arena a;
    slapOpponent& bot = *a.bots[0];
    slapOpponent& strong = *a.bots[1];
    a.only(&bot);
    // only() has just switched this one off along with the rest.
    strong.gameObject().setActive(true);
    bot.level = 1;
    strong.level = 9;
    strong.agent->setEnabled(false);
    bot.agent->setEnabled(false);
    vec3 at{3, 0, 2};  // the flight leads across the arena, well inside it
    bot.transform().setPosition(at);
    strong.transform().setPosition(at + vec3(c.gap, 0, 0));
    // About 12 from the bot, far beyond the flight distance, so the player cannot be what it flees
    // from.
    a.player->transform().setPosition({6, 0, -10});
    a.t.step();
    // Switched off after the step, so the bot has shared a step with a live threat and checkFlee
    // must still disregard it.
    if (!c.strongerActive) strong.gameObject().setActive(false);
    bot.checkFlee();
    std::string what = "gap " + str(c.gap) + (c.strongerActive ? "" : " eaten");
    EXPECT_EQ(bot.isFleeing, c.flees) << what;
    if (c.flees) {
      // The flight point lies twice the gap away on the far side: with a gap of 3.9 the threat is
      // at x = 6.9 and the bot heads for 3 - 7.8 = -4.8.
      EXPECT_NEAR(distance(bot.agent->destination(), at - vec3(2 * c.gap, 0, 0)), 0, 0.5f) << what;
    }
    if (!c.strongerActive) {
      EXPECT_NE(bot.objToFlee.get(), &strong.gameObject()) << what;
    }
  }
}

TEST(SlapBots, EqualBotsDecideAgainAndAStrongerOneEatsTheOther) {
  Arena a;
  slapOpponent& one = *a.bots[0];
  slapOpponent& two = *a.bots[1];
  one.level = two.level = 2;
  one.agent->setEnabled(false);
  two.agent->setEnabled(false);
  // They start 10 apart, so that the move to 0.3 apart begins a contact with both at level 2.
  one.transform().setPosition({-4, 0, 4});
  two.transform().setPosition({-4, 0, 14});
  a.t.step();
  two.transform().setPosition({-4, 0, 4.3f});
  a.t.step(2);
  EXPECT_TRUE(one.gameObject().activeSelf());
  EXPECT_TRUE(two.gameObject().activeSelf());

  // Parting them ends the first contact; bringing them back at levels 4 and 2 begins a new one,
  // which leaves the winner at 6.
  one.transform().setPosition({-4, 0, 14});
  a.t.step(2);
  one.level = 4;
  one.transform().setPosition({-4, 0, 4});
  two.transform().setPosition({-4, 0, 4.3f});
  a.t.step(3);
  EXPECT_EQ(one.level, 6);
  EXPECT_FALSE(two.gameObject().activeSelf());
  EXPECT_TRUE(one.isPunching);
  a.t.seconds(0.3f);
  EXPECT_FALSE(one.isPunching);
  EXPECT_TRUE(one.canPunch);
}

TEST(SlapBots, AStrongerBotKnocksThePlayerOut) {
  Arena a;
  slapOpponent& bot = *a.bots[0];
  a.only(&bot);
  bot.level = 4;
  a.player->playerLevel = 2;
  a.meet(bot);
  EXPECT_TRUE(a.player->done);
  // The bot gains the player's level just as the player gains a bot's: 4 + 2.
  EXPECT_EQ(bot.level, 6);
  EXPECT_TRUE(a.object("failButton").activeSelf());
}

TEST(SlapEnd, KnockedOutBotsAreOutAndTheWinFollowsWithinASecond) {
  Arena a;
  slapOpponent& last = *a.bots.back();
  a.only(&last);
  // Level with the player, so that neither eats the other on the way.
  last.level = 1;
  // Runs past the five seconds after which an empty arena is won, so the win checked below waits
  // on the knockout and not on the opening delay.
  a.t.seconds(5.5f);
  ASSERT_TRUE(last.gameObject().activeSelf());
  last.beSetToDown();
  a.t.seconds(0.7f);
  EXPECT_TRUE(last.ko);
  EXPECT_TRUE(last.done);
  EXPECT_TRUE(last.gameObject().activeSelf()) << "knocked out, not eaten";
  EXPECT_EQ(last.levelText->text, "K.O.");
  EXPECT_FALSE(a.object("winButton").activeSelf());
  a.t.seconds(1);
  EXPECT_TRUE(a.object("winButton").activeSelf());
  EXPECT_TRUE(a.player->done);
  EXPECT_EQ(a.t.store().getInt("level"), 2);
  // Unlike a loss, which sets the time scale to 0, a win leaves time running.
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(SlapEnd, WithNoBotTheWinComesFiveSecondsAfterTheStart) {
  Arena a;
  for (slapOpponent* b : a.bots) b->gameObject().setActive(false);
  // 4.9 and then 5.1 seconds bracket the delay, with room for the step the Arena already ran after
  // the start.
  a.t.seconds(4.9f);
  EXPECT_FALSE(a.object("winButton").activeSelf());
  a.t.seconds(0.2f);
  EXPECT_TRUE(a.object("winButton").activeSelf());
  ASSERT_TRUE(a.t.click(a.object("winButton").transform().find("button")->gameObject()));
  a.t.step();
  // The scene change is not followed, so the test reads the name that was asked for.
  EXPECT_EQ(a.t.requestedScene(), "slap");
}

TEST(SlapPlay, EatsItsWayToAWin) {
  Arena a(true, 1);
  Transform& me = a.player->transform();
  // Steers at the nearest weaker bot, else the nearest meat, and keeps away from stronger bots.
  auto steer = [&] {
    vec3 at = me.position();
    GameObject* goal = nullptr;
    float best = 1e9f;
    vec3 away{0};
    for (slapOpponent* b : a.bots) {
      GameObject& o = b->gameObject();
      if (!o.activeInHierarchy() || b->ko) continue;
      float d = distance(at, o.transform().position());
      // An equal bot is avoided too, since touching it gains nothing.
      if (b->level >= a.player->playerLevel) {
        if (d < 4) away += normalized(at - o.transform().position());
        continue;
      }
      if (d < best) best = d, goal = &o;
    }
    // Meat counts only when no weaker bot was found, however near the meat is.
    if (!goal)
      for (GameObject* m : findAllWithTag("good"))
        if (float d = distance(at, m->transform().position()); d < best) best = d, goal = m;
    vec3 to = goal ? normalized(goal->transform().position() - at) : vec3(0);
    // Avoidance weighs double: with the goal straight ahead at +1 and one threat in the same
    // direction at -1, the sum is 1 - 2 = -1 and the player backs off.
    vec3 dir = normalized(to + 2.0f * away);
    a.t.holdJoystick({dir.x, dir.z});
  };
  bool won = a.t.stepUntil(
      [&] {
        // Steering is worked out on one frame in six, and the stick is held in between.
        if (Time::frameCount() % 6 == 0) steer();
        return a.object("winButton").activeSelf() || a.object("failButton").activeSelf();
      },
      180);
  // True for either ending, so this rules out running into the limit of 180; the next check tells
  // a win from a loss.
  ASSERT_TRUE(won);
  EXPECT_TRUE(a.object("winButton").activeSelf()) << "level " << a.player->playerLevel;
  EXPECT_EQ(a.t.errors(), 0);
}

}  // namespace
