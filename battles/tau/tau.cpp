#include "battles/tau/tau.h"

#include <algorithm>
#include <cmath>

#include "common/effects.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"

using namespace engine;

namespace {

// --- crosshair ---

constexpr float kCursorStep = 0.1f;  // per fixed step at full deflection
constexpr float kMinX = -1.95f, kMaxX = 1.7f;
constexpr float kMinY = -2, kMaxY = 1;
// Upper ends of the bands by distance from x = 0; a point on an end belongs to the inner band.
constexpr float kBandEnds[] = {0.1f, 0.5f, 1, 1.5f};

// --- gun ---

constexpr float kPitch = 5;
constexpr int kBandDegrees = 2;
constexpr int kWidestBand = 7;
constexpr float kChargeStep = 0.75f;  // per frame while held
constexpr float kFullCharge = 100;
constexpr float kReloadTime = 0.5f;
constexpr float kShotShown = 0.35f;

// A release above `above` (and at or below the next row's) shows the row's shot.
struct ShotBand {
  float above;
  Ref<GameObject> tauGun::*shot;
};
constexpr ShotBand kShots[] = {{90, &tauGun::fire4}, {60, &tauGun::fire3}, {35, &tauGun::fire2}, {15, &tauGun::fire}};

// The gauge shows the first row the charge reaches; c10 is above 0 only.
struct GaugeBand {
  float atLeast;
  std::string tauGun::*sprite;
};
constexpr GaugeBand kGauge[] = {{90, &tauGun::c1}, {80, &tauGun::c2}, {70, &tauGun::c3},
                                {60, &tauGun::c4}, {50, &tauGun::c5}, {40, &tauGun::c6},
                                {30, &tauGun::c7}, {20, &tauGun::c8}, {10, &tauGun::c9}};

const kit::SceneRotation kRotation{{"tau2", "tau3", "tau4"}, {"tau3", "tau4"}};

// --- enemy ---

constexpr float kRetargetPeriod = 0.5f;
constexpr float kStunDelay = 0.5f;
constexpr float kEffectRaise = 2;

struct HitRow {
  const char* tag;
  float damage;
  bool stuns;  // re-targets after a while and shrinks by the hit points left
};
constexpr HitRow kHits[] = {
    {"fire", 25, true}, {"fire2", 50, true}, {"fire3", 75, true}, {"fire4", 100, false}, {"obstacle", 200, false}};

struct SizeRow {
  float hp;
  float scale;
};
constexpr SizeRow kSizes[] = {{75, 13.5f}, {50, 13}, {25, 12.5f}};

}  // namespace

// --- enemy ---

void tauEnemy::start() {
  player = findWithTag("Player");
  agent = gameObject().get<NavMeshAgent>();
  invokeRepeating(&tauEnemy::setTarget, 0, kRetargetPeriod);
  agent->setEnabled(true);
}

void tauEnemy::setTarget() {
  if (hp > 0) agent->setDestination(player->transform().position());
}

// A stun falls due 0.5 s after the hit, by when the enemy may be dead and hidden.
void tauEnemy::stun() {
  if (hp <= 0 || !gameObject().activeInHierarchy()) return;
  agent->setEnabled(true);
  agent->setDestination(player->transform().position());
}

void tauEnemy::checkSize() {
  for (const SizeRow& row : kSizes)
    if (hp == row.hp) transform().setLocalScale(vec3(row.scale));
}

void tauEnemy::onTriggerEnter(GameObject& other) {
  for (const HitRow& row : kHits)
    if (other.compareTag(row.tag)) hitBy(row.damage, row.stuns);
  if (other.compareTag("Player")) reachPlayer(other);
}

void tauEnemy::hitBy(float damage, bool stuns) {
  hp -= damage;
  if (!stuns) return;
  invoke(&tauEnemy::stun, kStunDelay);
  checkSize();
}

