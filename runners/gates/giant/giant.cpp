/*
 * Runs the giant, its attack zones, the opponents and the speech bubbles. Trigger contacts change
 * the giant's state, and update() and fixedUpdate() act on it: `began`, `done` and `attacking`
 * together decide whether it walks. An attack zone sets `attacking` and sends its opponents, whose
 * touch then leads to fight() on each physics step. fight() spends hit points on both sides and
 * detects the lost run, while update() turns spent hit points into a lost size and ends an attack
 * that has gone quiet. A change of `size` has to be followed by checkSize(), which clamps it and
 * sets the scale.
 */
#include "runners/gates/giant/giant.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/puppet.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 5.5f;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.7f;
constexpr float kMaxX = 1.7f;

constexpr int32_t kStartSize = 4;
constexpr int32_t kGateSizes = 5;
constexpr int32_t kMaxSize = 21;
constexpr float kFullHp = 100;

// The attack timer counts frames, not seconds: 144 frames without a contact pass 11.5.
constexpr float kIdleStep = 0.08f;
constexpr float kIdleLimit = 11.5f;
constexpr float kOpponentHitMin = 0.8f;
constexpr float kOpponentHitMax = 1;
constexpr float kGiantHitMin = 0.55f;
constexpr float kGiantHitMax = 0.65f;

constexpr vec3 kBubbleAt{0.75f, 2, 0};
constexpr vec3 kEffectAt{0, 1, 0};
constexpr float kBubbleFor = 2;

const quat kNoRotation{1, 0, 0, 0};

// Zones send their opponents only in these group sizes.
constexpr int32_t kGroupSizes[] = {5, 7, 8, 9, 10, 15, 20};

const kit::SceneRotation kRotation{{"giant2", "giant"}, {"giant", "giant2"}};

// Up to 16 the giant grows 0.05 a size; 17 shows as 16, and the sizes above it go on from there.
float scaleFor(int32_t size) {
  // Size 4 gives 0.5 + 0.2 = 0.7, sizes 16 and 17 both give 1.3, and 21 gives 1.5.
  if (size <= 16) return 0.5f + 0.05f * static_cast<float>(size);
  return 0.5f + 0.05f * static_cast<float>(size - 1);
}

}  // namespace

// --- the giant ---

void playerGiant::start() {
  level = kit::openLevel();
  hp = kFullHp;
  size = kStartSize;
  checkSize();
  animate(animIdle);
}

void playerGiant::update() {
  // Steering does not wait for `began`, so the giant can be moved sideways before it starts to
  // walk.
  if (!done && !attacking) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  if (attacking && !done) idleTime += kIdleStep;
  if (idleTime > kIdleLimit) endAttack();
  // loseSize() refills hp, so one spent bar costs one size and not one size a frame.
  if (hp <= 0) loseSize();
  // A debug trace of the attack timer, one line each time it moves.
  if (idleTime != loggedIdle_) {
    loggedIdle_ = idleTime;
    Log::info("idleTime " + str(idleTime));
  }
  kit::showLevel(levelText, level);
}

void playerGiant::fixedUpdate() {
  if (began && !done && !attacking) runners::moveForward(transform(), kForwardSpeed);
}

