/*
 * Runs the floor-wiping game: a sponge held by the cleaner removes specks on touch, and each one
 * adds to the cleaner's dirt and money until the sponge has no room. Washing or buying a bigger
 * sponge sets the dirt back to zero. The sponge and speck behaviours keep little state; the
 * counts, prices and levels live in wipePlayer. Its check, started through the census, recolours
 * the sponge, stores the money and declares the win when few specks are left.
 */
#include "idle/carry/wipe/wipe.h"

#include "common/effects.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

constexpr float kMoveSpeed = 6;
constexpr int kStartMoney = 50000;
constexpr int kStartSponge = 1;
constexpr int kDefaultCapacity = 3000;
constexpr int kWonAtOrBelow = 9;  // specks left
constexpr float kSpinRate = 400;  // degrees per second
constexpr float kBubbleHeight = 0.75f;
constexpr float kWashedTextFor = 2;

constexpr const char* kFullText = "Sponge is too Dirty! Wash It";
constexpr const char* kWashedText = "Sponge has been washed!";

// clang-format off
// Both rows build their level labels from a number ("LVL " and it); a purchase needs a
// balance above the price.
constexpr idle::LadderStep<int> kCapacitySteps[] = {
    {3000, nullptr, 4500, 4000},
    {4000, nullptr, 5500, 5000},
    {5000},
};
// Each row holds a level, its label, the price of the next level and that next level: at 2, paying
// 5000 leads to 3. The last row has no price, so the ladder ends at 5.
constexpr idle::LadderStep<int> kSpongeSteps[] = {
    {1, nullptr, 4000, 2},
    {2, nullptr, 5000, 3},
    {3, nullptr, 6000, 4},
    {4, nullptr, 7000, 5},
    {5},
};
// The level the capacity row shows for each capacity.
struct CapacityLevel {
  int capacity;
  int shown;
};
constexpr CapacityLevel kCapacityLevels[] = {{3000, 2}, {4000, 3}, {5000, 4}};
// clang-format on
constexpr idle::UpgradeLadder<int> kCapacityLadder{kCapacitySteps, idle::PriceRule::moreThan};
constexpr idle::UpgradeLadder<int> kSpongeLadder{kSpongeSteps, idle::PriceRule::moreThan};

const kit::SceneRotation kRotation{{"wipe3", "wipe4", "wipe"}, {"wipe", "wipe3", "wipe4"}};

}  // namespace

// --- the cleaner ---

void wipePlayer::start() {
  // A win stops time, so the next level has to set it running again.
  Time::setTimeScale(1);
  spongeInfoText->text.clear();
  moveSpeed = kMoveSpeed;
  // Every level starts from the first sponge and a full purse; capacity and level carry over.
  Prefs::setInt("sponge", kStartSponge);
  // Stored before the reads below, so money and sponge level come back as 50000 and 1 whatever an
  // earlier level left there.
  Prefs::setInt(idle::kMoneyKey, kStartMoney);
  level = kit::readLevel();
  money = Prefs::getInt(idle::kMoneyKey, 0);
  maxDirt = Prefs::getInt("dirt", kDefaultCapacity);
  spongeLevel = Prefs::getInt("sponge", kStartSponge);
  census.start(*this, &wipePlayer::checkSpongeColor);
  curSponge = spongeOf(spongeLevel);
  kit::show(curSponge);
}

void wipePlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  desiredPos = idle::walk(transform(), joystick, moveSpeed);
}

void wipePlayer::update() {
  idle::turnToward(transform(), desiredPos);
  idle::showMoney(moneyText, money);
  // Written again on every update while there is no room, so a delayed clearing left over from a
  // wash cannot blank the warning for long.
  if (!hasRoom()) spongeInfoText->text = kFullText;
  writeRows();
}

void wipePlayer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("wash") && dirt > 0) {
    dirt = 0;
    spongeInfoText->text = kWashedText;
    invoke(&wipePlayer::disableSpongeText, kWashedTextFor);
  }
  stand.contactBegan(other, upgradeMenu);
}

void wipePlayer::onTriggerStay(GameObject& other) {
  fence.apply(transform(), other, idle::FencePushBack::When::contactPersists);
}

void wipePlayer::onTriggerExit(GameObject& other) { stand.contactEnded(other, upgradeMenu); }

// The caller checks for room first. The money is raised only in memory here; checkSpongeColor
// stores it.
void wipePlayer::wipedOne() {
  ++dirt;
  ++money;
}

