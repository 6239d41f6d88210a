/*
 * Plays the built scene in simulated time and checks the shell game, the money count and the
 * payout. The fixture puts the runner at a station, clicks the real buttons and steps the clock
 * until a state is reached. Most timing checks stop shortly before or after a scheduled moment, so
 * they are tied to the delays in the game code. The swap test skips the buttons and calls a single
 * swap directly with a scripted draw. A derived fixture plays the whole track with a simulated
 * joystick, once well and once badly.
 */
#include "runners/gates/findmoney/findmoney.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

// Timed checks allow 2.5 of these, because a delayed call can only be noticed on a frame step.
constexpr float kFrame = 1.0f / 60.0f;

class FindmoneyTest : public gates::GateSceneTest<findmoneyPlayer> {
 protected:
  // Takes the runner clear of the objects on the track and lets two steps pass, so that the next
  // touch counts as a new entry, even on the same object.
  void away() {
    body().setPosition({0, 0, -4});
    t().step(2);
  }
  // The stations along the track, nearest first.
  std::vector<findmoneyController*> stations() {
    // A finished station is inactive and drops out of the tagged list, so front() gives the next
    // one to be played.
    std::vector<findmoneyController*> out;
    for (GameObject* s : tagged("spawner")) out.push_back(s->get<findmoneyController>());
    return out;
  }
  // Index 0 is the money cup, whatever place it stands at.
  findmoneyCup& cup(findmoneyController& s, int i) {
    const Ref<GameObject>* cups[] = {&s.cup, &s.cup2, &s.cup3};
    return *(*cups[i])->get<findmoneyCup>();
  }
  void arriveAt(findmoneyController& s) {
    body().setPosition({0, 0, s.transform().position().z});
    // Needs no press of the begin button: the runner is put into the trigger, and the stop flag
    // shows that the contact was handled.
    ASSERT_TRUE(t().stepUntil([&] { return player->isFinding; }, 0.2f));
  }
  void start(findmoneyController& s) { s.startButton->get<Button>()->click(); }
  void pickAt(findmoneyController& s, int place) {
    const char* names[] = {"pickLeft", "pickMid", "pickRight"};
    // Places run from -1 to 1, so adding one gives the index: -1 clicks pickLeft and 1 clicks
    // pickRight.
    s.pickCanvas->transform().find(names[place + 1])->gameObject().get<Button>()->click();
  }
  // Starts the station's game and waits until its pick is open.
  void shuffle(findmoneyController& s) {
    start(s);
    // 20 s is only a ceiling; the longest station of the scene has five swaps and opens after 1.5
    // + 4 + 0.5 = 6 s.
    ASSERT_TRUE(t().stepUntil([&] { return s.pickCanvas->activeSelf(); }, 20));
  }
  // One character for each bill, `m` first, so three units read "111000000000".
  std::string pile() {
    std::string out;
    for (auto* f : {&player->m, &player->m2, &player->m3, &player->m4, &player->m5, &player->m6, &player->m7,
                    &player->m8, &player->m9, &player->m10, &player->m11, &player->m12})
      out += (*f)->activeSelf() ? '1' : '0';
    return out;
  }
};