void playerGiant::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerGiant> kContacts[] = {
      {"good", &playerGiant::grow},
      {"bad", &playerGiant::shrink},
      {"case", &playerGiant::attackZone},
      {"finish", &playerGiant::finish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerGiant::onTriggerStay(GameObject& other) {
  if (other.compareTag("opponent")) fight(other);
}

void playerGiant::grow(GameObject&) {
  size += kGateSizes;
  checkSize();
}

void playerGiant::shrink(GameObject&) {
  size -= kGateSizes;
  checkSize();
}

void playerGiant::attackZone(GameObject& zone) {
  // The giant is centred before the zone sends its group, because each opponent reads the giant's
  // position once as its goal and does not update it later.
  vec3 p = transform().position();
  transform().setPosition({0, p.y, p.z});
  if (auto* attacker = zone.get<giantAttacker>()) attacker->attack();
  attacking = true;
  animate(animIdle);
}

void playerGiant::finish(GameObject&) {
  done = true;
  animate(animDance);
  // Time keeps running here, unlike in fail(), so the dance goes on behind the win button.
  kit::showAll({winButton, winPar});
  kit::raiseLevel(level);
}

void playerGiant::fight(GameObject& opponent) {
  idleTime = 0;
  animate(animPunch);
  // An opponent starts with 100 hit points, so it lasts 100 to 125 contacts and costs the giant
  // about 55 to 81 hit points in that time.
  if (auto* o = opponent.get<giantOpponent>()) o->hp -= Random::rangeReal(kOpponentHitMin, kOpponentHitMax);
  hp -= Random::rangeReal(kGiantHitMin, kGiantHitMax);
  // Several opponents hit in one step; the run fails once.
  if (hp <= 0 && size <= 0 && !done) fail();
}

void playerGiant::fail() {
  done = true;
  Time::setTimeScale(0);
  if (bubNo) instantiate(bubNo, transform().position() + kBubbleAt, kNoRotation, &gameObject());
  kit::hide(bodyPart);
  kit::hide(bodyPart2);
  if (greenPar) instantiate(greenPar, transform().position() + kEffectAt, kNoRotation);
  kit::show(failButton);
}

// The giant may still overlap the zone at this point. attackZone() runs on entry only, so walking
// on out of the zone does not start the attack again. The refill means that a bar partly spent in
// one fight is not carried into the next.
void playerGiant::endAttack() {
  attacking = false;
  idleTime = 0;
  transform().setRotation(kNoRotation);
  animate(animWalk);
  hp = kFullHp;
  bubble(Random::rangeInt(0, 2) == 1 ? bubNoOne : bubHaha);
}

void playerGiant::loseSize() {
  if (greenPar) instantiate(greenPar, transform().position() + kEffectAt, kNoRotation);
  --size;
  checkSize();
  hp = kFullHp;
}

void playerGiant::bubble(const Template& bubble) {
  if (bubble) instantiate(bubble, transform().position() + kBubbleAt, kNoRotation, &gameObject());
}

void playerGiant::checkSize() {
  if (size < 0) size = 0;
  // The size itself is not capped, only its effect on the scale: 17 + 5 = 22 is kept as 22 and
  // still shows at the 1.3 of size 17.
  if (size > kMaxSize) return;
  transform().setLocalScale(vec3(scaleFor(size)));
}

void playerGiant::begin() {
  kit::hide(beginButton);
  began = true;
  animate(animWalk);
}

void playerGiant::next() { kit::loadNext(kRotation, level); }

void playerGiant::restart() { kit::restartScene(); }

void playerGiant::animate(const Controller& controller) { gates::animatePuppet(puppet, controller); }

// --- attack zones and opponents ---

void giantAttacker::attack() {
  // The table also bounds the loop below: its largest entry, 20, equals the number of places that
  // opponents() returns.
  bool known = false;
  for (int32_t n : kGroupSizes) known = known || n == opCount;
  if (!known) return;
  auto ops = opponents();
  for (int32_t i = 0; i < opCount; ++i)
    // A defeated opponent is gone for good, even when the giant walks into its zone again.
    if (GameObject* o = ops[static_cast<size_t>(i)]->get(); o && o->activeInHierarchy())
      if (auto* opponent = o->get<giantOpponent>()) opponent->attack();
}

void giantOpponent::start() {
  agent = gameObject().get<NavMeshAgent>();
  player = findWithTag("Player");
}

void giantOpponent::update() {
  if (hp > 0) return;
  if (destroyPar) instantiate(destroyPar, transform().position() + kEffectAt, kNoRotation);
  // The object is hidden and not destroyed, so the zone's reference to it still holds and
  // giantAttacker::attack() can pass over it by its active state.
  gameObject().setActive(false);
}

void giantOpponent::onTriggerEnter(GameObject& other) {
  if (other.compareTag("Player")) gates::animatePuppet(puppet, animPunch);
}

void giantOpponent::attack() {
  canAttack = true;
  if (!agent) return;
  agent->setEnabled(true);
  if (player) agent->setDestination(player->transform().position());
}

// --- speech bubbles ---

void giantBubble::start() { invoke(&giantBubble::destroy, kBubbleFor); }

void giantBubble::destroy() { gameObject().setActive(false); }
