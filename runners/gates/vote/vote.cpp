/*
 * Runs the election race: the player steers for votes while a rival of equal speed gains its share
 * mostly by timer, and the finish line compares the two. The start button sets began and starts
 * the rival's timers, and the finish sets done, which stops both runners. The rival reads both
 * flags from the player, which also holds the rival's share as opponentVotes. The two shares are
 * separate counts and need not add up to 100.
 */
#include "runners/gates/vote/vote.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/puppet.h"

using namespace engine;

namespace {

// Shared by both runners, which keeps them side by side.
constexpr float kForwardSpeed = 8.15f;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.9f;
constexpr float kMaxX = 1.9f;

constexpr float kVoteBox = 2.5f;
constexpr float kBadBox = 2;
// The gates move the share by what their texts say.
constexpr float kGoodGate = 5;
constexpr float kBluffGate = 5;
// Gate rows are at least 18 apart on both tracks, about 2.2 s at this speed, so one text is gone
// before the next gate.
constexpr float kGateTextFor = 1.75f;

constexpr float kCrownFirst = 3;
constexpr float kCrownEvery = 1;

constexpr float kRivalFirstMove = 0.75f;
constexpr float kRivalMoveEvery = 0.85f;
constexpr float kRivalGainFirst = 1;
constexpr float kRivalGainEvery = 1.25f;
constexpr float kRivalGain = 1.75f;
constexpr float kRivalBadBox = 1;
constexpr float kRivalLanes[] = {-8, -7, -5.4f};
constexpr float kRivalAsideX = -6;

// Past level 3 a random pick of the two; the game itself never moves the level on.
const kit::SceneRotation kRotation{{"vote2", "vote", "vote2"}, {"vote", "vote2"}};

// The result indexes kRivalLanes, so it has to stay within 0 to 2.
int rivalLane() { return Random::rangeInt(0, 3); }

}  // namespace

// --- the player ---

void playerVote::start() {
  level = kit::openLevel();
  animate(animWalk);
  goodBadText->text.clear();
  finalText->text.clear();
  kit::hide(leadershipObj);
}

void playerVote::update() {
  // Steering already works before the start button, while moving forward waits for began.
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  // Losses can take the share below 0 until this line: 1% less a bad box is -1 and becomes 0.
  // Nothing caps it at the top.
  if (votes < 0) votes = 0;
  kit::showLevel(levelText, level);
  voteText->text = "You have " + str(votes) + "% of the votes";
  if (Input::getKeyDown("space")) animate(animDance);
}

void playerVote::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerVote::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerVote> kContacts[] = {
      {"vote box", &playerVote::takeVoteBox}, {"bad box", &playerVote::takeBadBox}, {"good", &playerVote::passGood},
      {"bluff", &playerVote::passBluff},      {"finish", &playerVote::election},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerVote::takeVoteBox(GameObject& box) {
  // Hiding the box makes it count once; the gates stay in place.
  box.setActive(false);
  votes += kVoteBox;
}

void playerVote::takeBadBox(GameObject& box) {
  box.setActive(false);
  votes -= kBadBox;
}

void playerVote::passGood(GameObject&) {
  goodBadText->text = "+5% nice!!";
  invoke(&playerVote::removeGBtext, kGateTextFor);
  votes += kGoodGate;
}

void playerVote::passBluff(GameObject&) {
  goodBadText->text = "-5% oh no!";
  invoke(&playerVote::removeGBtext, kGateTextFor);
  votes -= kBluffGate;
}

void playerVote::election(GameObject&) {
  // Without this the next check would show the banner again, in the place of the final text.
  cancelInvoke(&playerVote::checkCrown);
  kit::hide(goodBadTextObj);
  kit::hide(leadershipObj);
  auto* rival = opponent ? opponent->get<voteOpponent>() : nullptr;
  std::string result;
  done = true;
  // A tie goes to the player, as it does in checkCrown.
  if (votes >= opponentVotes) {
    if (rival) rival->lost();
    animate(animDance);
    kit::show(winPar);
    result = "You won the elections!!!";
  } else {
    if (rival) rival->won();
    animate(animLost);
    result = "You lost the elections!";
  }
  kit::show(winButton);
  finalText->text = result;
}

void playerVote::begin() {
  began = true;
  kit::hide(beginButton);
  invokeRepeating(&playerVote::checkCrown, kCrownFirst, kCrownEvery);
  if (auto* rival = opponent ? opponent->get<voteOpponent>() : nullptr) rival->begin();
}

void playerVote::checkCrown() {
  kit::show(leadershipObj);
  bool leading = votes >= opponentVotes;
  if (crown) crown->setActive(leading);
  if (opponentCrown) opponentCrown->setActive(!leading);
  leadershipText->text = leading ? "You are leading the election!" : "Your opponent is winning!";
}

void playerVote::removeGBtext() { goodBadText->text.clear(); }

void playerVote::next() { kit::loadNext(kRotation, level); }

void playerVote::animate(const Controller& controller) { gates::animatePuppet(puppet, controller); }

// --- the rival ---

void voteOpponent::start() {
  player = findWithTag("Player");
  // The first lane and delay have to be set before begin, which schedules the first move with
  // them.
  r = rivalLane();
  f = kRivalFirstMove;
}

void voteOpponent::update() {
  playerVote* p = runner();
  if (!p || !p->done) return;
  // The timers do not depend on done. Left running, move would pull the rival back into a lane
  // after the result, and gainVote would go on raising its share.
  cancelInvoke(&voteOpponent::move);
  cancelInvoke(&voteOpponent::gainVote);
}

void voteOpponent::fixedUpdate() {
  playerVote* p = runner();
  if (p && p->began && !p->done) runners::moveForward(transform(), kForwardSpeed);
}

void voteOpponent::onTriggerEnter(GameObject& other) {
  if (other.compareTag("vote box")) {
    // A vote box gives the rival nothing, since its regular gains come from gainVote; a bad box
    // adds 1.
    other.setActive(false);
  } else if (other.compareTag("bad box")) {
    other.setActive(false);
    if (playerVote* p = runner()) p->opponentVotes += kRivalBadBox;
  }
}

void voteOpponent::begin() {
  invoke(&voteOpponent::move, f);
  invokeRepeating(&voteOpponent::gainVote, kRivalGainFirst, kRivalGainEvery);
}

// Goes to the lane picked the time before, then picks the next, which may be the same one. It
// schedules itself anew, so it runs 0.75, 1.6 and 2.45 s after begin.
void voteOpponent::move() {
  vec3 p = transform().position();
  transform().setPosition({kRivalLanes[r], p.y, p.z});
  r = rivalLane();
  f = kRivalMoveEvery;
  invoke(&voteOpponent::move, f);
}

// Runs at 1, 2.25 and 3.5 s, which brings 1.75, 3.5 and then 5.25.
void voteOpponent::gainVote() {
  if (playerVote* p = runner()) p->opponentVotes += kRivalGain;
}

void voteOpponent::won() { standAside(animDance); }

void voteOpponent::lost() { standAside(animLost); }

void voteOpponent::standAside(const Controller& controller) {
  gates::animatePuppet(puppet, controller);
  vec3 p = transform().position();
  transform().setPosition({kRivalAsideX, p.y, p.z});
}

// Null until start has found the player, so callers check the result.
playerVote* voteOpponent::runner() const { return player ? player->get<playerVote>() : nullptr; }
