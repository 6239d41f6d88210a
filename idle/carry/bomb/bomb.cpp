#include "idle/carry/bomb/bomb.h"

#include <algorithm>
#include <cmath>

#include "common/level_flow.h"
#include "idle/common/walker.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

using namespace engine;

namespace {

constexpr float kStartSpeed = 2;
constexpr int kStartPower = 4;
constexpr float kRunAbove = 3.5f;  // walking speeds above it run
constexpr float kCountStep = 0.1f;
constexpr float kResultAfter = 1;
constexpr float kRestartAfter = 1.75f;
constexpr int kPayPerKill = 10;

constexpr float kCivilWalkSpeed = 1;
constexpr float kFleeSpeed = 4.5f;
constexpr float kFleeReach = 3;  // times the distance from the blast
constexpr float kTargetPause = 3;

// clang-format off
// Every speed is a multiple of 0.25, which a float holds exactly.
constexpr idle::LadderStep<float> kSpeedSteps[] = {
    {2, "LVL 1", 50, 2.25f},
    {2.25f, "LVL 2", 75, 2.5f},
    {2.5f, "LVL 3", 100, 2.75f},
    {2.75f, "LVL 4", 125, 3},
    {3, "LVL 5", 150, 3.25f},
    {3.25f, "LVL 6", 175, 3.5f},
    {3.5f, "LVL 7", 200, 3.75f},
    {3.75f, "LVL 8", 225, 4},
    {4, "LVL 9"},
};
// The power row's level label is built from the value ("LVL " and the power).
constexpr idle::LadderStep<int> kPowerSteps[] = {
    {1, nullptr, 75, 2},
    {2, nullptr, 125, 3},
    {3, nullptr, 175, 4},
    {4, nullptr, 225, 5},
    {5, nullptr, 275, 6},
    {6, nullptr, 325, 7},
    {7, nullptr, 375, 8},
    {8, nullptr, 425, 9},
    {9, nullptr, 475, 10},
    {10, nullptr, 525, 11},
    {11},
};
// clang-format on
constexpr idle::UpgradeLadder<float> kSpeedLadder{kSpeedSteps, idle::PriceRule::atLeast};
constexpr idle::UpgradeLadder<int> kPowerLadder{kPowerSteps, idle::PriceRule::atLeast};

// The blast zone's width for a power: 2.5 at power 2 up to 7 at power 11.
float zoneScale(int power) { return 1.5f + 0.5f * static_cast<float>(power); }

// Ten times the value to the nearest whole number, halves to the even one, then a tenth of
// that: the countdown's steps of 0.1 land on exact tenths, so ten of them reach 0.
float snapToTenth(float v) { return static_cast<float>(std::nearbyint(v * 10)) * 0.1f; }

Ref<Animator> animatorOf(const Ref<GameObject>& figure) {
  return Ref<Animator>(figure ? figure->get<Animator>() : nullptr);
}

}  // namespace

// --- the carrier ---

void bombPlayer::start() {
  // Every attempt starts from the base speed and power; money carries over.
  Prefs::setFloat("speed", kStartSpeed);
  Prefs::setInt("power", kStartPower);
  began = false;
  Time::setTimeScale(1);
  killedText->text.clear();
  money = Prefs::getInt(idle::kMoneyKey, 0);
  power = Prefs::getInt("power", 1);
  movespeed = Prefs::getFloat("speed", kStartSpeed);
  countdown = 1;
  setZoneScale();
}

void bombPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  if (began && !done) desiredPos = idle::walk(transform(), joystick, movespeed);
}

void bombPlayer::update() {
  idle::turnToward(transform(), desiredPos);
  idle::showMoney(moneyText, money);
  animCalculationSpeed =
      idle::swapAnimation(animatorOf(bodyParent), desiredPos, movespeed > kRunAbove ? animRun : animWalk, animIdle);
  if (animCalculationSpeed > 0) {
    countdown = 1;
    shallCount = false;
    cancelInvoke(&bombPlayer::count);
  } else if (began && !shallCount) {
    shallCount = true;
    count();
  }
  countdown = snapToTenth(countdown);
  countText->text.clear();
  if (countdown <= 0 && !done) blast();
  if (!began) writeRows();
}

void bombPlayer::onTriggerStay(GameObject& other) {
  fence.apply(transform(), other, idle::FencePushBack::When::contactPersists);
}

void bombPlayer::begin() {
  began = true;
  kit::hide(beginButton);
  kit::hide(upgradeMenu);
  if (instText) kit::hide(Ref<GameObject>(&instText->gameObject()));
}

