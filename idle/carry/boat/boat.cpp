/*
 * Runs the boat game: physics steps move the boat, frames turn it and refresh its texts, and
 * trigger contacts start everything else. Touching the dock or the drop-off starts a chain that
 * moves one passenger at a time, with currentPas as the count both chains share. Fares add to
 * money, which the upgrade ladders spend on capacity and speed. A census polls for the objects
 * still to be cleared and, when none is left, shows the win and loads the next scene after a
 * pause.
 */
#include "idle/carry/boat/boat.h"

#include "common/level_flow.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

constexpr int kFare = 10;

// clang-format off
// The capacity row's level label is built from the value itself ("LVL " and the capacity).
constexpr idle::LadderStep<int> kCapacitySteps[] = {
    {1, nullptr, 20, 2},
    {2, nullptr, 50, 3},
    {3, nullptr, 80, 4},
    {4, nullptr, 120, 5},
    {5, nullptr, 160, 6},
    {6},
};
// Every speed is a multiple of 0.25, which a float holds exactly.
constexpr idle::LadderStep<float> kSpeedSteps[] = {
    {3.5f, "LVL 1", 30, 3.75f},
    {3.75f, "LVL 2", 60, 4},
    {4, "LVL 3", 100, 4.25f},
    {4.25f, "LVL 4", 150, 4.5f},
    {4.5f, "LVL 5"},
};
// clang-format on
constexpr idle::UpgradeLadder<int> kCapacityLadder{kCapacitySteps, idle::PriceRule::atLeast};
constexpr idle::UpgradeLadder<float> kSpeedLadder{kSpeedSteps, idle::PriceRule::atLeast};

// In the order of idle::FenceSide.
using Push = void (boatPlayer::*)();
// Indexed by the number of the side that was hit, so a changed order would push the boat the wrong
// way.
constexpr Push kReposition[] = {&boatPlayer::repositionLeft, &boatPlayer::repositionRight, &boatPlayer::repositionUp,
                                &boatPlayer::repositionDown};

}  // namespace

// --- the boat ---

void boatPlayer::start() {
  level = kit::readLevel();
  money = Prefs::getInt(idle::kMoneyKey, 0);
  // The defaults of 1 and 3.5 are the first rungs of the two ladders, so a new player starts on a
  // row that exists.
  capacity = Prefs::getInt("capacity", 1);
  movespeed = Prefs::getFloat("speed", 3.5f);
  census.start(*this, &boatPlayer::checkRemaining);
  saving.start(*this, &boatPlayer::save);
}

// Stores the walk's result in desiredPos, which update() then turns the boat towards.
void boatPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  desiredPos = idle::walk(transform(), joystick, movespeed);
}

void boatPlayer::update() {
  idle::turnToward(transform(), desiredPos);
  idle::showMoney(moneyText, money);
  capacityText->text = str(currentPas) + "/" + str(capacity);
}

void boatPlayer::onTriggerEnter(GameObject& other) {
  // Whether there is room is checked on entry and again at each step, since the count changes in
  // between.
  if (other.compareTag("wc")) takeChain.enter(*this, currentPas < capacity);
  if (other.compareTag("sell")) releaseChain.enter(*this, currentPas > 0);
  stand.contactBegan(other, upgradeMenu);
  if (other.compareTag("bad")) {
    kit::show(failText);
    kit::stopTime();
  }
}

void boatPlayer::onTriggerStay(GameObject& other) {
  // Push back for as long as the contact lasts, and only if the other object is a fence side at
  // all.
  if (auto side = fence.side(other, idle::FencePushBack::When::contactPersists))
    (this->*kReposition[static_cast<int>(*side)])();
  if (stand.contactPersists(other)) writeRows();
}

void boatPlayer::onTriggerExit(GameObject& other) { stand.contactEnded(other, upgradeMenu); }

// The chains run on after the boat leaves the zone: only an empty dock or a full (or empty)
// boat ends them.
void boatPlayer::takePassenger() {
  // Null when no dock is set or it lacks the component. The condition below tests this first, so
  // an absent dock counts as an empty one.
  auto* dock = pasController ? pasController->get<boatPassengerController>() : nullptr;
  takeChain.step(*this, dock && dock->pasCount > 0 && currentPas < capacity, [&] {
    // The dock's count and pile change together with the boat's, so no passenger is in both places
    // or in neither.
    --dock->pasCount;
    dock->checkPas();
    ++currentPas;
    checkPas();
  });
}

void boatPlayer::releasePassenger() {
  releaseChain.step(*this, currentPas > 0, [&] {
    --currentPas;
    checkPas();
    money += kFare;
  });
}

void boatPlayer::checkPas() { kit::CountDisplay({pas, pas2, pas3, pas4, pas5, pas6}).refreshIncremental(currentPas); }

void boatPlayer::repositionLeft() { fence.push(transform(), idle::FenceSide::left); }
void boatPlayer::repositionRight() { fence.push(transform(), idle::FenceSide::right); }
void boatPlayer::repositionUp() { fence.push(transform(), idle::FenceSide::up); }
void boatPlayer::repositionDown() { fence.push(transform(), idle::FenceSide::down); }

void boatPlayer::writeRows() {
  capacityLevelText->text = "LVL " + str(capacity);
  // The empty Ref stands for the level label, which the line above has already written.
  kCapacityLadder.writeRow(capacity, Ref<Text>(), capacityPriceText);
  kSpeedLadder.writeRow(movespeed, speedLevelText, speedPriceText);
}

void boatPlayer::upgradeCapacity() { kCapacityLadder.buy(capacity, "capacity", money); }
void boatPlayer::upgradeSpeed() { kSpeedLadder.buy(movespeed, "speed", money); }
void boatPlayer::close() { idle::UpgradeStand::close(upgradeMenu); }

void boatPlayer::checkRemaining() {
  // The census goes on polling after the win, and done keeps the menu, the level raise and the
  // scene change from happening again.
  if (done || !census.none()) return;
  done = true;
  kit::showAll({winMenu, winPar});
  kit::raiseLevel(level);
  invoke(&boatPlayer::goNext, 2.5f);
}

// Level 1 moves on to "boat2"; every later win, and any level read from elsewhere, to "boat3".
void boatPlayer::goNext() { Scenes::load(level == 1 ? "boat2" : "boat3"); }

void boatPlayer::save() { idle::storeValue(idle::kMoneyKey, money); }

// --- the dock ---

void boatPassengerController::start() { checkPas(); }

void boatPassengerController::checkPas() {
  kit::CountDisplay({p, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15}).refreshIncremental(pasCount);
}

// --- obstacles ---

// Raised by 0 or 1 whole units, each as likely.
void boatRock::start() { transform().translate({0, static_cast<float>(Random::rangeInt(0, 2)), 0}, Space::world); }

void boatShark::update() {
  float dt = Time::deltaTime();
  // Without a point to circle the shark stays where it is.
  if (point) transform().rotateAround(point->transform().position(), kUp, 75 * dt);
  quat target = lookRotation(transform().up(), kUp);
  // The share of the turn made in a frame is the frame time, about 1/60 at 60 frames a second; the
  // clamp keeps a very long frame from overshooting.
  transform().setRotation(glm::slerp(transform().rotation(), target, clamp01(dt)));
}