TEST_F(FindmoneyTest, SwapsMoveTheMoneyCupAndThePartnerStandingWhereItGoes) {
  struct Case {
    int places[3];  // of cup (the money cup), cup2, cup3
    int draw;
    int after[3];
    int partner;  // index of the cup that traded places with the money cup
  };
  // From a side the money cup can only go to the middle, so both draws are tried there and must
  // make no difference. From the middle, draw 1 goes right and draw 0 goes left, each with either
  // cup as the partner.
  const Case cases[] = {
      {{-1, 0, 1}, 0, {0, -1, 1}, 1}, {{-1, 1, 0}, 1, {0, 1, -1}, 2}, {{1, 0, -1}, 0, {0, 1, -1}, 1},
      {{1, -1, 0}, 1, {0, -1, 1}, 2}, {{0, 1, -1}, 1, {1, 0, -1}, 1}, {{0, -1, 1}, 1, {1, -1, 0}, 2},
      {{0, -1, 1}, 0, {-1, 0, 1}, 1}, {{0, 1, -1}, 0, {-1, 1, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("money cup at " + str(c.places[0]) + ", draw " + str(c.draw));
    open("findmoney");
    findmoneyController& s = *stations().front();
    findmoneyCup* cups[] = {&cup(s, 0), &cup(s, 1), &cup(s, 2)};
    const Ref<GameObject> findmoneyCup::*waypoint[] = {&findmoneyCup::pos_1, &findmoneyCup::pos0, &findmoneyCup::pos1};
    for (int i = 0; i < 3; ++i) {
      cups[i]->pos = c.places[i];
      // The cups go straight to their waypoints, since this test never lowers them; pos alone
      // would not move the objects.
      cups[i]->transform().setPosition((cups[i]->*waypoint[c.places[i] + 1])->transform().position());
    }
    int turns = s.totalTurn;
    // The cups were rearranged but the money was not, so it need not lie under its cup. The swap
    // has to keep this distance, whatever it is.
    float moneyOffset = s.money->transform().position().x - cups[0]->transform().position().x;
    Random::scriptInts({c.draw});
    s.move();
    EXPECT_EQ(s.totalTurn, turns - 1);
    EXPECT_EQ(s.cupPos, c.places[0]);
    EXPECT_EQ(s.cupPos2, c.places[1]);
    EXPECT_EQ(s.cupPos3, c.places[2]);
    EXPECT_EQ(s.money->parent(), s.cup.get());
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(cups[i]->pos, c.after[i]) << "cup " << i;
      // The third cup gets neither a count nor a flag and has to stay where it is.
      bool moving = i == 0 || i == c.partner;
      EXPECT_EQ(cups[i]->moveCount, moving ? 2 : 0) << "cup " << i;
      EXPECT_EQ(cups[i]->canMoveAtAll, moving) << "cup " << i;
    }
    // Each move takes two legs of 0.2 s and ends on the waypoint of the new place.
    t().seconds(0.45f);
    // At 0.45 s the move of 0.4 s is over, while the following swap, due 1 s after this one, has
    // not begun.
    for (int i = 0; i < 3; ++i) {
      vec3 at = cups[i]->transform().position();
      vec3 place = (cups[i]->*waypoint[c.after[i] + 1])->transform().position();
      EXPECT_NEAR(at.x, place.x, 1e-3f) << "cup " << i;
      EXPECT_NEAR(at.z, place.z, 1e-3f) << "cup " << i;
      EXPECT_EQ(cups[i]->moveCount, 0);
      EXPECT_FALSE(cups[i]->canMoveAtAll);
    }
    // The money rode along under its cup.
    EXPECT_NEAR(s.money->transform().position().x - cups[0]->transform().position().x, moneyOffset, 1e-3f);
    Random::clearScript();
  }
}

TEST_F(FindmoneyTest, TheShellGameTimeline) {
  open("findmoney");
  findmoneyController& s = *stations().front();
  EXPECT_EQ(s.findText->text, "");
  EXPECT_FALSE(s.startButton->activeSelf());
  press("beginButton");
  arriveAt(s);
  EXPECT_EQ(s.findText->text, "Tap to Start It");
  EXPECT_TRUE(s.startButton->activeSelf());
  // Compared again at the end: the runner has begun its run, yet must not move while the game is
  // on.
  vec3 stopped = body().position();

  float cupY = cup(s, 0).transform().position().y;
  start(s);
  float started = Time::time();
  EXPECT_EQ(s.findText->text, "");
  EXPECT_FALSE(s.startButton->activeSelf());
  EXPECT_TRUE(s.began);
  // Falls between the end of the lowering at 1 s and the first swap at 1.5 s, so only the height
  // has changed.
  t().seconds(1.1f);
  EXPECT_NEAR(cup(s, 0).transform().position().y, cupY - 1, 0.05f);  // lowered over the money
  EXPECT_FALSE(cup(s, 0).canMoveDown);

  int turns = s.totalTurn;
  ASSERT_GT(turns, 0);
  // With the three swaps of the first station the panel is due 1.5 + 2 + 0.5 = 4 s after the
  // start.
  ASSERT_TRUE(t().stepUntil([&] { return s.pickCanvas->activeSelf(); }, 20));
  // Swaps at 1.5 s and then every second; the pick opens 0.5 s after the last one began.
  EXPECT_NEAR(Time::time() - started, 1.5f + static_cast<float>(turns - 1) + 0.5f, 2.5f * kFrame);
  EXPECT_EQ(s.findText->text, "Make Your Pick");
  // Without the release, the lifted cup would take the money up with it.
  EXPECT_EQ(s.money->parent(), nullptr);
  EXPECT_EQ(body().position(), stopped);
}

TEST_F(FindmoneyTest, ARightPickAddsThreeAndReleasesTheRunnerASecondLater) {
  open("findmoney");
  findmoneyController& s = *stations().front();
  arriveAt(s);
  shuffle(s);
  float cupY = cup(s, 0).transform().position().y;
  pickAt(s, cup(s, 0).pos);
  EXPECT_TRUE(cup(s, 0).canMoveUp);
  // Just short of the verdict at 1 s; the next wait takes the clock to 1.05 s, just past it.
  t().seconds(0.9f);
  EXPECT_EQ(s.findText->text, "Make Your Pick");
  t().seconds(0.15f);
  EXPECT_NEAR(cup(s, 0).transform().position().y, cupY + 1, 0.05f);
  EXPECT_EQ(s.findText->text, "Correct!");
  EXPECT_TRUE(s.confettiPar->activeSelf());
  EXPECT_FALSE(s.money->activeSelf());
  EXPECT_EQ(player->money, 3);
  EXPECT_EQ(pile(), "111000000000");
  // The verdict alone does not free the runner; that takes another second.
  EXPECT_TRUE(player->isFinding);
  t().seconds(1);
  EXPECT_FALSE(player->isFinding);
  EXPECT_FALSE(s.gameObject().activeSelf());
  EXPECT_FALSE(s.pickCanvas->activeSelf());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(cup(s, i).gameObject().activeSelf());
  EXPECT_EQ(s.findText->text, "");
  EXPECT_EQ(player->puppet->getInChildren<Animator>(true)->controller(), player->animWalk);
}

TEST_F(FindmoneyTest, AWrongPickFindsNothingAndASecondPickIsJudgedToo) {
  open("findmoney");
  findmoneyController& s = *stations().front();
  arriveAt(s);
  shuffle(s);
  int right = cup(s, 0).pos;
  // Gives a neighbouring place and stays within -1 to 1: 1 becomes 0, and 0 becomes 1.
  int wrong = right == 1 ? 0 : right + 1;
  pickAt(s, wrong);
  t().seconds(1.05f);
  EXPECT_EQ(s.findText->text, "Wrong!");
  EXPECT_FALSE(s.money->activeSelf());
  EXPECT_EQ(player->money, 0);
  t().seconds(1);
  EXPECT_FALSE(player->isFinding);

  // At the next station a wrong pick and then the right one, within the second.
  findmoneyController& next = *stations().front();
  ASSERT_NE(&next, &s);
  arriveAt(next);
  shuffle(next);
  right = cup(next, 0).pos;
  wrong = right == -1 ? 1 : right - 1;
  // The verdicts fall 1 s after each pick, at 1 s and 1.5 s, and are read at 1.05 s and 1.55 s.
  // Both come before the station closes at 2 s.
  pickAt(next, wrong);
  t().seconds(0.5f);
  pickAt(next, right);
  t().seconds(0.55f);
  EXPECT_EQ(next.findText->text, "Wrong!");
  t().seconds(0.5f);
  EXPECT_EQ(next.findText->text, "Correct!");
  EXPECT_EQ(player->money, 3);
}

TEST_F(FindmoneyTest, WithNoSwapsThePickOpensHalfASecondAfterTheStartWhileTheCupsLower) {
  open("findmoney");
  findmoneyController& s = *stations().front();
  // With began set and no turns left, the next update schedules the pick at once. The swap call at
  // 1.5 s then returns without moving anything.
  s.totalTurn = 0;
  arriveAt(s);
  start(s);
  float started = Time::time();
  ASSERT_TRUE(t().stepUntil([&] { return s.pickCanvas->activeSelf(); }, 2));
  EXPECT_NEAR(Time::time() - started, 0.5f, 2.5f * kFrame);
  EXPECT_TRUE(cup(s, 0).canMoveDown);
  EXPECT_EQ(s.findText->text, "Make Your Pick");
}

TEST_F(FindmoneyTest, TheFinishPaysAHundredAUnitBelowZeroToo) {
  struct Case {
    int picks;      // right picks first, three units each
    int obstacles;  // then obstacles, three units off each
    const char* text;
    const char* pile;
  };
  // Three finds and one obstacle give 9 - 3 = 6 units, so $600 and six bills. One find and two
  // obstacles give 3 - 6 = -3, where the text shows the debt and the pile is empty.
  const Case cases[] = {{0, 0, "You collected $0", "000000000000"},
                        {1, 0, "You collected $300", "111000000000"},
                        {3, 1, "You collected $600", "111111000000"},
                        {0, 1, "You collected $-300", "000000000000"},
                        {1, 2, "You collected $-300", "000000000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    open("findmoney", 5);
    for (int i = 0; i < c.picks; ++i) {
      findmoneyController& s = *stations().front();
      arriveAt(s);
      shuffle(s);
      pickAt(s, cup(s, 0).pos);
      // The runner is released 2 s after the pick, so 3 s leaves room.
      ASSERT_TRUE(t().stepUntil([&] { return !player->isFinding; }, 3));
    }
    away();
    for (int i = 0; i < c.obstacles; ++i) {
      // The same obstacle serves for each hit, as it stays in place after a contact.
      touch(*tagged("obstacle").front());
      away();
    }
    EXPECT_EQ(pile(), c.pile);
    touch(*tagged("finish").front());
    EXPECT_TRUE(player->done);
    EXPECT_EQ(player->scoreText->text, c.text);
    EXPECT_TRUE(shown("winButton"));
    EXPECT_TRUE(shown("winPar"));
    EXPECT_EQ(Time::timeScale(), 1);
    // The scene was opened at level 5, and the finish stores the next one.
    EXPECT_EQ(t().store().getInt("level"), 6);
    // Taken once.
    away();
    touch(*tagged("finish").front());
    EXPECT_EQ(t().store().getInt("level"), 6);
  }
}

TEST_F(FindmoneyTest, TheMoneyPileShowsEveryCountUpToTwelve) {
  open("findmoney");
  for (int i = 0; i < 8; ++i) {
    ++player->money;
    player->checkMoney();
  }
  EXPECT_EQ(pile(), "111111110000");
  // Makes 13 in all, one more than there are bills, so the pile has to stay full without error.
  for (int i = 0; i < 5; ++i) {
    ++player->money;
    player->checkMoney();
  }
  EXPECT_EQ(pile(), "111111111111");
}

TEST_F(FindmoneyTest, NextAndRestartBothReloadTheScene) {
  open("findmoney", 2);
  player->next();
  t().step();
  EXPECT_EQ(t().requestedScene(), "findmoney");
  open("findmoney");
  player->restart();
  t().step();
  EXPECT_EQ(t().requestedScene(), "findmoney");
}

// Runs the track, playing each shell game, and dodging obstacles or not.
class FindmoneyPlayThrough : public FindmoneyTest {
 protected:
  void play(bool wellPlayed) {
    open("findmoney", 1);
    std::vector<GameObject*> obstacles = tagged("obstacle");
    press("beginButton");
    auto* stick = t().findComponent<Joystick>();
    // Collected before the run, because a finished station would no longer be found by its tag.
    std::vector<findmoneyController*> all = stations();
    std::set<findmoneyController*> picked;
    bool over = t().stepUntil(
        [&] {
          vec3 p = body().position();
          // Steers back to the middle by default, in proportion to the distance: at x = 0.1 the
          // stick stands at -0.4.
          vec2 axes{std::clamp(-p.x * 4, -1.0f, 1.0f), 0};
          for (GameObject* o : obstacles) {
            vec3 b = o->transform().position();
            // An obstacle counts from 2.5 ahead until 0.8 behind. Obstacles are at least 5 apart,
            // so only one of them steers at a time.
            if (b.z > p.z - 0.8f && b.z < p.z + 2.5f) {
              // Obstacles stand off the middle, so the mirrored x is the free side and the x
              // itself is a sure hit.
              float x = wellPlayed ? -b.x : b.x;
              axes = {std::clamp((x - p.x) * 4, -1.0f, 1.0f), 0};
            }
          }
          stick->setAxes(axes);
          for (findmoneyController* s : all) {
            if (!s->gameObject().activeSelf()) continue;
            if (s->startButton->activeSelf()) start(*s);
            // The panel stays up until the station closes, so the set keeps each station to one
            // pick instead of one in every frame.
            if (s->pickCanvas->activeSelf() && picked.insert(s).second) {
              int right = cup(*s, 0).pos;
              pickAt(*s, wellPlayed ? right : (right == 1 ? -1 : right + 1));
            }
          }
          return shown("winButton");
        },
        120);
    ASSERT_TRUE(over);
  }
};

TEST_F(FindmoneyPlayThrough, FindingEveryMoneyAndDodgingPaysOutThePile) {
  play(true);
  int stationCount = static_cast<int>(t().findComponents<findmoneyController>().size());
  // With the scene's three stations this is 9 units, shown as $900.
  EXPECT_EQ(player->money, 3 * stationCount);
  EXPECT_EQ(player->scoreText->text, "You collected $" + str(300 * stationCount));
  EXPECT_EQ(t().store().getInt("level"), 2);
  EXPECT_EQ(t().errors(), 0);
}

TEST_F(FindmoneyPlayThrough, MissingEveryPickAndHittingTheObstaclesEndsInDebt) {
  play(false);
  // With nothing found, five hits would make -15 units, shown as $-1500; the test asks only for a
  // debt.
  EXPECT_LT(player->money, 0);
  EXPECT_EQ(player->scoreText->text, "You collected $" + str(player->money * 100));
}

}  // namespace