// Only the charge cannon's gun loses to an enemy; elsewhere the "Player" object decides what
// a touch does.
void tauEnemy::reachPlayer(GameObject& target) {
  if (hp <= 0) return;
  if (tauGun* gun = target.get<tauGun>()) {
    reachedGun_ = true;
    gun->fail();
  }
}

// Hit points may fall far below 0 (an obstacle takes 200); the death runs once all the same.
// An enemy that got to the gun has lost the level, so even its death in the same step does not
// count towards the win.
void tauEnemy::update() {
  if (hp > 0 || done) return;
  done = true;
  kit::spawnEffect(par, transform().position() + vec3(0, kEffectRaise, 0), kIdentity);
  gameObject().setActive(false);
  if (reachedGun_) return;
  if (tauCheck* check = checker ? checker->get<tauCheck>() : nullptr) --check->count;
}

// --- crosshair ---

int horizontalBand(float x) {
  int band = 0;
  for (float end : kBandEnds)
    if (std::fabs(x) > end) ++band;
  return x < 0 ? -band : band;
}

// The step is per physics step, so the crosshair's speed follows the fixed rate, not the frames.
void tauCursor::fixedUpdate() {
  desiredPos = vec3(joystick->horizontal() * kCursorStep, joystick->vertical() * kCursorStep, 0);
  transform().setPosition(transform().position() + desiredPos);
}

void tauCursor::update() {
  vec3 p = transform().position();
  p.x = std::clamp(p.x, kMinX, kMaxX);
  p.y = std::clamp(p.y, kMinY, kMaxY);
  transform().setPosition(p);
  hor = horizontalBand(p.x);
}

// --- gun ---

void tauGun::start() { level = kit::openLevel(); }

void tauGun::update() {
  kit::showLevel(levelText, level);
  if (const tauCursor* cursor = crosshair->get<tauCursor>()) {
    int band = cursor->hor;
    if (band >= -kWidestBand && band <= kWidestBand) horRotation = kBandDegrees * band;
  }
  transform().setEulerAngles({kPitch, static_cast<float>(horRotation), 0});

  // Per frame, not scaled by the frame time: the charge rate follows the frame rate.
  if (isCharging) charge += kChargeStep;
  if (charge > kFullCharge) charge = kFullCharge;
  chargeImage->sprite = gaugeSprite();
}

const std::string& tauGun::gaugeSprite() const {
  for (const GaugeBand& row : kGauge)
    if (charge >= row.atLeast) return this->*row.sprite;
  return charge > 0 ? c10 : cEmpty;
}

Ref<GameObject> tauGun::shotFor(float at) const {
  for (const ShotBand& row : kShots)
    if (at > row.above) return this->*row.shot;
  return {};
}

void tauGun::chargeIt() {
  insText->text = "";
  if (!fired) isCharging = true;
}

// A release at 15 or less fires nothing but still reloads.
void tauGun::chargeStop() {
  if (!isCharging) return;
  isCharging = false;
  fired = true;
  invoke(&tauGun::reload, kReloadTime);
  if (Ref<GameObject> shot = shotFor(charge)) kit::show(shot);
  invoke(&tauGun::resetPar, kShotShown);
  charge = 0;
}

void tauGun::reload() { fired = false; }

void tauGun::resetPar() {
  for (const auto& shot : {fire, fire2, fire3, fire4}) kit::hide(shot);
}

void tauGun::fail() {
  kit::show(failButton);
  kit::stopTime();
  kit::hide(chargeImageObj);
  kit::hide(chargeTextObj);
}

void tauGun::next() { kit::loadNext(kRotation, level); }

void tauGun::restart() { kit::restartScene(); }

// --- win ---

void tauCheck::start() { level = kit::readLevel(); }

// No done flag: while no enemy is left this repeats every frame and writes the same level.
void tauCheck::update() {
  if (count != 0) return;
  kit::show(winCanvas);
  kit::show(winPar);
  kit::stopTime();
  kit::hide(chargeImageObj);
  kit::hide(chargeTextObj);
  kit::raiseLevel(level);
}
