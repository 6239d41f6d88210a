/*
 * Counts pizzas picked up along the track and turns them into a score. Trigger contacts are routed
 * by tag to handlers that change pizzaCount and pass checkPizza along to redraw the stack, while
 * the stacked pizzas watch for topping zones themselves. The finish line only records the count
 * carried over it; update then polls checkWin until the count is back to zero. Pickups and coins
 * have separate lockouts, ended by takeReset and giveReset.
 */
#include "runners/stacking/pizza/pizza.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/lockout.h"
#include "runners/common/runner_motion.h"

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

const kit::SceneRotation kRotation{{"pizza", "pizza2"}, {"pizza", "pizza2"}};

struct Topping {
  const char* tag;
  Ref<GameObject> pizzaPizza::*object;
};
// Showing and hiding both walk this table, so a topping added here is also cleared by resetAll.
const Topping kToppings[] = {
    {"pepperoni", &pizzaPizza::pepperoni},
    {"pepper", &pizzaPizza::pepper},
    {"mushroom", &pizzaPizza::mushroom},
    {"olive", &pizzaPizza::olive},
};
}  // namespace

// --- toppings ---

void pizzaPizza::onTriggerEnter(GameObject& other) {
  for (const Topping& t : kToppings)
    if (other.compareTag(t.tag)) kit::show(this->*t.object);
}

void pizzaPizza::resetAll() {
  for (const Topping& t : kToppings) kit::hide(this->*t.object);
}

// --- runner controller ---

void playerPizza::start() {
  level = kit::openLevel();
  pizzas_.items = {p1, p2, p3, p4, p5};
  // A pizza leaving the stack loses its toppings, so it comes back plain when the count rises
  // again.
  pizzas_.onHide = [](int, GameObject& pizza) {
    if (auto* p = pizza.get<pizzaPizza>()) p->resetAll();
  };
}

void playerPizza::update() {
  kit::showLevel(levelText, level);
  // Has to run before checkWin: a bad item at count 1 gives -1, and the win test accepts only 0.
  kit::floorCounter(pizzaCount);
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  checkWin();
}

void playerPizza::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerPizza::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerPizza> kContacts[] = {
      {"good", &playerPizza::takeGood},
      {"bad", &playerPizza::hitBad},
      {"finish", &playerPizza::crossFinish},
      {"coin", &playerPizza::giveAtCoin},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerPizza::takeGood(GameObject& pizza) {
  // During the lockout the pizza stays on the track, and picking it up later takes a new contact.
  if (!runners::takeLock(*this, canTake, &playerPizza::takeReset, kTakeLockout)) return;
  pizza.setActive(false);
  kit::countBy(pizzaCount, +1, [this] { checkPizza(); });
}

void playerPizza::hitBad(GameObject&) {
  kit::countBy(pizzaCount, -2, [this] { checkPizza(); });
}

void playerPizza::crossFinish(GameObject&) {
  finished = true;
  finalPizza = pizzaCount;
}

void playerPizza::giveAtCoin(GameObject&) {
  if (!runners::takeLock(*this, canGive, &playerPizza::giveReset, kGiveLockout)) return;
  multiplier += kMultiplierPerCoin;
  kit::countBy(pizzaCount, -1, [this] { checkPizza(); });
}

// The win waits until every pizza carried over the line has been handed out.
void playerPizza::checkWin() {
  if (!finished || done || pizzaCount != 0) return;
  done = true;
  kit::stopTime();
  // The upper bound is exclusive, hence the + 1. Three pizzas handed out at three coins give a
  // multiplier of 6 and a score of 18 plus 3 to 7.
  finalScore = Random::rangeInt(kMinBonus, kMaxBonus + 1) + finalPizza * multiplier;
  kit::show(winButton);
  kit::show(winPar);
  finalScoreText->text = "You earned $" + str(finalScore);
  kit::raiseLevel(level);
  kit::hide(firstTable);
}

void playerPizza::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerPizza::next() { kit::loadNext(kRotation, level); }

void playerPizza::takeReset() { canTake = true; }

void playerPizza::giveReset() { canGive = true; }

void playerPizza::checkPizza() { pizzas_.refreshIncremental(pizzaCount); }
