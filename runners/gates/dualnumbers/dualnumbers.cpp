/*
 * Moves a runner forward and turns its pair of numbered characters, whose values change one point
 * at a time as they touch gates and obstacles. A trigger contact is looked up in a table, which
 * loads an amount and starts a countdown that re-invokes itself until the amount is used up. An
 * obstacle fight holds the runner through the shared `canMove`. Reaching zero or the finish line
 * shows a panel and stops time until the scene restarts.
 */
#include "runners/gates/dualnumbers/dualnumbers.h"

#include <string_view>

#include "common/effects.h"
#include "common/level_flow.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/orbit_pair.h"

using namespace engine;

namespace {

// One point of a transfer every this many seconds, on both sides of an obstacle at once.
constexpr float kStep = 0.15f;

// Which characters a row of the contact table acts on.
enum class Who { type1, otherTypes, any };

// Compares two truths: for type 2, `otherTypes` gives false == false, so the row applies.
bool actsOn(Who who, int32_t type) { return who == Who::any || (who == Who::type1) == (type == 1); }

}  // namespace

// --- the runner ---

// A run ends with time stopped, and the time scale outlives the reload that starts it over.
void dualnumbersPlayer::start() { Time::setTimeScale(1); }

void dualnumbersPlayer::update() {
  if (Input::getKeyDown("p")) world().saveScreenshot();
}

void dualnumbersPlayer::fixedUpdate() {
  if (canMove) runners::moveForward(transform(), speed);
  // Turning stays outside the `canMove` test, so the pair can still revolve while a fight holds
  // the runner.
  gates::OrbitTurn turn =
      gates::turnPair(joystick, leftNumber->transform(), rightNumber->transform(), transform().position());
  spd = turn.spd;
  moveSpd = turn.moveSpd;
  desiredPos = turn.desiredPos;
}

void dualnumbersPlayer::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("Finish")) return;
  kit::show(winButton);
  kit::stopTime();
}

// Stopping time also halts pending countdown steps: 3 against a take of 5 ends at 0 with 2 left.
void dualnumbersPlayer::fail() {
  kit::show(failText);
  kit::stopTime();
}

void dualnumbersPlayer::restart() { kit::restartScene(); }

// --- the characters ---

void dualnumbersNumber::update() {
  if (number > 0) return;
  number = 0;
  if (dualnumbersPlayer* p = runner()) p->fail();
}

void dualnumbersNumber::onTriggerEnter(GameObject& other) {
  struct Row {
    std::string_view tag;
    Who who;
    void (dualnumbersNumber::*effect)(GameObject&);
  };
  static constexpr Row kRows[] = {
      {"trigger", Who::type1, &dualnumbersNumber::take},  {"trigger", Who::otherTypes, &dualnumbersNumber::add},
      {"trigger 2", Who::type1, &dualnumbersNumber::add}, {"trigger 2", Who::otherTypes, &dualnumbersNumber::take},
      {"trigger 3", Who::any, &dualnumbersNumber::add},   {"trigger 4", Who::any, &dualnumbersNumber::fight},
  };
  for (const Row& row : kRows)
    if (other.compareTag(row.tag) && actsOn(row.who, type)) (this->*row.effect)(other);
}

void dualnumbersNumber::add(GameObject& gate) {
  passGate(gate, numberToAdd);
  addNumber();
}

void dualnumbersNumber::take(GameObject& gate) {
  passGate(gate, numberToRemove);
  removeNumber();
}

void dualnumbersNumber::passGate(GameObject& gate, int32_t& amount) {
  auto* g = gate.get<dualnumbersGate>();
  amount = g ? g->number : 0;
  kit::spawnEffect(whitePar, transform().position());
  // Hidden at its first contact, a gate acts on one character only.
  gate.setActive(false);
}

// The strength is copied before the first `obstacleFight` lowers it, so both sides lose the same
// amount. At strength 4 the points go at 0, 0.15, 0.3 and 0.45 s, and the call at 0.6 s finds 0
// and releases the runner.
void dualnumbersNumber::fight(GameObject& touched) {
  if (dualnumbersPlayer* p = runner()) p->canMove = false;
  obstacle = &touched;
  auto* o = touched.get<dualnumbersObstacle>();
  numberToRemove = o ? o->number : 0;
  removeNumber();
  obstacleFight();
}

void dualnumbersNumber::removeNumber() {
  if (numberToRemove <= 0) return;
  // From 10 to 9 nothing is swapped, since n9 is already showing.
  if (number >= 1 && number <= 9) showDigitStep(number, number - 1);
  --number;
  --numberToRemove;
  invoke(&dualnumbersNumber::removeNumber, kStep);
}

void dualnumbersNumber::addNumber() {
  if (numberToAdd <= 0) return;
  // Past 9 the display stays on n9.
  if (number >= 1 && number <= 8) showDigitStep(number, number + 1);
  ++number;
  --numberToAdd;
  invoke(&dualnumbersNumber::addNumber, kStep);
}

void dualnumbersNumber::obstacleFight() {
  // Two characters can wear down one obstacle; whichever hides it frees the runner, and the
  // other's countdown ends here.
  if (!obstacle || !obstacle->activeSelf()) return;
  auto* o = obstacle->get<dualnumbersObstacle>();
  if (o && o->number > 0) {
    --o->number;
    invoke(&dualnumbersNumber::obstacleFight, kStep);
    return;
  }
  obstacle->setActive(false);
  obstacle = nullptr;
  if (dualnumbersPlayer* p = runner()) p->canMove = true;
}

// Both values must lie in 0 to 9, which the callers' range tests ensure.
void dualnumbersNumber::showDigitStep(int from, int to) {
  const Ref<GameObject>* digits[] = {&n0, &n1, &n2, &n3, &n4, &n5, &n6, &n7, &n8, &n9};
  kit::hide(*digits[from]);
  kit::show(*digits[to]);
}

dualnumbersPlayer* dualnumbersNumber::runner() const { return player ? player->get<dualnumbersPlayer>() : nullptr; }

// --- gates and obstacles ---

void dualnumbersGate::start() { text->text = "+" + str(number); }

// Rewritten every frame because a fight lowers the strength.
void dualnumbersObstacle::update() { text->text = str(number); }
