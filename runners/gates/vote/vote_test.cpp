/*
 * Plays the election scenes and checks vote shares, texts, crowns, animations and the ending. The
 * helpers read the current player, so a scene has to be open before they are used, and beginButton
 * has to be pressed before anything runs on its own. Shares move either by placing a figure on
 * tagged objects and stepping, or by writing the player's public fields ahead of a banner refresh
 * or the finish. The rival's gains land in the player's opponentVotes, so both sides of the
 * election are read from the one component.
 */
#include "runners/gates/vote/vote.h"

#include <gtest/gtest.h>

#include <vector>

#include "runners/gates/common/gate_scene_test.h"

using namespace engine;

namespace {

class VoteTest : public gates::GateSceneTest<playerVote> {
 protected:
  // Dereferences the player's link without a check, so it needs an open scene whose opponent
  // carries a voteOpponent.
  voteOpponent& rival() { return *player->opponent->get<voteOpponent>(); }
  // Onto the object, then back behind the start, out of everything.
  void visit(GameObject& object) {
    touch(object);
    body().setPosition({0, 0, -4});
    t().step(2);
  }
  static void hideAll(const char* tag) {
    for (GameObject* o : tagged(tag)) o->setActive(false);
  }
  const Controller& animation() { return player->puppet->getInChildren<Animator>(true)->controller(); }
};

TEST_F(VoteTest, OpensWalkingWithEmptyTextsAndTheBannerHidden) {
  open("vote", 3);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(player->level, 3);
  EXPECT_EQ(player->levelText->text, "Level 3");
  EXPECT_EQ(player->voteText->text, "You have 0% of the votes");
  EXPECT_EQ(player->goodBadText->text, "");
  EXPECT_EQ(player->finalText->text, "");
  EXPECT_FALSE(shown("leadershipObj"));
  EXPECT_EQ(animation(), player->animWalk);
  vec3 start = body().position();
  // Half a second without the button leaves the runner in place: the run starts on the press, not
  // on opening the scene.
  t().seconds(0.5f);
  EXPECT_EQ(body().position(), start);
  press("beginButton");
  EXPECT_FALSE(shown("beginButton"));
  t().seconds(1);
  // One second of running covers about 8.15 units; the tolerance leaves room for step timing.
  EXPECT_NEAR(body().position().z - start.z, 8.15f, 0.2f);
}

TEST_F(VoteTest, BoxesAndGatesMoveTheShareAndItStaysAtZeroOrAbove) {
  open("vote");
  visit(*tagged("vote box").front());
  EXPECT_FLOAT_EQ(player->votes, 2.5f);
  EXPECT_EQ(player->voteText->text, "You have 2.5% of the votes");

  GameObject& good = *tagged("good").front();
  visit(good);
  // The 2.5 from the box plus 5 for a good gate; the bluff gate below takes the same 5 off again,
  // back to 2.5.
  EXPECT_FLOAT_EQ(player->votes, 7.5f);
  EXPECT_EQ(player->goodBadText->text, "+5% nice!!");
  EXPECT_TRUE(good.activeSelf());  // gates stay standing
  // The gate's message clears itself, so by now the text must be empty without any further
  // contact.
  t().seconds(1.8f);
  EXPECT_EQ(player->goodBadText->text, "");

  visit(*tagged("bluff").front());
  EXPECT_FLOAT_EQ(player->votes, 2.5f);
  EXPECT_EQ(player->goodBadText->text, "-5% oh no!");

  // A bad box at 1% leaves 0%, not -1%, by the next frame.
  player->votes = 1;
  GameObject& bad = *tagged("bad box").front();
  visit(bad);
  EXPECT_FALSE(bad.activeSelf());
  EXPECT_EQ(player->votes, 0);
}

TEST_F(VoteTest, TheRivalGainsOnATimerAndTheBannerShowsFromThreeSeconds) {
  open("vote");
  // A bad box gives the rival one vote, so with them hidden the timer alone accounts for the exact
  // total checked at the end.
  hideAll("bad box");
  press("beginButton");
  t().seconds(2.9f);
  EXPECT_FALSE(shown("leadershipObj"));
  t().seconds(0.2f);
  EXPECT_TRUE(shown("leadershipObj"));
  // Both at 0 up to the first gain at 1 s; at 3 s the rival leads with 3.5.
  EXPECT_EQ(player->leadershipText->text, "Your opponent is winning!");
  EXPECT_FALSE(player->crown->activeSelf());
  EXPECT_TRUE(player->opponentCrown->activeSelf());
  // Written directly to force a change of leader; one more second covers the next banner refresh,
  // which must switch both the text and the crowns.
  player->votes = 50;
  t().seconds(1);
  EXPECT_EQ(player->leadershipText->text, "You are leading the election!");
  EXPECT_TRUE(player->crown->activeSelf());
  EXPECT_FALSE(player->opponentCrown->activeSelf());
  // The waits so far add up to 4.1 s (2.9 + 0.2 + 1), so this brings the run to 10 s.
  t().seconds(10 - 4.1f);
  EXPECT_FLOAT_EQ(player->opponentVotes, 14);
  // It changes lanes among its three.
  float x = rival().transform().position().x;
  EXPECT_TRUE(x == -8 || x == -7 || x == -5.4f) << x;
}

TEST_F(VoteTest, TheRivalHidesBoxesAndGainsOneAtABadBox) {
  open("vote");
  // Scripted draws keep the rival's random choices the same on every run; the script is cleared at
  // the end of the test.
  Random::scriptInts({2});
  press("beginButton");
  t().step();
  std::vector<GameObject*> bad, votes;
  // The rival's lanes all lie below x = -4 (-8, -7 and -5.4), so this keeps only the boxes on its
  // side of the track.
  for (GameObject* o : tagged("bad box"))
    if (o->transform().position().x < -4) bad.push_back(o);
  for (GameObject* o : tagged("vote box"))
    if (o->transform().position().x < -4) votes.push_back(o);
  ASSERT_FALSE(bad.empty());
  ASSERT_FALSE(votes.empty());
  // Read after the run has begun and compared as a difference, so the check doesn't depend on what
  // the rival held before.
  float before = player->opponentVotes;
  rival().transform().setPosition(bad.front()->transform().position());
  t().step(3);
  EXPECT_FALSE(bad.front()->activeSelf());
  EXPECT_FLOAT_EQ(player->opponentVotes, before + 1);
  rival().transform().setPosition(votes.front()->transform().position());
  t().step(3);
  EXPECT_FALSE(votes.front()->activeSelf());
  // Still only the one vote from the bad box: a vote box is hidden by the rival but adds nothing
  // to its share.
  EXPECT_FLOAT_EQ(player->opponentVotes, before + 1);
  Random::clearScript();
}

TEST_F(VoteTest, TheFinishHoldsTheElectionATieWinningAndTheLevelUntouched) {
  struct Case {
    float votes, opponentVotes;
    bool won;
  };
  // A tie and half a point to either side of it, which pins the comparison as "at least as many"
  // for the player.
  for (const Case& c : {Case{20, 20, true}, Case{20.5f, 20, true}, Case{19.5f, 20, false}}) {
    SCOPED_TRACE(c.votes);
    open("vote", 4);
    press("beginButton");
    // Past the three seconds after which the banner shows, so that its absence after the finish
    // proves it was taken down.
    t().seconds(3.5f);
    ASSERT_TRUE(shown("leadershipObj"));
    player->votes = c.votes;
    player->opponentVotes = c.opponentVotes;
    // The rival stops gaining once the election is held.
    t().findAny("opponent")->get<voteOpponent>()->cancelInvoke(&voteOpponent::gainVote);
    touch(*tagged("finish").front());
    EXPECT_TRUE(player->done);
    EXPECT_TRUE(shown("winButton"));
    // The button appears after either result, while winPar marks a win only.
    EXPECT_EQ(shown("winPar"), c.won);
    EXPECT_FALSE(shown("leadershipObj"));
    EXPECT_FALSE(shown("goodBadText"));
    EXPECT_EQ(player->finalText->text, c.won ? "You won the elections!!!" : "You lost the elections!");
    EXPECT_EQ(animation(), c.won ? player->animDance : player->animLost);
    // The rival plays the opposite of the player: it loses when the player dances and dances when
    // the player loses.
    EXPECT_EQ(rival().puppet->getInChildren<Animator>(true)->controller(),
              c.won ? player->animLost : player->animDance);
    // x = -6 is none of its three running lanes, so the rival has been moved aside.
    EXPECT_FLOAT_EQ(rival().transform().position().x, -6);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_EQ(t().store().getInt("level"), 4);
    // Stopped: no motion, no more gains, the banner stays hidden.
    vec3 at = body().position();
    float rivalAt = rival().transform().position().z;
    float opponent = player->opponentVotes;
    // Longer than several one-second banner refreshes, so one still running would bring the banner
    // back.
    t().seconds(3);
    EXPECT_EQ(body().position(), at);
    EXPECT_EQ(rival().transform().position().z, rivalAt);
    EXPECT_EQ(player->opponentVotes, opponent);
    EXPECT_FALSE(shown("leadershipObj"));
  }
}

TEST_F(VoteTest, NextFollowsTheElectionRotation) {
  // Each entry gives the level, the scripted draws and the scene expected next. Levels 1 to 3 need
  // no draw; at 4 and 7 the draw decides, 0 giving "vote" and 1 giving "vote2".
  expectNextScenes(
      "vote", {{1, {}, "vote2"}, {2, {}, "vote"}, {3, {}, "vote2"}, {4, {0}, "vote"}, {7, {1}, "vote2"}, {0, {}, ""}});
}

// Steers for the vote boxes and good gates, avoiding bad boxes and bluff gates where it can.
TEST_F(VoteTest, EachTrackIsWonByCollectingVotes) {
  for (const char* scene : {"vote", "vote2"}) {
    SCOPED_TRACE(scene);
    open(scene, 1);
    std::vector<GameObject*> targets;
    for (const char* tag : {"vote box", "good"})
      for (GameObject* o : tagged(tag))
        if (o->transform().position().x > -3) targets.push_back(o);
    press("beginButton");
    auto* stick = t().findComponent<Joystick>();
    ASSERT_TRUE(t().stepUntil(
        [&] {
          // The stick is set again on each check because the right direction changes as the runner
          // moves.
          stick->setAxes(steerFor(targets, 0.6f));
          return shown("winButton");
        },
        30));
    // Stricter than the rule of the game, where a tie would also win.
    EXPECT_GT(player->votes, player->opponentVotes);
    EXPECT_EQ(player->finalText->text, "You won the elections!!!");
  }
}

}  // namespace
