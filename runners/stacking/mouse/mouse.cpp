/*
 * Runs one level of the mouse game: steering and forward motion, contacts that change the count,
 * and the cat that follows. A contact changes mouseCount and refreshes the row of mice at once,
 * while the count is still unbounded. The next update() bounds it and decides a loss. `began`
 * starts both the pack and the cat, and `done` ends steering and forward motion but not the
 * bounding of the count.
 */
#include "runners/stacking/mouse/mouse.h"

#include "common/contacts.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/count_bounds.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 6.25f;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.5f;
constexpr float kMaxX = 1.5f;
constexpr int kMostMice = 18;
constexpr vec3 kGoodEffectOffset{0, 1, 1};
constexpr float kCatSpeed = 5;

// The first list goes in order: level 1 loads mouse2, level 2 loads mouse. From level 3 a random
// draw picks from the second list.
const kit::SceneRotation kRotation{{"mouse2", "mouse"}, {"mouse", "mouse2"}};

}  // namespace

// --- runner controller ---

void playerMouse::start() {
  level = kit::openLevel();
  mouseCount = 1;
  mice_.items.assign(b.begin(), b.end());
}

void playerMouse::update() {
  kit::showLevel(levelText, level);
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  checkCount();
}

void playerMouse::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerMouse::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerMouse> kContacts[] = {
      {"good", &playerMouse::takeGood}, {"good2", &playerMouse::takeGood2},    {"obstacle", &playerMouse::hitObstacle},
      {"bad", &playerMouse::hitBad},    {"finish", &playerMouse::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerMouse::takeCheese(GameObject& cheese, vec3 effectOffset, int mice) {
  cheese.setActive(false);
  kit::spawnEffect(cheesePar, transform().position() + effectOffset, kIdentity);
  // The count moves one mouse at a time with a refresh after each step, which the row relies on.
  // From 16, four more pass through 17 and 18 to 20, and the row stops at 18.
  kit::countBy(mouseCount, mice, [this] { checkBee(); });
}

void playerMouse::takeGood(GameObject& cheese) { takeCheese(cheese, kGoodEffectOffset, 2); }

void playerMouse::takeGood2(GameObject& cheese) { takeCheese(cheese, vec3(0), 4); }

void playerMouse::hitObstacle(GameObject&) {
  kit::countBy(mouseCount, -4, [this] { checkBee(); });
}

// A trap takes a whole display's worth of mice at once; the one refresh after it shows the
// result only when the count lands in the row.
void playerMouse::hitBad(GameObject&) {
  mouseCount -= kMostMice;
  checkBee();
}

void playerMouse::crossFinish(GameObject&) { kit::winLevel(done, winButton, winPar, level); }

void playerMouse::checkCount() {
  // Bounding comes before the test for zero, so an obstacle taken at 3 leaves -1, becomes 0 here
  // and still loses. `done` keeps a finished run from failing afterwards.
  if (!runners::boundCount(mouseCount, kMostMice)) return;
  if (mouseCount == 0 && !done) kit::failLevel(done, failButton);
}

void playerMouse::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerMouse::next() { kit::loadNext(kRotation, level); }

void playerMouse::restart() { kit::restartScene(); }

void playerMouse::checkBee() { mice_.refreshIncremental(mouseCount); }

// --- the cat ---

void mouseCat::start() { player = findWithTag("Player"); }

void mouseCat::update() {
  auto* mice = player ? player->get<playerMouse>() : nullptr;
  if (mice && mice->began) transform().translate(kForward * (kCatSpeed * Time::deltaTime()), Space::self);
}
