/*
 * Runs the word level: steers the rider, stacks the letter cubes it touches, and scores the column
 * at the finish. Contacts are sent by tag to takeCube, loseCube or finish; the first two change
 * cubeCount and then call checkCube, which brings the column, the rider's height and the animation
 * in line with the count. cubeCount is therefore the state the rest follows, and it has to be
 * changed before checkCube is called. The finish reads the letters back from the cubes, compares
 * them with the target fields and shows the win or fail side.
 */
#include "runners/gates/word/word.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "platform/render/mesh_renderer.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/cube_stack.h"
#include "runners/gates/common/puppet.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 5.15f;
constexpr float kSteerSpeed = 11;
constexpr float kMinX = -1.5f;
constexpr float kMaxX = 1.5f;
constexpr float kTarget = 75;
constexpr float kFull = 99;  // above it the score shows as exactly 100
// The newest cube sits at 0.8, each older one 0.6 higher, and the rider 0.3 above the oldest.
// Three cubes lie at 2.0, 1.4 and 0.8 with the rider at 2.3.
constexpr gates::StackLayout kLayout{0.8f, 0.6f, 0.3f};
constexpr float kRiderWithoutCubes = 0.5f;
constexpr float kTextDelay = 0.01f;
// Marks a position with no cube. It is compared like a letter, so a target of "X" would match an
// empty position.
constexpr const char* kNoLetter = "X";

// The weight of one right letter, by the word's length.
struct Weight {
  int letters;
  float weight;
};
// Rounded weights don't add up to exactly 100: six letters give 99.6, nine 99.9, seven 100.1. That
// is why finish turns everything above kFull into 100; one letter short gives at most about 91, so
// only a complete word gets there.
constexpr Weight kWeights[] = {{4, 25.0f}, {5, 20.0f}, {6, 16.6f},  {7, 14.3f},
                               {8, 12.5f}, {9, 11.1f}, {10, 10.0f}, {11, 9.1f}};

// The stack cube's colour in some scenes; the template's colour stays in the others.
struct SceneColour {
  const char* scene;
  MaterialRef wordCubePlayer::*material;
};
const SceneColour kSceneColours[] = {{"word3", &wordCubePlayer::pink},
                                     {"word4", &wordCubePlayer::pink},
                                     {"word5", &wordCubePlayer::orange},
                                     {"word6", &wordCubePlayer::orange}};

// Levels 1 to 6 lead to word2 to word7 in order; later levels draw one of the same six, so word1
// doesn't come round again.
const kit::SceneRotation kRotation{{"word2", "word3", "word4", "word5", "word6", "word7"},
                                   {"word2", "word3", "word4", "word5", "word6", "word7"}};

using Letters = std::string wordPlayer::*;
// Entry i belongs to position i + 1 in both tables. The order must match the slots, or letters
// would be scored against the wrong position.
constexpr Letters kTarget1to11[] = {&wordPlayer::s1, &wordPlayer::s2,  &wordPlayer::s3, &wordPlayer::s4,
                                    &wordPlayer::s5, &wordPlayer::s6,  &wordPlayer::s7, &wordPlayer::s8,
                                    &wordPlayer::s9, &wordPlayer::s10, &wordPlayer::s11};
constexpr Letters kColumn1to11[] = {&wordPlayer::os1, &wordPlayer::os2,  &wordPlayer::os3, &wordPlayer::os4,
                                    &wordPlayer::os5, &wordPlayer::os6,  &wordPlayer::os7, &wordPlayer::os8,
                                    &wordPlayer::os9, &wordPlayer::os10, &wordPlayer::os11};

}  // namespace

// Both arrays must hold at least totalLetter strings. A length missing from kWeights reads
// neither, so 12 can't run past eleven entries. Adding weight by weight keeps the single-precision
// result: nine of eleven gives 81.89999.
float wordPercent(int totalLetter, const std::string* column, const std::string* target) {
  float percent = 0;
  for (const Weight& w : kWeights)
    if (w.letters == totalLetter)
      for (int i = 0; i < totalLetter; ++i)
        if (column[i] == target[i]) percent += w.weight;
  return percent;
}

// --- runner controller ---

void wordPlayer::start() {
  level = kit::openLevel();
  percentText->text.clear();
  kit::showLevel(levelText, level);
  cubeCount = 0;
  animate(animIdle);
  for (Letters os : kColumn1to11) this->*os = kNoLetter;
}

