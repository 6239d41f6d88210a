#include "runners/stacking/ice/ice.h"

#include <climits>

#include "common/contacts.h"
#include "common/counting.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/stacking/common/scoop_cone.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 8.25f;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.7f;
constexpr float kMaxX = 1.7f;
constexpr vec3 kObstacleEffectOffset{0, 0.5f, 0.5f};

const kit::SceneRotation kRotation{{"ice1", "ice2", "ice2"}, {"ice1", "ice2"}};

struct Flavour {
  const char* tag;
  MaterialRef playerIce::*material;
};
const Flavour kFlavours[] = {
    {"ice brown", &playerIce::brown},
    {"ice white", &playerIce::white},
    {"ice red", &playerIce::red},
    {"ice green", &playerIce::green},
};

// The word at the finish: the first row whose top the scoop count does not pass.
struct FinishWord {
  int upTo;
  const char* text;
};
const FinishWord kFinishWords[] = {
    {2, "Not bad!"},
    {5, "Good!"},
    {8, "Nicely done!!"},
    {INT_MAX, "Very nice!!!"},
};

}  // namespace

void playerIce::start() { level = kit::openLevel(); }

void playerIce::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  kit::floorCounter(objCount);
  kit::showLevel(levelText, level);
}

void playerIce::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerIce::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerIce> kContacts[] = {
      {"ice brown", &playerIce::takeIce}, {"ice white", &playerIce::takeIce},    {"ice red", &playerIce::takeIce},
      {"ice green", &playerIce::takeIce}, {"obstacle", &playerIce::hitObstacle}, {"finish", &playerIce::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

// Scoop number `objCount` + 1 goes on the cone; past the twelfth the count still rises.
void playerIce::takeIce(GameObject& pickup) {
  pickup.setActive(false);
  for (const Flavour& f : kFlavours)
    if (pickup.compareTag(f.tag)) runners::showScoop(objBegin, obj, objCount + 1, this->*f.material);
  ++objCount;
}

void playerIce::hitObstacle(GameObject& obstacle) {
  if (obstaclePar)
    world().instantiate(obstaclePar, transform().position() + kObstacleEffectOffset, glm::identity<quat>());
  obstacle.setActive(false);
  checkObj();
}

void playerIce::crossFinish(GameObject&) {
  kit::showAll({winPar, winButton});
  kit::stopTime();
  kit::raiseLevel(level);
  for (const FinishWord& row : kFinishWords)
    if (objCount <= row.upTo) {
      if (finishText) finishText->text = row.text;
      break;
    }
}

void playerIce::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerIce::next() { kit::loadNext(kRotation, level); }

// The second scoop off puts the first back alone on the cone; a count past the pile hides
// nothing, and below one the count only falls (the frame's floor brings it back to 0).
void playerIce::checkObj() {
  if (objCount == 1) {
    kit::hide(objBegin);
  } else if (objCount == 2) {
    kit::hide(obj[0]);
    kit::hide(obj[1]);
    kit::show(objBegin);
  } else if (objCount >= 3 && objCount <= static_cast<int>(obj.size())) {
    kit::hide(obj[static_cast<size_t>(objCount - 1)]);
  }
  --objCount;
}