void wipePlayer::writeRows() {
  // A capacity that matches none of the entries leaves the row's texts as they were.
  for (const CapacityLevel& c : kCapacityLevels)
    if (c.capacity == maxDirt) {
      dirtLevel = c.shown;
      dirtLevelText->text = "LVL " + str(dirtLevel);
      // The empty text takes the place of the label, which is already written above, so the ladder
      // has only the price to fill in.
      kCapacityLadder.writeRow(maxDirt, Ref<Text>(), dirtPriceText);
    }
  spongeLevelText->text = "LVL " + str(spongeLevel);
  kSpongeLadder.writeRow(spongeLevel, Ref<Text>(), spongePriceText);
}

// More capacity does not clean the sponge: at 3000 of 3000 it is full, and after the purchase 3000
// of 4000 shows the half-dirty look.
void wipePlayer::upgradeDirt() { kCapacityLadder.buy(maxDirt, "dirt", money); }

// A bigger sponge comes clean.
void wipePlayer::upgradeSponge() {
  // A refused purchase must leave the sponge in hand and its dirt untouched.
  if (!kSpongeLadder.buy(spongeLevel, "sponge", money)) return;
  kit::hide(curSponge);
  curSponge = spongeOf(spongeLevel);
  kit::show(curSponge);
  dirt = 0;
}

void wipePlayer::close() { idle::UpgradeStand::close(upgradeMenu); }

// A level from elsewhere below 1 draws from the pool like every level past the third.
void wipePlayer::next() {
  // Three fixed scenes make this 4, so a level of 0 is passed on as 4.
  int past = static_cast<int>(kRotation.fixed.size()) + 1;
  kit::loadNext(kRotation, level >= 1 ? level : past);
}

// With a capacity of 3000 the sponge changes its look at 1500 and again at 3000.
void wipePlayer::checkSpongeColor() {
  if (curSponge)
    if (auto* look = curSponge->get<MeshRenderer>()) {
      // Compared doubled, so an odd capacity has no rounded half.
      if (dirt >= maxDirt)
        look->setMaterial(spMat3);
      else if (2 * dirt >= maxDirt)
        look->setMaterial(spMat2);
      else
        look->setMaterial(spMat);
    }
  auto left = census.take();
  dirts.assign(left.begin(), left.end());
  // Nine specks left win, ten do not. The done flag keeps a later check from raising the level a
  // second time.
  if (static_cast<int>(dirts.size()) <= kWonAtOrBelow && !done) {
    done = true;
    kit::stopTime();
    kit::showAll({winButton, winPar});
    kit::raiseLevel(level);
  }
  idle::storeValue(idle::kMoneyKey, money);
}

void wipePlayer::disableSpongeText() { spongeInfoText->text.clear(); }

Ref<GameObject> wipePlayer::spongeOf(int32_t n) const {
  const Ref<GameObject>* sponges[] = {&sponge, &sponge2, &sponge3, &sponge4, &sponge5};
  // Levels outside 1 to 5 give an empty reference instead of reading past the array.
  if (n < 1 || n > 5) return {};
  return *sponges[n - 1];
}

// --- a sponge ---

wipePlayer* wipeSponge::cleaner() const { return player ? player->get<wipePlayer>() : nullptr; }

void wipeSponge::update() {
  wipePlayer* c = cleaner();
  if (c && c->hasRoom()) transform().rotate(kUp, kSpinRate * Time::deltaTime(), Space::world);
}

void wipeSponge::onTriggerEnter(GameObject& other) {
  wipePlayer* c = cleaner();
  // Without room the speck stays on the floor and can be wiped after a wash.
  if (!c || !other.compareTag("dirt") || !c->hasRoom()) return;
  c->wipedOne();
  // Several specks met at the same moment share one burst of bubbles; resetSpawn allows the next
  // one almost at once.
  if (!spawned) {
    kit::spawnEffect(bubblePar, other.transform().position() + vec3(0, kBubbleHeight, 0), kIdentity);
    spawned = true;
    invoke(&wipeSponge::resetSpawn, 0.00001f);
  }
  // Switched off first, so the speck is out of play at once, however soon destroy removes it.
  other.setActive(false);
  destroy(other);
}

void wipeSponge::resetSpawn() { spawned = false; }

// --- a speck ---

void wipeDirt::start() {
  // wipeSponge recognises specks by this tag, so a speck can be wiped only once its start has run.
  gameObject().setTag("dirt");
  player = findWithTag("Player");
}
