/*
 * Runs the number column: a contact is sent by its tag to a handler that stacks a track cube,
 * merges the column or totals it at the finish. cubeCount tells how many of the slots, counted
 * from the top, are in use, and the handlers change it before they call checkCube, which lays the
 * column out under the rider. Walking waits for begin; the finish stops time and shows the win or
 * fail panel, whose buttons lead to next and restart.
 */
#include "runners/gates/math/math.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/cube_stack.h"
#include "runners/gates/common/puppet.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 6.25f;
constexpr float kSteerSpeed = 11;
constexpr float kMinX = -1.5f;
constexpr float kMaxX = 1.5f;
constexpr int kTarget = 30;
// The lowest cube's height, the spacing and the rider's height over the top cube: with seven cubes
// the rider is at 0.9 + 6 x 0.8 + 0.4 = 6.1.
constexpr gates::StackLayout kLayout{0.9f, 0.8f, 0.4f};
// The stack cube's text is set just after the runner has copied its number in.
constexpr float kTextDelay = 0.005f;

// Levels 1 and 2 lead to math2 and math3; from level 3 on the track is picked from all three.
const kit::SceneRotation kRotation{{"math2", "math3"}, {"math", "math2", "math3"}};

}  // namespace

// --- runner controller ---

void mathPlayer::start() {
  level = kit::openLevel();
  scoreText->text.clear();
  kit::showLevel(levelText, level);
  cubeCount = 0;
  animate(animIdle);
}

void mathPlayer::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  // A debug trace: one line each time the number changes, not one a frame.
  if (memoryNumber != loggedNumber_) {
    loggedNumber_ = memoryNumber;
    Log::info("memoryNumber " + str(memoryNumber));
  }
}

void mathPlayer::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void mathPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<mathPlayer> kContacts[] = {
      {"cube", &mathPlayer::takeCube},
      {"good", &mathPlayer::addUp},
      {"bad", &mathPlayer::subtract},
      {"finish", &mathPlayer::finish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void mathPlayer::takeCube(GameObject& cube) {
  GameObject* taken = gates::stackCube(slots(), cubeCount, cubePrefab, gameObject());
  if (!taken) return;  // a full column leaves the track cube standing
  auto* to = taken->get<mathCubePlayer>();
  auto* from = cube.get<mathCube>();
  // Copied before the new cube's delayed setText runs, so its text shows this number and not 0.
  if (to && from) to->number = from->number;
  cube.setActive(false);
  ++cubeCount;
  checkCube();
}

// Slots count from 1. A slot out of range, empty or without a number cube gives 0, so sums can
// include it.
int mathPlayer::numberIn(int slot) {
  GameObject* cube = slot >= 1 && slot <= static_cast<int>(slots().size()) ? slots()[slot - 1]->get() : nullptr;
  auto* c = cube ? cube->get<mathCubePlayer>() : nullptr;
  return c ? c->number : 0;
}

void mathPlayer::addUp(GameObject&) { mergeAt(true); }

void mathPlayer::subtract(GameObject&) { mergeAt(false); }

// The gates stand and have no lockout: every contact that begins merges again.
void mathPlayer::mergeAt(bool good) {
  const Template& effect = good ? greenPar : redPar;
  if (effect) instantiate(effect, transform().position(), &gameObject());
  // With fewer than two cubes there is nothing to merge, and memoryNumber keeps its value; the
  // effect has been shown by then.
  if (cubeCount < 2 || cubeCount > static_cast<int>(slots().size())) return;
  // Slot 1 is the starting value for both kinds: 5, 7, 2 give 14 at a good gate, and 3, 4, 5 give
  // 3 - 4 - 5 = -6 at a bad one.
  int result = numberIn(1);
  for (int k = 2; k <= cubeCount; ++k) result += good ? numberIn(k) : -numberIn(k);
  if (GameObject* top = c1.get())
    if (auto* c = top->get<mathCubePlayer>()) {
      c->number = result;
      c->setText();
    }
  memoryNumber = 0;
  // Must be 1 before checkCube, which then drops the slots below the top.
  cubeCount = 1;
  checkCube();
}

void mathPlayer::finish(GameObject&) {
  kit::stopTime();
  // An empty column leaves memoryNumber as it was.
  if (cubeCount >= 1) {
    memoryNumber = 0;
    for (int k = 1; k <= cubeCount && k <= static_cast<int>(slots().size()); ++k) memoryNumber += numberIn(k);
  }
  std::string total = "You made a total of " + str(memoryNumber);
  if (memoryNumber >= kTarget) {
    kit::raiseLevel(level);
    kit::showAll({winButton, winPar});
    scoreText->text = total + "!";
  } else {
    kit::show(failButton);
    scoreText->text = total + "\nToo low!";
  }
}

void mathPlayer::begin() {
  began = true;
  kit::hide(beginButton);
  animate(animWalk);
}

void mathPlayer::next() { kit::loadNext(kRotation, level); }

void mathPlayer::restart() { kit::restartScene(); }

// The column is only ever cut back to its top cube, after a merge.
void mathPlayer::checkCube() {
  auto column = slots();
  if (cubeCount < 1 || cubeCount > static_cast<int>(column.size())) return;
  gates::layColumn(column, cubeCount, puppet->transform(), kLayout);
  // The first pickup also comes through here, with the lower slots still empty.
  if (cubeCount == 1) {
    animate(animIdle);
    for (int k = 2; k <= static_cast<int>(column.size()); ++k) gates::dropSlot(column, k);
  }
}

void mathPlayer::animate(const Controller& controller) { gates::animatePuppet(puppet, controller); }

// --- cubes ---

void mathCube::start() { wordText->text = str(number); }

void mathCubePlayer::start() { invoke(&mathCubePlayer::setText, kTextDelay); }

void mathCubePlayer::setText() { wordText->text = str(number); }
