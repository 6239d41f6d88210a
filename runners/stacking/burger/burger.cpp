/*
 * Runs the burger player: steering and forward motion, the stack of layers, and the finish.
 * Contacts arrive in onTriggerEnter, which picks a handler by the other object's tag. The handlers
 * share objectCount, which serves as the score, the next free slot in obj and the height of the
 * next layer. A new layer is made at its world position over the runner, and its own start() then
 * lowers it and hangs it under the carried parent.
 */
#include "runners/stacking/burger/burger.h"

#include "common/contacts.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 8;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.7f;
constexpr float kMaxX = 1.7f;
constexpr float kFirstLayer = 0.6f;
constexpr float kLayerStep = 0.2f;
constexpr vec3 kObstacleParAt{0, 0.5f, 0.5f};

// Levels 1, 2 and 3 lead to burger2, burger1 and burger2; later levels draw from the second list.
const kit::SceneRotation kRotation{{"burger2", "burger1", "burger2"}, {"burger1", "burger2"}};

// Each pickup tag with the template of the layer it makes.
struct Ingredient {
  std::string_view tag;
  Template burgerPlayer::*layer;
};
// The tags here must match those sent to takeIngredient in onTriggerEnter; a tag missing here
// would hide the pickup without counting it.
const Ingredient kIngredients[] = {
    {"meat", &burgerPlayer::meat},
    {"cheese", &burgerPlayer::cheese},
    {"tomato", &burgerPlayer::tomato},
    {"greens", &burgerPlayer::greens},
};

}  // namespace

void burgerPlayer::start() { level = kit::openLevel(); }

void burgerPlayer::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  // Clamping follows steering, so no frame ends with the runner outside the range.
  runners::clampX(transform(), kMinX, kMaxX);
  kit::showLevel(levelText, level);
}

void burgerPlayer::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void burgerPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<burgerPlayer> kContacts[] = {
      {"meat", &burgerPlayer::takeIngredient},   {"cheese", &burgerPlayer::takeIngredient},
      {"tomato", &burgerPlayer::takeIngredient}, {"greens", &burgerPlayer::takeIngredient},
      {"obstacle", &burgerPlayer::hitObstacle},  {"finish", &burgerPlayer::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

// The first layer stands at 0.6, the twentieth at 0.6 + 0.2 * 19 = 4.4.
float burgerPlayer::layerHeight(int layers) { return kFirstLayer + kLayerStep * static_cast<float>(layers); }

const char* burgerPlayer::verdict(int count) {
  if (count <= 3) return "A small size burger";
  if (count <= 7) return "A medium size burger!";
  if (count <= 11) return "A big size burger!!";
  return "A huge size burger!!!";
}

// A full stack takes no more layers, but every ingredient still counts towards the verdict.
void burgerPlayer::takeIngredient(GameObject& pickup) {
  pickup.setActive(false);
  for (const Ingredient& i : kIngredients) {
    if (!pickup.compareTag(i.tag)) continue;
    if (objectCount >= 0 && objectCount < kSlots) {
      vec3 at = transform().position() + vec3(0, layerHeight(objectCount), 0);
      obj[static_cast<size_t>(objectCount)] = &instantiate(this->*i.layer, at, kIdentity);
    }
    ++objectCount;
    return;
  }
}

// The layer knocked off is only hidden; the next layer made at its height takes its slot. Past
// a full stack the count stays where it is, so the layers shown never run ahead of it.
void burgerPlayer::hitObstacle(GameObject& obstacle) {
  obstacle.setActive(false);
  kit::spawnEffect(obstaclePar, transform().position() + kObstacleParAt, kIdentity);
  // An empty stack has no slot objectCount - 1 to hide.
  if (objectCount >= 1 && objectCount <= kSlots) {
    kit::hide(obj[static_cast<size_t>(objectCount - 1)]);
    --objectCount;
  }
}

void burgerPlayer::crossFinish(GameObject&) {
  kit::showAll({winPar, winButton});
  kit::stopTime();
  // The field level keeps the value start() read, so next() chooses by the level just played.
  kit::raiseLevel(level);
  finishText->text = verdict(objectCount);
  // Inside this class burgerHead names the template member, not the behaviour class. Past 20 no
  // bun top is made: a count of 25 would place it at 5.6, far above the last layer at 4.4.
  if (objectCount >= 0 && objectCount <= kSlots)
    instantiate(burgerHead, transform().position() + vec3(0, layerHeight(objectCount), 0), kIdentity);
}

void burgerPlayer::begin() {
  began = true;
  kit::hide(beginButton);
}

void burgerPlayer::next() { kit::loadNext(kRotation, level); }

void burgerIngredient::start() {
  transform().setPosition(transform().position() - vec3(0, drop_, 0));
  parentO = findWithTag("objects parent");
  // With no such parent the layer is lowered but not attached.
  if (parentO) gameObject().setParent(parentO.get());
}
