#include "runners/stacking/particle/particle.h"

#include <algorithm>

#include "common/contacts.h"
#include "common/counting.h"
#include "common/level_flow.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 6.5f;
constexpr float kSteerSpeed = 11.5f;
constexpr float kMinX = -2.5f;
constexpr float kMaxX = 2.5f;
constexpr float kGoodRate = 4;
constexpr float kBadRate = 5;
constexpr float kDebugRate = 1;
constexpr float kRatePerHit = 0.3f;

// The level plays no part: every level picks either track at random.
const char* const kTracks[] = {"particle", "particle2"};

}  // namespace

// --- runner controller ---

void particlePlayer::start() {
  Time::setTimeScale(1);
  parSt = getComponent<ParticleSystem>();
  rateSpeed = 0;
  level = kit::readLevel();
  kit::showLevel(levelText, level);
}

void particlePlayer::update() {
  // Hits of the last frame may have left the rate below 0 until this frame's floor; the
  // stream stops then rather than being handed a negative rate.
  parSt->emissionRate = std::max(rateSpeed, 0.0f);
  Log::info(str(parSt->particleCount()));
  if (Input::getKeyDown("space")) rateSpeed -= kDebugRate;
  desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  kit::floorCounter(rateSpeed);
}

void particlePlayer::fixedUpdate() {
  if (began) runners::moveForward(transform(), kForwardSpeed);
}

void particlePlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<particlePlayer> kContacts[] = {
      {"good", &particlePlayer::takeGood},
      {"bad", &particlePlayer::takeBad},
      {"wc", &particlePlayer::hitWall},
      {"finish", &particlePlayer::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void particlePlayer::takeGood(GameObject& pickup) {
  pickup.setActive(false);
  rateSpeed += kGoodRate;
}

void particlePlayer::takeBad(GameObject& pickup) {
  pickup.setActive(false);
  rateSpeed -= kBadRate;
}

void particlePlayer::hitWall(GameObject&) {
  kit::stopTime();
  kit::show(failButton);
}

void particlePlayer::crossFinish(GameObject&) {
  kit::stopTime();
  kit::showAll({winButton, winPar});
  kit::raiseLevel(level);
}

void particlePlayer::begin() {
  began = true;
  kit::hide(beginButton);
}

void particlePlayer::next() {
  int pick = Random::rangeInt(0, 2);
  if (pick == 0 || pick == 1) Scenes::load(kTracks[pick]);
}

void particlePlayer::restart() { kit::restartScene(); }

// --- blocks ---

void particleCube::update() {
  hpText->text = str(hp);
  if (hp <= 0) gameObject().setActive(false);
}

// Only the runner's own stream wears a block down; effects of other systems pass for nothing.
void particleCube::onParticleCollision(GameObject& emitter) {
  if (!emitter.compareTag("Player")) return;
  --hp;
  if (auto* runner = player ? player->get<particlePlayer>() : nullptr) runner->rateSpeed -= kRatePerHit;
}