void wordPlayer::update() {
  // Debug keys: the count moves without a cube made or taken away.
  if (Input::getKeyDown("space")) {
    ++cubeCount;
    checkCube();
  }
  if (Input::getKeyDown("b")) {
    --cubeCount;
    checkCube();
  }
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  // After steering, so a frame can't end with the runner outside the range; it also runs once
  // `done` has stopped the steering.
  runners::clampX(transform(), kMinX, kMaxX);
}

void wordPlayer::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void wordPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<wordPlayer> kContacts[] = {
      {"good", &wordPlayer::takeCube},
      {"bad", &wordPlayer::loseCube},
      {"finish", &wordPlayer::finish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void wordPlayer::takeCube(GameObject& cube) {
  // cubeCount is still the old count here, so with two cubes held the new one goes into slot 3.
  GameObject* taken = gates::stackCube(slots(), cubeCount, cubePrefab, gameObject());
  if (!taken) return;  // a full column (or a count outside it) leaves the track cube standing
  auto* to = taken->get<wordCubePlayer>();
  auto* from = cube.get<wordCube>();
  if (to && from) to->letter = from->letter;
  // Hidden only once a slot was found, so that a cube is either in the column or still on the
  // track.
  cube.setActive(false);
  ++cubeCount;
  checkCube();
}

void wordPlayer::loseCube(GameObject& bad) {
  bad.setActive(false);
  --cubeCount;
  checkCube();
}

// Taken once: `done` also stops the runner.
void wordPlayer::finish(GameObject&) {
  if (done) return;
  done = true;
  // Must come before the copying below, since it fills os1 to os11 from the cubes.
  checkLetter();
  std::string column[kSlots], target[kSlots];
  for (int i = 0; i < kSlots; ++i) {
    column[i] = this->*kColumn1to11[i];
    target[i] = this->*kTarget1to11[i];
  }
  percent = wordPercent(totalLetter, column, target);
  // The limit is inclusive: three right letters of four make exactly 75 and win.
  if (percent >= kTarget) {
    kit::showAll({winButton, winPar});
    kit::raiseLevel(level);
    if (percent > kFull) percent = 100;
  } else {
    kit::show(failButton);
  }
  percentText->text = "You did " + str(percent) + "% correct";
}

// Slot 1 holds the first cube picked up. A position without a cube keeps the "X" that start gave
// it.
void wordPlayer::checkLetter() {
  for (int i = 1; i <= kSlots; ++i) {
    GameObject* cube = findWithTag(gates::slotTag(i));
    auto* c = cube ? cube->get<wordCubePlayer>() : nullptr;
    if (c) this->*kColumn1to11[i - 1] = c->letter;
  }
}

void wordPlayer::begin() {
  began = true;
  kit::hide(beginButton);
  animate(animWalk);
}

void wordPlayer::next() { kit::loadNext(kRotation, level); }

void wordPlayer::restart() { kit::restartScene(); }

// Each refresh after a decrease takes away the cube just given up, the newest at the bottom.
void wordPlayer::checkCube() {
  auto column = slots();
  if (cubeCount == 0) {
    gates::setHeight(puppet->transform(), kRiderWithoutCubes);
    animate(animWalk);
    gates::dropSlot(column, 1);
    return;
  }
  // The debug keys can take the count outside the slots; nothing is laid or dropped then.
  if (cubeCount < 1 || cubeCount > kSlots) return;
  gates::layColumn(column, cubeCount, puppet->transform(), kLayout);
  // The rider stops walking when it first stands on a cube. Higher counts leave the animation as
  // it is, since the column normally grows through 1.
  if (cubeCount == 1) animate(animIdle);
  // Going from 3 to 2 lays slots 1 and 2 and drops slot 3. With all eleven filled there is no next
  // slot to drop.
  if (cubeCount < kSlots) gates::dropSlot(column, cubeCount + 1);
}

void wordPlayer::animate(const Controller& controller) { gates::animatePuppet(puppet, controller); }

// --- cubes ---

void wordCube::start() { wordText->text = letter; }

void wordCubePlayer::start() {
  // takeCube writes the letter after the cube has been made, so the label is filled a moment
  // later.
  invoke(&wordCubePlayer::setText, kTextDelay);
  levelName = Scenes::active();
  for (const SceneColour& s : kSceneColours)
    if (levelName == s.scene)
      if (auto* mesh = gameObject().get<MeshRenderer>()) mesh->setMaterial(this->*s.material);
}

void wordCubePlayer::setText() { wordText->text = letter; }
