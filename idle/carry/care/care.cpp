#include "idle/carry/care/care.h"

#include "common/contacts.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

constexpr int kCapacity = 10;
constexpr float kDefaultSpeed = 4.25f;
constexpr int kPickupValue = 10;

// In the order of idle::FenceSide.
using Push = void (carePlayer::*)();
constexpr Push kReposition[] = {&carePlayer::repositionLeft, &carePlayer::repositionRight, &carePlayer::repositionUp,
                                &carePlayer::repositionDown};

// A task row: breads and milks wanted (a negative milk count leaves the milk task as it is),
// seconds on the countdown and money pickups released when it is fulfilled.
struct TaskRow {
  int bread;
  int milk;
  int time;
  int pickups;
};
constexpr int kNotSet = -1;
// clang-format off
constexpr TaskRow kTasks[] = {
    {3, kNotSet, 25, 5},
    {4, kNotSet, 30, 7},
    {2, 2,       25, 7},
    {4, 2,       30, 10},
};
// clang-format on
constexpr int kTaskRows = static_cast<int>(std::size(kTasks));

constexpr vec3 kPickupOffset{0, 1, -0.5f};
constexpr vec3 kFinishOffset{0, 0.5f, 0};
// Whole seconds a closed door waits, first after the scene opens and then after each task.
constexpr int kFirstWaitMin = 3, kFirstWaitMax = 7;
constexpr int kWaitMin = 4, kWaitMax = 9;
// The countdown text shows only these values.
constexpr int kShownTimeMin = 1, kShownTimeMax = 998;

// Icons and counts, once shown, stay shown for the next tasks.
void showAsked(const Ref<GameObject>& icon, const Ref<TextMesh>& count) {
  kit::show(icon);
  count->gameObject().setActive(true);
}

}  // namespace

// --- the carer ---

// Every care scene carries ten goods at most, whatever another game stored.
void carePlayer::awake() { Prefs::setInt("capacity", kCapacity); }

void carePlayer::start() {
  capacity = Prefs::getInt("capacity", kCapacity);
  money = Prefs::getInt(idle::kMoneyKey, 0);
  movespeed = Prefs::getFloat("speed", kDefaultSpeed);
  breads.clear();
  milks.clear();
  animator = gameObject().getInChildren<Animator>(true);
  saving.start(*this, &carePlayer::save);
}

void carePlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  desiredPos = began ? idle::walk(transform(), joystick, movespeed) : vec3(0);
}

void carePlayer::update() {
  idle::turnToward(transform(), desiredPos);
  if (animator) animCalculationSpeed = idle::swapAnimation(animator, desiredPos, animWalk, animIdle);
  idle::showMoney(moneyText, money);
}

void carePlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<carePlayer> kContacts[] = {{"bread", &carePlayer::reachBread},
                                                          {"milk", &carePlayer::reachMilk},
                                                          {"resident", &carePlayer::reachResident},
                                                          {"wc", &carePlayer::reachTrash}};
  kit::dispatchByTag(*this, kContacts, other);
}

void carePlayer::onTriggerStay(GameObject& other) {
  if (auto side = fence.side(other, idle::FencePushBack::When::contactPersists))
    (this->*kReposition[static_cast<int>(*side)])();
}

void carePlayer::onTriggerExit(GameObject& other) {
  static const kit::TagContact<carePlayer> kContacts[] = {{"bread", &carePlayer::leaveBread},
                                                          {"milk", &carePlayer::leaveMilk},
                                                          {"resident", &carePlayer::leaveResident},
                                                          {"wc", &carePlayer::leaveTrash}};
  kit::dispatchByTag(*this, kContacts, other);
}

// A full carer stays unmarked, so a counter entered full gives nothing later either.
void carePlayer::reachBread(GameObject&) {
  if (carried() >= capacity) return;
  atBread = true;
  increaseChain.enter(*this, true);
}

void carePlayer::reachMilk(GameObject&) {
  if (carried() >= capacity) return;
  atMilk = true;
  increaseChain.enter(*this, true);
}

void carePlayer::reachResident(GameObject& resident) {
  atResident = true;
  curResident = &resident;
  removeChain.enter(*this, true);
}

void carePlayer::reachTrash(GameObject&) {
  atTrash = true;
  trashChain.enter(*this, true);
}

void carePlayer::leaveBread(GameObject&) {
  atBread = false;
  increaseChain.leave(*this);
}

void carePlayer::leaveMilk(GameObject&) {
  atMilk = false;
  increaseChain.leave(*this);
}

