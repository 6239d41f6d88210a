#include "runners/stacking/preg/preg.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/puppet.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 5.25f;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1;
constexpr float kMaxX = 1;
constexpr float kGood = 4;
constexpr float kBad = -15;

const kit::SceneRotation kRotation{{"preg2", "preg"}, {"preg", "preg2"}};

// The bar's look by health: the first band whose floor the health reaches, `bar1` to `bar9`;
// above 0 below that `bar10`, and 0 or below `bar11`.
constexpr float kBandFloors[] = {90, 80, 70, 60, 50, 40, 30, 20, 10};
constexpr size_t kLowBar = 9;
constexpr size_t kEmptyBar = 10;

// The month that shows each belly object, `ball` to `ball6`.
constexpr int kBellyMonths[] = {2, 4, 5, 6, 7, 9};

size_t barFor(float health) {
  for (size_t i = 0; i < std::size(kBandFloors); ++i)
    if (health >= kBandFloors[i]) return i;
  return health > 0 ? kLowBar : kEmptyBar;
}

}  // namespace

void playerPreg::start() {
  level = kit::openLevel();
  rb = gameObject().get<Rigidbody>();
  animate(animIdle);
}

void playerPreg::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  size_t shown = barFor(health);
  if (healthBar) {
    healthBar->sprite = bar[shown].sprite;
    healthBar->colour = bar[shown].colour;
    healthBar->fillAmount = bar[shown].fill;
  }
  // Held every frame while the health stays at or below 0.
  if (shown == kEmptyBar) {
    kit::stopTime();
    kit::show(failButton);
    kit::hide(pregCanvas);
    for (const Ref<GameObject>& b : ball) kit::hide(b);
  }
  if (timeText) timeText->text = "Month " + str(month);
  kit::showLevel(levelText, level);
}

void playerPreg::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerPreg::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerPreg> kContacts[] = {
      {"good", &playerPreg::takeGood},
      {"bad", &playerPreg::takeBad},
      {"case", &playerPreg::takeCase},
      {"finish", &playerPreg::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerPreg::takeGood(GameObject& food) {
  food.setActive(false);
  health += kGood;
}

void playerPreg::takeBad(GameObject& thing) {
  thing.setActive(false);
  health += kBad;
}

void playerPreg::takeCase(GameObject& pickup) {
  pickup.setActive(false);
  ++month;
  checkMonth();
}

// The time keeps running at the win; `done` holds the runner.
void playerPreg::crossFinish(GameObject&) {
  done = true;
  kit::hide(cam1);
  kit::show(cam2);
  kit::hide(pregCanvas);
  kit::show(finishButton);
  kit::raiseLevel(level);
}

void playerPreg::begin() {
  began = true;
  kit::hide(beginButton);
  animate(animWalk);
  kit::show(pregCanvas);
}

void playerPreg::next() { kit::loadNext(kRotation, level); }

void playerPreg::restart() { kit::restartScene(); }

// Belly objects once shown stay shown.
void playerPreg::checkMonth() {
  for (size_t i = 0; i < ball.size(); ++i)
    if (month == kBellyMonths[i]) kit::show(ball[i]);
}

void playerPreg::animate(const Controller& controller) { gates::animatePuppet(&gameObject(), controller); }
