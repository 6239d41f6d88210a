#include "battles/hourglass/hourglass.h"

#include "battles/common/collector.h"
#include "common/contacts.h"
#include "common/counting.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

using hourglass::Owner;

// --- rivals ---

struct RivalColour {
  const char* spawnerTag;  // the spawners it collects at
  const char* pickupTag;   // the pickups it searches for and hides
};
// By `color`: 1 red, 2 orange; any other value collects nothing.
const RivalColour kRivalColours[] = {{"", ""}, {"redParent", "red"}, {"orangeParent", "orange"}};

// Every spawner tag counts toward the stuck test, the rival's own included: a spawner that
// respawns the rival's colour while the rival stands in it gives no new contact to take from,
// and without the count the rival would stand there for the rest of the race.
collector::CollectorRules rivalRules(const char* searchTag) {
  return {3, 6, searchTag, 50, {"Untagged", "greenParent", "redParent", "orangeParent"}, 10};
}
const collector::CollectorRules kRivalRules[] = {rivalRules(""), rivalRules("red"), rivalRules("orange")};

int colourIndex(int color) { return color == 1 || color == 2 ? color : 0; }

// --- spawners ---

constexpr float kRespawnMin = 3;
constexpr float kRespawnMax = 6.5f;

struct PickupColour {
  const char* spawnerTag;
  Template eggSpawn::*egg;
};
const PickupColour kGreen{"greenParent", &eggSpawn::eggGreen};
const PickupColour kRed{"redParent", &eggSpawn::eggRed};
const PickupColour kOrange{"orangeParent", &eggSpawn::eggOrange};

// The colours a respawn draws among, by which rivals are still racing: the draw picks the
// colour at its index.
struct RespawnRow {
  bool orange;
  bool red;
  std::vector<PickupColour> colours;
};
const RespawnRow kRespawns[] = {
    {true, true, {kGreen, kRed, kOrange}},
    {true, false, {kGreen, kOrange}},
    {false, true, {kGreen, kRed}},
    {false, false, {}},
};

// --- hourglasses ---

constexpr float kFirstGrain = 1;
// Seconds per grain, by owner.
constexpr float kGrainPeriods[] = {/* player */ 0.85f, /* rival */ 1};

// --- player ---

constexpr float kWalkSpeed = 4.8f;
constexpr float kZonePush = 0.1f;  // along -z, per fixed step inside a zone
const char* const kPushingZones[] = {"zone", "redZone", "orangeZone"};

const kit::SceneRotation kRotation{{"hour2", "hour"}, {"hour", "hour2"}};

kit::CountDisplay carried(std::vector<Ref<GameObject>> row) { return kit::CountDisplay(std::move(row)); }

}  // namespace

// --- the AI collector ---

void hourOpponent::start() {
  collector::wake(*this, kRivalRules[colourIndex(color)]);
  player = findWithTag("Player");
}

void hourOpponent::getTarget() { collector::plan(*this, kRivalRules[colourIndex(color)], sandCount); }

void hourOpponent::begin() { collector::walkToNearest(*this, kRivalRules[colourIndex(color)]); }

void hourOpponent::beginArea() { collector::walkToArea(*this, area); }

void hourOpponent::setCount() { eggsToCollect = collector::drawWanted(kRivalRules[colourIndex(color)]); }

void hourOpponent::update() {
  collector::frameStep(*this, kRivalRules[colourIndex(color)], sandCount);
  leaveRace();
}

void hourOpponent::onTriggerStay(GameObject& other) {
  collector::countStuck(*this, other, kRivalRules[colourIndex(color)]);
}

// --- rival contacts ---

