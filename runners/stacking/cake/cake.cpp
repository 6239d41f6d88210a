#include "runners/stacking/cake/cake.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 6.75f;
constexpr float kSteerSpeed = 11;
constexpr float kMinX = -1.65f;
constexpr float kMaxX = 1.65f;
constexpr int kObstacleLayers = 2;

const kit::SceneRotation kRotation{{"cake2", "cake"}, {"cake", "cake2"}};

// The topped layers from the highest down, each with its layer number and its toppings.
struct ToppedLayer {
  int layer;
  playerCake::Strawberries playerCake::*straw;
  playerCake::Kiwis playerCake::*kiwi;
};
const ToppedLayer kToppedLayers[] = {
    {10, &playerCake::cake10straw, &playerCake::cake10kiwi},
    {9, &playerCake::cake9straw, &playerCake::cake9kiwi},
    {8, &playerCake::cake8straw, &playerCake::cake8kiwi},
    {7, &playerCake::cake7straw, &playerCake::cake7kiwi},
};

// Topping number `count` (from 1) of a row shows; counts past the row show nothing more.
template <size_t N>
void showTopping(const std::array<Ref<GameObject>, N>& row, int count) {
  if (count >= 1 && count <= static_cast<int>(N)) kit::show(row[static_cast<size_t>(count - 1)]);
}

}  // namespace

void playerCake::start() {
  level = kit::readLevel();
  cakeCount = 0;
  layers_.items.assign(cake.begin(), cake.end());
  checkCake();
  Time::setTimeScale(1);
}

void playerCake::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  kit::floorCounter(cakeCount);
}

void playerCake::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerCake::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerCake> kContacts[] = {
      {"good", &playerCake::takeGood},        {"straw", &playerCake::takeStraw},    {"kiwi", &playerCake::takeKiwi},
      {"obstacle", &playerCake::hitObstacle}, {"finish", &playerCake::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerCake::takeGood(GameObject& slice) {
  slice.setActive(false);
  ++cakeCount;
  checkCake();
}

void playerCake::takeStraw(GameObject& strawberry) {
  strawberry.setActive(false);
  ++strawCount;
  checkStraw();
}

void playerCake::takeKiwi(GameObject& kiwi) {
  kiwi.setActive(false);
  ++kiwiCount;
  checkKiwi();
}

// Two layers go in one step; the full refresh puts the cake right from any count in range.
void playerCake::hitObstacle(GameObject&) {
  cakeCount -= kObstacleLayers;
  checkCake();
}

void playerCake::crossFinish(GameObject&) {
  kit::stopTime();
  kit::showAll({finishButton, finishPar});
  kit::raiseLevel(level);
}

void playerCake::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerCake::next() { kit::loadNext(kRotation, level); }

void playerCake::checkCake() { layers_.refreshFull(cakeCount); }

int playerCake::topLayer() const {
  for (int i = 0; i < static_cast<int>(std::size(kToppedLayers)); ++i)
    if (layers_.shown(kToppedLayers[i].layer)) return i;
  return -1;
}

// The counts run on over every topping taken so far, so a new top layer carries on from
// the number the last one reached.
void playerCake::checkStraw() {
  int top = topLayer();
  if (top >= 0) showTopping(this->*kToppedLayers[top].straw, strawCount);
}

void playerCake::checkKiwi() {
  int top = topLayer();
  if (top >= 0) showTopping(this->*kToppedLayers[top].kiwi, kiwiCount);
}
