/*
 * Turns pickups into ball growth and full balls into scoops. Contacts change the current colour
 * and the size of the balls, while update() looks at those sizes each frame, resets a ball that
 * has grown past the limit and hands its colour to addIce() through latestBall. The kColours table
 * joins tags, balls, growth and materials, so the handlers loop over it instead of naming colours.
 * Losing a ball resets sizes only; iceCount and the cone keep what was made.
 */
#include "runners/stacking/iceshovel/iceshovel.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/stacking/common/paint.h"
#include "runners/stacking/common/scoop_cone.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 5;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.7f;
constexpr float kMaxX = 1.7f;
constexpr float kBallStart = 0.5f;
// A ball past this x scale becomes a scoop.
constexpr float kBallFull = 1;
constexpr float kDebugGrowth = 0.002f;

const kit::SceneRotation kRotation{{"ice1", "iceTwo"}, {"ice1", "iceTwo"}};

// Colour codes from 1: the pickups of the colour, the zone that picks it, its ball and how much
// each pickup grows it, the scoop's material and the shovel's.
struct BallColour {
  const char* pickup;
  const char* zone;
  Ref<GameObject> iceShovel::*ball;
  float growth;
  MaterialRef iceShovel::*scoop;
  MaterialRef iceShovel::*normal;
};
// The order is part of the logic: row i is colour code i + 1 in both color and latestBall. The
// orange tags go with the brown fields and the blue tags with the pink ones.
const BallColour kColours[] = {
    {"green", "greenZone", &iceShovel::greenBall, 0.016f, &iceShovel::matGreen, &iceShovel::matNormalGreen},
    {"orange", "orangeZone", &iceShovel::brownBall, 0.015f, &iceShovel::matBrown, &iceShovel::matNormalBrown},
    {"blue", "blueZone", &iceShovel::pinkBall, 0.015f, &iceShovel::matPink, &iceShovel::matNormalPink},
};
constexpr int kColourCount = static_cast<int>(std::size(kColours));

// Adds the same amount on each axis, so growth is linear and the ball keeps its proportions. A
// ball that is not set is ignored.
void grow(const Ref<GameObject>& ball, float by) {
  if (ball) ball->transform().setLocalScale(ball->transform().localScale() + vec3(by));
}

}  // namespace

void iceShovel::start() {
  color = 1;
  level = kit::openLevel();
  if (countText) countText->text.clear();
}

void iceShovel::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  kit::showLevel(levelText, level);
  if (Input::getKey("space")) grow(greenBall, kDebugGrowth);
  for (int i = 0; i < kColourCount; ++i) {
    const Ref<GameObject>& ball = this->*kColours[i].ball;
    // The limit must be passed, not just reached: 31 green pickups give 0.5 + 31 * 0.016 = 0.996
    // and the 32nd gives 1.012. Only the size is tested, whether or not the ball shows, so growth
    // from the debug key counts as well.
    if (!ball || ball->transform().localScale().x <= kBallFull) continue;
    ball->transform().setLocalScale(vec3(kBallStart));
    ball->setActive(false);
    // Raised before addIce(), which uses the count as the number of the new scoop.
    ++iceCount;
    latestBall = i + 1;
    addIce();
  }
}

void iceShovel::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void iceShovel::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<iceShovel> kContacts[] = {
      {"green", &iceShovel::takePickup},     {"orange", &iceShovel::takePickup},   {"blue", &iceShovel::takePickup},
      {"greenZone", &iceShovel::takeZone},   {"orangeZone", &iceShovel::takeZone}, {"blueZone", &iceShovel::takeZone},
      {"obstacle", &iceShovel::hitObstacle}, {"finish", &iceShovel::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

// A pickup of the runner's colour grows that ball, the only one shown; any other loses the
// ball and stays where it is.
void iceShovel::takePickup(GameObject& pickup) {
  for (int i = 0; i < kColourCount; ++i) {
    if (!pickup.compareTag(kColours[i].pickup)) continue;
    if (color != i + 1) {
      loseBall();
      return;
    }
    // Hides the other balls and shows this one before it grows, so the first pickup after a loss
    // brings the ball back into view.
    for (int j = 0; j < kColourCount; ++j) {
      const Ref<GameObject>& ball = this->*kColours[j].ball;
      if (ball) ball->setActive(i == j);
    }
    pickup.setActive(false);
    grow(this->*kColours[i].ball, kColours[i].growth);
  }
}

// The ball carried into the zone takes the zone's colour at the size it has.
void iceShovel::takeZone(GameObject& zone) {
  for (int i = 0; i < kColourCount; ++i) {
    if (!zone.compareTag(kColours[i].zone)) continue;
    color = i + 1;
    runners::paint(shovel, this->*kColours[i].normal);
    const Ref<GameObject>& next = this->*kColours[i].ball;
    for (int j = 0; j < kColourCount; ++j) {
      const Ref<GameObject>& shown = this->*kColours[j].ball;
      // Entering the zone of the current colour changes no ball, and with no ball showing only the
      // colour and the shovel change.
      if (j == i || !shown || !shown->activeSelf() || !next) continue;
      next->transform().setLocalScale(shown->transform().localScale());
      next->setActive(true);
      shown->setActive(false);
    }
  }
}

// The obstacle stays active, unlike a matching pickup, and can be hit again.
void iceShovel::hitObstacle(GameObject&) { loseBall(); }

void iceShovel::crossFinish(GameObject&) {
  kit::stopTime();
  // Ends both the steering in update() and the forward motion in fixedUpdate(), besides the
  // stopped time.
  done = true;
  kit::showAll({winButton, winPar});
  kit::raiseLevel(level);
  if (countText) countText->text = "You collected " + str(iceCount) + " ice cream balls";
}

// Resets the hidden balls along with the shown one, so whichever colour comes next starts from
// 0.5.
void iceShovel::loseBall() {
  for (const BallColour& c : kColours)
    if (const Ref<GameObject>& ball = this->*c.ball) {
      ball->transform().setLocalScale(vec3(kBallStart));
      ball->setActive(false);
    }
}

void iceShovel::begin() {
  began = true;
  kit::hide(beginButton);
}

void iceShovel::next() { kit::loadNext(kRotation, level); }

// Expects iceCount to include the new scoop already: 1 fills oBegin, 2 switches to the pair. A
// latestBall of 0 or outside the table shows nothing. Clearing it afterwards means a second call
// without a new ball adds no scoop.
void iceShovel::addIce() {
  const MaterialRef* m =
      latestBall >= 1 && latestBall <= kColourCount ? &(this->*kColours[latestBall - 1].scoop) : nullptr;
  if (m) runners::showScoop(oBegin, o, iceCount, *m);
  latestBall = 0;
}