// The re-plan comes before the count goes up, so a rival that has just taken its last wanted
// pickup looks for one more; it turns to its drop point at its next re-plan.
void hourOpponent::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<hourOpponent> kContacts[] = {
      {"redParent", &hourOpponent::takeAt}, {"orangeParent", &hourOpponent::takeAt},
      {"red", &hourOpponent::hideTarget},   {"orange", &hourOpponent::hideTarget},
      {"redZone", &hourOpponent::dropAt},   {"orangeZone", &hourOpponent::dropAt},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void hourOpponent::takeAt(GameObject& spawner) {
  if (!spawner.compareTag(kRivalColours[colourIndex(color)].spawnerTag)) return;
  if (!collector::canTake(sandCount, eggsToCollect)) return;
  spawner.setTag("Untagged");
  getTarget();
  if (eggSpawn* spawn = spawner.get<eggSpawn>()) spawn->trigger();
  ++sandCount;
  checkSand();
}

void hourOpponent::hideTarget(GameObject& pickup) {
  if (!pickup.compareTag(kRivalColours[colourIndex(color)].pickupTag)) return;
  pickup.setTag("Untagged");
  pickup.setActive(false);
}

// Either drop zone takes the load into the rival's own hourglass.
void hourOpponent::dropAt(GameObject&) {
  waitTime = 0;
  if (hourHour* glass = hour ? hour->get<hourHour>() : nullptr) glass->count += sandCount;
  sandCount = 0;
  checkSand();
  setCount();
  getTarget();
}

void hourOpponent::checkSand() { carried({s1, s2, s3, s4, s5, s6, s7, s8, s9, s10}).refreshFull(sandCount); }

// --- leaving the race ---

void hourOpponent::leaveRace() {
  const hourHour* glass = hour ? hour->get<hourHour>() : nullptr;
  if (!glass || glass->count != 0 || done) return;
  done = true;
  if (playerHour* racer = player ? player->get<playerHour>() : nullptr) {
    if (color == 2) racer->orange = false;
    if (color == 1) racer->red = false;
  }
  gameObject().setActive(false);
}

// --- pickup spawner ---

void eggSpawn::start() {
  player = findWithTag("Player");
  int draw = Random::rangeInt(0, 3);
  if (draw == 2) {
    gameObject().setTag("orangeParent");
    kit::hide(beginGreen);
    kit::show(beginOrange);
  }
  if (draw == 1) {
    gameObject().setTag("redParent");
    kit::hide(beginGreen);
    kit::show(beginRed);
  }
}

// Every pickup calls it, so a spawner touched several times respawns several times.
void eggSpawn::trigger() { invoke(&eggSpawn::spawn, Random::rangeReal(kRespawnMin, kRespawnMax)); }

void eggSpawn::spawn() {
  const playerHour* racer = player ? player->get<playerHour>() : nullptr;
  if (!racer) return;
  for (const RespawnRow& row : kRespawns) {
    if (row.orange != racer->orange || row.red != racer->red || row.colours.empty()) continue;
    int draw = Random::rangeInt(0, static_cast<int>(row.colours.size()));
    if (draw < 0 || draw >= static_cast<int>(row.colours.size())) return;  // only a scripted generator
    const PickupColour& colour = row.colours[static_cast<size_t>(draw)];
    gameObject().setTag(colour.spawnerTag);
    instantiate(this->*colour.egg, transform().position(), kIdentity, &gameObject());
    return;
  }
}

// --- hourglasses ---

template <Owner O>
void hourGlass<O>::start() {
  invokeRepeating(&hourGlass::countdown, kFirstGrain, kGrainPeriods[static_cast<int>(O)]);
}

template <Owner O>
void hourGlass<O>::countdown() {
  if (count > 0) --count;
}

template <Owner O>
void hourGlass<O>::update() {
  if (timeText) timeText->text = str(count);
  if (canvasText) canvasText->text = str(count);
}

template class hourGlass<Owner::player>;
template class hourGlass<Owner::rival>;

// --- player ---

void playerHour::start() {
  level = kit::readLevel();
  kit::stopTime();
  animator_ = gameObject().getInChildren<Animator>(true);
  if (animator_) animator_->setController(animIdle);
}

void playerHour::begin() {
  Time::setTimeScale(1);
  kit::hide(beginButton);
  kit::show(countCanvas);
}

void playerHour::fixedUpdate() {
  if (done) return;
  idle::stopDrift(gameObject());
  desiredPos = idle::walk(transform(), joystick, kWalkSpeed);
}

// The lose test comes first: an hourglass that runs out in the frame the last rival leaves
// loses the race.
void playerHour::update() {
  transform().setRotation(lookRotation(desiredPos));
  if (Time::deltaTime() > 0 && animator_) moveSpeed = idle::swapAnimation(animator_, desiredPos, animWalk, animIdle);
  kit::showLevel(levelText, level);
  const hourHourPlayer* own = glass();
  if (own && own->count == 0 && !done) kit::failLevel(done, loseButton);
  if (!orange && !red && !done) kit::winLevel(done, winButton, winPar, level);
}

// The player leaves the spawner's tag as it is, so every new contact with the same
// "greenParent" spawner gives one more pickup until its respawn draws another colour.
void playerHour::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerHour> kContacts[] = {
      {"greenParent", &playerHour::takeAt},
      {"green", &playerHour::hidePickup},
      {"ourZonePoint", &playerHour::dropAt},
      {"obstacle", &playerHour::hitObstacle},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerHour::takeAt(GameObject& spawner) {
  if (sandCount > collector::kCarriedLimit - 1) return;
  if (eggSpawn* spawn = spawner.get<eggSpawn>()) spawn->trigger();
  ++sandCount;
  checkSand();
}

void playerHour::hidePickup(GameObject& pickup) { pickup.setActive(false); }

void playerHour::dropAt(GameObject&) {
  if (hourHourPlayer* own = glass()) own->count += sandCount;
  sandCount = 0;
  checkSand();
}

void playerHour::hitObstacle(GameObject&) { kit::failLevel(done, loseButton); }

void playerHour::onTriggerStay(GameObject& other) {
  for (const char* tag : kPushingZones)
    if (other.compareTag(tag)) {
      vec3 p = transform().position();
      p.z -= kZonePush;
      transform().setPosition(p);
    }
}

void playerHour::checkSand() { carried({s1, s2, s3, s4, s5, s6, s7, s8, s9, s10}).refreshFull(sandCount); }

void playerHour::next() { kit::loadNext(kRotation, level); }

void playerHour::restart() { kit::restartScene(); }

hourHourPlayer* playerHour::glass() const { return hour ? hour->get<hourHourPlayer>() : nullptr; }
