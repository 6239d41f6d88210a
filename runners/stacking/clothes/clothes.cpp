/*
 * Runs a clothes-stacking track and the ironing finale after it. Touching a tagged zone changes
 * the runner's piece count, and the stack display follows, painting a piece as it is shown. The
 * runner's finish stops it, switches cameras and, after a delay, lets the iron move. The iron
 * counts the spots it crosses, and at its own finish reads the runner's piece count to work out
 * the score and stops time. The stored level goes up only when the next button is pressed.
 */
#include "runners/stacking/clothes/clothes.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/stacking/common/paint.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 7;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.6f;
constexpr float kMaxX = 1.6f;
constexpr int kObstaclePieces = 4;
constexpr float kIronDelay = 1;

constexpr float kIronForward = 12;
constexpr float kIronSteer = 14;
constexpr float kIronMinX = -1.3f;
constexpr float kIronMaxX = 1.3f;
constexpr float kBonusShown = 1.5f;
// The final score's luck: a random integer from -6 to 5.
constexpr int kLuckFrom = -6;
constexpr int kLuckTo = 5;

// From level 3 on a draw of 0 to 2 picks the scene; 2 leads to "clothes" too, so every press
// of the next button loads a level.
const kit::SceneRotation kRotation{{"clothes2", "clothes"}, {"clothes", "clothes2", "clothes"}};

// Colour codes from 1 and their materials.
template <class T>
const MaterialRef* colourMaterial(const T& self, int color) {
  // Works for the runner and the pickups alike, as both have members of these names. Code 1 is
  // element 0; a code outside 1 to 3 gives null, which callers take as no change of colour.
  static constexpr MaterialRef T::*kMaterials[] = {&T::green, &T::blue, &T::pink};
  return color >= 1 && color <= 3 ? &(self.*kMaterials[color - 1]) : nullptr;
}

}  // namespace

// --- the runner ---

void playerClothes::start() {
  level = kit::openLevel();
  clotchesCount = 0;
  rb = gameObject().get<Rigidbody>();
  stack_.items.assign(c.begin(), c.end());
  // The hook reads `currentMat` at the moment a piece is shown, so the material must be set before
  // the refresh.
  stack_.onShow = [this](int, GameObject& piece) { runners::paint(&piece, currentMat); };
}

void playerClothes::update() {
  kit::showLevel(levelText, level);
  desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  // The handlers refresh with the raw count, which may be 21 or below zero for a moment; this
  // brings it back in range before the next change builds on it.
  clotchesCount = std::clamp(clotchesCount, 0, stack_.size());
}

void playerClothes::fixedUpdate() {
  if (began && !finished) runners::moveForward(transform(), kForwardSpeed);
}

void playerClothes::onTriggerEnter(GameObject& other) {
  // The iron has a table of its own for the tags "good" and "finish", so the same tag means a
  // garment here and an ironing spot there.
  static const kit::TagContact<playerClothes> kContacts[] = {
      {"good", &playerClothes::takeGood},
      {"obstacle", &playerClothes::hitObstacle},
      {"finish", &playerClothes::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

// A piece of another colour code keeps the colour of the piece before it.
void playerClothes::takeGood(GameObject& piece) {
  if (auto* clothes = piece.get<clothesClothes>())
    if (const MaterialRef* m = colourMaterial(*this, clothes->color)) currentMat = *m;
  piece.setActive(false);
  // Counted up before the refresh, so that the new piece is the one shown.
  ++clotchesCount;
  checkClothes();
}

void playerClothes::hitObstacle(GameObject&) {
  // Five pieces become one; three or fewer leave an empty stack, and the negative count lasts
  // until `update` bounds it.
  kit::countBy(clotchesCount, -kObstaclePieces, [this] { checkClothes(); });
}

void playerClothes::crossFinish(GameObject&) {
  // Ends the forward motion without stopping time, which the delayed call and the iron's run still
  // need.
  finished = true;
  kit::hide(cam1);
  kit::show(cam2);
  invoke(&playerClothes::moveIron, kIronDelay);
}

void playerClothes::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerClothes::next() {
  // Stores the raised level first; the scene is still chosen by the level read at the start. Level
  // 1 stores 2 and loads "clothes2".
  kit::raiseLevel(level);
  kit::loadNext(kRotation, level);
}

// A piece shown takes the current colour and keeps it, so the stack shows the colours it was
// built in.
void playerClothes::checkClothes() { stack_.refreshIncremental(clotchesCount); }

void playerClothes::moveIron() {
  // With no iron, or an object without the component, nothing happens.
  if (auto* i = iron ? iron->get<clothesIron>() : nullptr) i->canMove = true;
}

void clothesClothes::start() {
  if (const MaterialRef* m = colourMaterial(*this, color)) runners::paint(&gameObject(), *m);
}

// --- the ironing finale ---

void clothesIron::start() {
  if (bonusText) bonusText->text.clear();
  // Found by tag once, because the final score needs the runner's stack.
  player = findWithTag("Player");
}

void clothesIron::update() {
  if (canMove) desiredPos = runners::steer(transform(), joystick, kIronSteer);
  runners::clampX(transform(), kIronMinX, kIronMaxX);
}

void clothesIron::fixedUpdate() {
  if (canMove) runners::moveForward(transform(), kIronForward);
}

void clothesIron::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<clothesIron> kContacts[] = {
      {"good", &clothesIron::ironSpot},
      {"finish", &clothesIron::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void clothesIron::ironSpot(GameObject& spot) {
  if (steamPar) world().instantiate(steamPar, spot.transform().position(), glm::identity<quat>());
  ++bonus;
  if (bonusText) bonusText->text = "X" + str(bonus);
  invoke(&clothesIron::disableText, kBonusShown);
}

void clothesIron::crossFinish(GameObject&) {
  // Without a runner the stack counts as 0 and the score is the luck alone.
  auto* runner = player ? player->get<playerClothes>() : nullptr;
  int stack = runner ? runner->clotchesCount : 0;
  // The upper bound of the draw is exclusive, hence the + 1. Three spots, six pieces and a draw of
  // 0 give 18; with no spots ironed the score can be as low as -6.
  finalScore = bonus * stack + Random::rangeInt(kLuckFrom, kLuckTo + 1);
  kit::showAll({winButton, winPar});
  if (finalText) finalText->text = "Final Score: " + str(finalScore);
  kit::stopTime();
}

void clothesIron::disableText() {
  if (bonusText) bonusText->text.clear();
}