void carePlayer::leaveResident(GameObject&) {
  atResident = false;
  curResident = nullptr;
  removeChain.leave(*this);
}

void carePlayer::leaveTrash(GameObject&) {
  atTrash = false;
  trashChain.leave(*this);
}

// Bread first when both counters are touched.
void carePlayer::increase() {
  bool room = carried() < capacity;
  if (atBread && room)
    increaseChain.step(*this, true, [&] { take(breads, breadPrefab, breadCount); });
  else if (atMilk && room)
    increaseChain.step(*this, true, [&] { take(milks, milkPrefab, milkCount); });
}

// The breads the task wants go first, then the milks.
void carePlayer::remove() {
  careResident* resident = curResident ? curResident->get<careResident>() : nullptr;
  if (!resident) return;
  if (breadCount > 0 && resident->breadTask > 0)
    removeChain.step(*this, true, [&] {
      give(breads, breadCount);
      --resident->breadTask;
    });
  else if (milkCount > 0 && resident->milkTask > 0)
    removeChain.step(*this, true, [&] {
      give(milks, milkCount);
      --resident->milkTask;
    });
}

// Dropping earns nothing.
void carePlayer::removeTrash() {
  if (breadCount > 0)
    trashChain.step(*this, true, [&] { give(breads, breadCount); });
  else if (milkCount > 0)
    trashChain.step(*this, true, [&] { give(milks, milkCount); });
}

void carePlayer::take(std::vector<Ref<GameObject>>& kind, const Template& item, int32_t& count) {
  stack.take(kind, item, gameObject(), spawnPos->transform());
  ++count;
}

void carePlayer::give(std::vector<Ref<GameObject>>& kind, int32_t& count) {
  if (stack.give(kind, spawnPos->transform())) --count;
}

void carePlayer::repositionLeft() { fence.push(transform(), idle::FenceSide::left); }
void carePlayer::repositionRight() { fence.push(transform(), idle::FenceSide::right); }
void carePlayer::repositionUp() { fence.push(transform(), idle::FenceSide::up); }
void carePlayer::repositionDown() { fence.push(transform(), idle::FenceSide::down); }

void carePlayer::save() { idle::storeValue(idle::kMoneyKey, money); }

void carePlayer::creditPickup(GameObject& target) {
  if (auto* carer = target.get<carePlayer>()) carer->money += kPickupValue;
}

// --- a resident ---

void careResident::start() {
  level = kit::readLevel();
  interval = Random::rangeInt(kFirstWaitMin, kFirstWaitMax + 1);
  invoke(&careResident::giveTask, static_cast<float>(interval));
}

// Every level gets the same tasks: a level counter raised by another game must not leave the
// rooms without work.
void careResident::giveTask() {
  const TaskRow& row = kTasks[Random::rangeInt(0, kTaskRows)];
  kit::showAll({panel, bodyParent, doorOpen});
  kit::hide(doorClosed);
  breadTask = row.bread;
  showAsked(breadImage, breadText);
  if (row.milk != kNotSet) {
    milkTask = row.milk;
    showAsked(milkImage, milkText);
  }
  time = row.time;
  timeText->gameObject().setActive(true);
  invokeRepeating(&careResident::countdown, 0, 1);
  moneyToSpawn = row.pickups;
  done = false;
}

void careResident::countdown() { --time; }

void careResident::update() {
  timeText->text = time >= kShownTimeMin && time <= kShownTimeMax ? str(time) : std::string();
  breadText->text = str(breadTask);
  milkText->text = str(milkTask);
  if (done) return;
  if (breadTask == 0 && milkTask == 0) {
    done = true;
    cancelInvoke(&careResident::countdown);
    spawnMoney();
    kit::spawnEffect(finishPar, transform().position() + kFinishOffset);
  } else if (time <= 0) {
    done = true;
    cancelInvoke(&careResident::countdown);
    close();
  }
}

// One pickup per call, 0.15 s apart; the call after the last closes the room.
void careResident::spawnMoney() {
  if (moneyToSpawn > 0) {
    instantiate(moneyPrefab, transform().position() + kPickupOffset);
    --moneyToSpawn;
    invoke(&careResident::spawnMoney, 0.15f);
    return;
  }
  close();
}

void careResident::close() {
  kit::hide(panel);
  kit::hide(bodyParent);
  kit::show(doorClosed);
  kit::hide(doorOpen);
  interval = Random::rangeInt(kWaitMin, kWaitMax + 1);
  invoke(&careResident::giveTask, static_cast<float>(interval));
}
