/*
 * Contacts change the sushi and cup counts, and each change refreshes the matching display.
 * Forward motion waits for begin and stops at done, while update keeps the sushi count from
 * staying below zero and asks checkWin whether the run is over. Crossing the line stores both
 * counts for the score, since the tables go on lowering the running ones. start must have filled
 * the displays before the first contact.
 */
#include "runners/stacking/sushi/sushi.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 6.4f;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.4f;
constexpr float kMaxX = 1.6f;
constexpr int kSushiPerBad = 6;
constexpr int kCupsPerCase = 3;
constexpr int kSushiPerCase = 12;

const kit::SceneRotation kRotation{{"sushi", "sushi2"}, {"sushi", "sushi2"}};

}  // namespace

void playerSushi::start() {
  level = kit::openLevel();
  sushi_.items.assign(s.begin(), s.end());
  cups_.items.assign(c.begin(), c.end());
}

void playerSushi::update() {
  kit::showLevel(levelText, level);
  // An obstacle can push the count below zero for a moment: 2 - 6 = -4 goes back to 0 here, before
  // checkWin looks at it.
  kit::floorCounter(sushiCount);
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  checkWin();
}

// The waiter walks sideways: the run goes along its own right axis.
void playerSushi::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed, kRight);
}

void playerSushi::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerSushi> kContacts[] = {
      {"good", &playerSushi::takeGood},      {"coin", &playerSushi::takeCoin},  {"bad", &playerSushi::hitBad},
      {"finish", &playerSushi::crossFinish}, {"case", &playerSushi::serveCase},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerSushi::takeGood(GameObject& sushi) {
  countSushi(+1);
  sushi.setActive(false);
}

void playerSushi::takeCoin(GameObject& cup) {
  countCups(+1);
  cup.setActive(false);
}

void playerSushi::hitBad(GameObject&) {
  countSushi(-kSushiPerBad);
  countCups(-1);
}

void playerSushi::crossFinish(GameObject&) {
  finished = true;
  finalSushi = sushiCount;
  finalCup = cupCount;
}

// A table takes its share whether or not the line is crossed yet.
void playerSushi::serveCase(GameObject&) {
  ++multiplier;
  countCups(-kCupsPerCase);
  countSushi(-kSushiPerCase);
}

void playerSushi::countSushi(int delta) {
  kit::countBy(sushiCount, delta, [this] { checkSushi(); });
}

void playerSushi::countCups(int delta) {
  kit::countBy(cupCount, delta, [this] { checkCup(); });
}

// The score is earned once the tray is empty past the line, from what was carried over it.
void playerSushi::checkWin() {
  // A tray already empty at the line ends the run with no table served, so the multiplier is 0 and
  // so is the score. done keeps the level from being raised twice.
  if (!finished || sushiCount > 0 || done) return;
  done = true;
  kit::stopTime();
  kit::showAll({winButton, winPar});
  kit::raiseLevel(level);
  // With 13 sushi and 2 cups over the line and two tables served, this is 2 * (2 + 13) = 30.
  finalScore = multiplier * (finalCup + finalSushi);
  finalText->text = "You earned $" + str(finalScore);
}

void playerSushi::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerSushi::next() { kit::loadNext(kRotation, level); }

void playerSushi::checkSushi() { sushi_.refreshIncremental(sushiCount); }

void playerSushi::checkCup() { cups_.refreshIncremental(cupCount); }