void bombPlayer::writeRows() {
  kSpeedLadder.writeRow(movespeed, speedLevelText, speedPriceText);
  powerLevelText->text = "LVL " + str(power);
  kPowerLadder.writeRow(power, Ref<Text>(), powerPriceText);
}

void bombPlayer::upgradeSpeed() { kSpeedLadder.buy(movespeed, "speed", money); }

void bombPlayer::upgradePower() {
  if (kPowerLadder.buy(power, "power", money)) setZoneScale();
}

// Power 1 keeps the zone the scene gives it.
void bombPlayer::setZoneScale() {
  if (!exCollider || power < 2 || power > 11) return;
  float s = zoneScale(power);
  exCollider->transform().setLocalScale({s, 1, s});
}

void bombPlayer::count() {
  if (!shallCount) return;
  countdown -= kCountStep;
  invoke(&bombPlayer::count, kCountStep);
}

// Which civilians die is decided here, by the zone's overlap at this moment: the zone's own
// contacts would only arrive at the next physics step, after the rest have started to flee.
void bombPlayer::blast() {
  done = true;
  kit::show(power < 4 ? ex : power < 8 ? ex2 : ex3);
  kit::show(exCollider);
  kit::hide(bodyParent);
  std::vector<bombIdleCivil*> inside;
  if (auto* zone = exCollider ? exCollider->get<SphereCollider>() : nullptr) {
    Transform& z = exCollider->transform();
    vec3 scale = glm::abs(z.lossyScale());
    float radius = zone->radius * std::max({scale.x, scale.y, scale.z});
    for (Collider* c : Physics::overlapSphere(z.transformPoint(zone->center), radius, true))
      if (auto* civil = c->gameObject().get<bombIdleCivil>()) inside.push_back(civil);
  }
  vec3 from = transform().position();
  for (auto& o : gameObject().world().objects())
    if (auto* civil = o->get<bombIdleCivil>(); civil && civil->isActiveAndEnabled() && !civil->done) {
      if (std::find(inside.begin(), inside.end(), civil) != inside.end())
        civil->die();
      else
        civil->flee(from);
    }
  invoke(&bombPlayer::finish, kResultAfter);
}

void bombPlayer::finish() {
  killedText->text = killed > 0 ? "Killed: " + str(killed) : "Mission Failed!";
  money += killed * kPayPerKill;
  idle::storeValue(idle::kMoneyKey, money);
  invoke(&bombPlayer::restart, kRestartAfter);
}

void bombPlayer::restart() { kit::restartScene(); }

// --- a civilian ---

bombPlayer* bombIdleCivil::carrier() const { return player ? player->get<bombPlayer>() : nullptr; }

void bombIdleCivil::start() {
  agent = gameObject().get<NavMeshAgent>();
  if (idle || !agent) return;
  agent->setEnabled(true);
  if (auto a = animatorOf(bodyParent)) a->setController(animWalk);
  agent->setSpeed(kCivilWalkSpeed);
}

void bombIdleCivil::update() {
  bombPlayer* c = carrier();
  if (c && c->done && !done) flee(c->transform().position());
}

void bombIdleCivil::onTriggerEnter(GameObject& other) {
  if (other.compareTag("target") && canGetTarget && (&other == target.get() || &other == target2.get())) {
    const Ref<GameObject>& next = &other == target.get() ? target2 : target;
    if (agent && next) agent->setDestination(next->transform().position());
    curTarget = &other;
    canGetTarget = false;
    invoke(&bombIdleCivil::resetTarget, kTargetPause);
  }
  if (other.compareTag("wc") && !done) die();
}

void bombIdleCivil::resetTarget() { canGetTarget = true; }

void bombIdleCivil::die() {
  done = true;
  kit::hide(bodyParent);
  kit::show(splash);
  if (agent) agent->setSpeed(0);
  if (bombPlayer* c = carrier()) ++c->killed;
}

void bombIdleCivil::flee(vec3 from) {
  done = true;
  if (auto a = animatorOf(bodyParent)) a->setController(animRun);
  if (!agent) return;
  agent->setEnabled(true);
  agent->setSpeed(kFleeSpeed);
  vec3 at = transform().position();
  agent->setDestination(at + kFleeReach * (at - from));
}

// --- the restarter ---

void bombRestarter::start() { invoke(&bombRestarter::restart, 2); }

void bombRestarter::restart() { kit::restartScene(); }
