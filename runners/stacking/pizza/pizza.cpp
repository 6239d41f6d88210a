#include "runners/stacking/pizza/pizza.h"

#include "runners/common/level_flow.h"
#include "runners/common/lockout.h"
#include "runners/common/runner_motion.h"
#include "runners/common/scene_rotation.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 6.4f;
constexpr float kSteerSpeed = 11.5f;
constexpr float kMinX = -1.6f;
constexpr float kMaxX = 1.6f;
constexpr float kTakeLockout = 0.5f;
constexpr float kGiveLockout = 0.4f;
constexpr int kMultiplierPerCoin = 2;
constexpr int kMinBonus = 3;
constexpr int kMaxBonus = 7;

const runners::SceneRotation kRotation{{"pizza", "pizza2"}, {"pizza", "pizza2"}};

struct Topping {
  const char* tag;
  Ref<GameObject> pizzaPizza::*object;
};
const Topping kToppings[] = {
    {"pepperoni", &pizzaPizza::pepperoni},
    {"pepper", &pizzaPizza::pepper},
    {"mushroom", &pizzaPizza::mushroom},
    {"olive", &pizzaPizza::olive},
};

struct Contact {
  const char* tag;
  void (playerPizza::*effect)(GameObject&);
};

}  // namespace

// --- toppings ---

void pizzaPizza::onTriggerEnter(GameObject& other) {
  for (const Topping& t : kToppings)
    if (other.compareTag(t.tag)) runners::show(this->*t.object);
}

void pizzaPizza::resetAll() {
  for (const Topping& t : kToppings) runners::hide(this->*t.object);
}

// --- runner controller ---

void playerPizza::start() {
  level = runners::openLevel();
  pizzas_.items = {p1, p2, p3, p4, p5};
  pizzas_.onHide = [](int, GameObject& pizza) {
    if (auto* p = pizza.get<pizzaPizza>()) p->resetAll();
  };
}

void playerPizza::update() {
  runners::showLevel(levelText, level);
  runners::floorCounter(pizzaCount);
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  checkWin();
}

void playerPizza::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerPizza::onTriggerEnter(GameObject& other) {
  static const Contact kContacts[] = {
      {"good", &playerPizza::takeGood},
      {"bad", &playerPizza::hitBad},
      {"finish", &playerPizza::crossFinish},
      {"coin", &playerPizza::giveAtCoin},
  };
  for (const Contact& c : kContacts)
    if (other.compareTag(c.tag)) (this->*c.effect)(other);
}

void playerPizza::takeGood(GameObject& pizza) {
  if (!runners::takeLock(*this, canTake, &playerPizza::takeReset, kTakeLockout)) return;
  pizza.setActive(false);
  runners::countBy(pizzaCount, +1, [this] { checkPizza(); });
}

void playerPizza::hitBad(GameObject&) {
  runners::countBy(pizzaCount, -2, [this] { checkPizza(); });
}

void playerPizza::crossFinish(GameObject&) {
  finished = true;
  finalPizza = pizzaCount;
}

void playerPizza::giveAtCoin(GameObject&) {
  if (!runners::takeLock(*this, canGive, &playerPizza::giveReset, kGiveLockout)) return;
  multiplier += kMultiplierPerCoin;
  runners::countBy(pizzaCount, -1, [this] { checkPizza(); });
}

// The win waits until every pizza carried over the line has been handed out.
void playerPizza::checkWin() {
  if (!finished || done || pizzaCount != 0) return;
  done = true;
  runners::stopTime();
  finalScore = Random::rangeInt(kMinBonus, kMaxBonus + 1) + finalPizza * multiplier;
  runners::show(winButton);
  runners::show(winPar);
  finalScoreText->text = "You earned $" + str(finalScore);
  runners::raiseLevel(level);
  runners::hide(firstTable);
}

void playerPizza::begin() {
  began = true;
  runners::hide(beginButton);
}

void playerPizza::next() { runners::loadNext(kRotation, level); }

void playerPizza::takeReset() { canTake = true; }

void playerPizza::giveReset() { canGive = true; }

void playerPizza::checkPizza() { pizzas_.refreshIncremental(pizzaCount); }
