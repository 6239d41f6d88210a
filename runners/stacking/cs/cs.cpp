/*
 * Runs a level in two halves: a run that collects money, then a screen that spends it on
 * containers. Crossing the finish line turns the money into a number of containers and, after a
 * delay, shows the screen's object. Each opening fills the rarity slots, rolls ten items from them
 * and spawns these as a moving reel. The items slow down by themselves, and the one resting in the
 * screen's trigger is paid out. The container count lives in the runner; the screen lowers it, and
 * raises the level once none are left.
 */
#include "runners/stacking/cs/cs.h"

#include <string_view>

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "platform/physics/physics2d.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/puppet.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 9.2f;
constexpr float kSteerSpeed = 11;
constexpr float kMinX = -1.75f;
constexpr float kMaxX = 1.75f;
// Both amounts and the thresholds in kOffers are multiples of 0.25, which a float holds exactly,
// so a sum that should reach a threshold does. Five coins make 2.5, enough for one container; one
// bad coin undoes one and a half good ones.
constexpr float kCoin = 0.5f;
constexpr float kBadCoin = -0.75f;
constexpr float kSetupDelay = 2;

const kit::SceneRotation kRotation{{"cs2", "cs"}, {"cs", "cs2"}};

// What the money at the finish line buys, richest row first.
struct CaseOffer {
  float from;
  int32_t count;
  const char* text;
};
// The first row whose `from` is reached wins, so the rows must stay in falling order. $8 fails 10,
// passes 7.5 and buys three containers. No count may exceed the four icons in `cases`.
constexpr CaseOffer kOffers[] = {
    {10, 4, "You can unlock 4 containers!!"},
    {7.5f, 3, "You can unlock 3 containers!"},
    {5, 2, "You can unlock 2 containers!"},
    {2.5f, 1, "You can unlock one container!"},
};
constexpr const char* kNoCase = "You cannot unlock any containers!\nTry Again";

// --- the screen ---

constexpr float kFirstPickDelay = 0.1f;
constexpr float kPickDelay = 0.25f;
constexpr float kSpawnDelay = 0.4f;
constexpr float kShowcaseTime = 4;
// The reel, in the canvas's units: ten items 205 apart, and where one that reaches the stopper
// comes back in.
constexpr float kReelFirstX = -410;
// Item k starts at -410 + 205 * k from the canvas, so the tenth is at 1435.
constexpr float kReelGap = 205;
constexpr float kReelY = -21;
constexpr float kReenterX = 1565;
constexpr float kSlowing = 0.075f;
constexpr float kShowerSpeed = 50;  // degrees per second

// The reel slot that takes each roll, by the roll's upper bound.
struct RollSlot {
  int32_t upTo;
  const Template* skinParent::*slot;
};
// The first row with roll <= upTo takes the roll, so the bounds must rise, and the last must be
// 99, the highest roll. A roll of 30 passes 9 and 29 and lands on 42, a restricted slot. Out of
// 100 rolls, 10 are covert, 20 classified, 26 restricted and 44 mil-spec.
constexpr RollSlot kRollSlots[] = {
    {9, &skinParent::objCovert},       {29, &skinParent::objClassified}, {42, &skinParent::objRestricted},
    {55, &skinParent::objRestricted2}, {70, &skinParent::objMilspec},    {85, &skinParent::objMilspec2},
    {99, &skinParent::objMilspec3},
};

using Slot = Template skinParent::*;
// Pointers to members let these constant tables name templates before any screen exists; firstPick
// applies them to its own object.
constexpr Slot kCoverts[] = {&skinParent::dragonLore, &skinParent::karambit};
constexpr Slot kRestrictedPairs[][2] = {
    {&skinParent::mac10, &skinParent::famas},
    {&skinParent::mac10, &skinParent::mac10},
    {&skinParent::famas, &skinParent::famas},
};
// Each trio is equally likely. The mixed one is listed twice, so it comes up in 2 of 8 draws.
constexpr Slot kMilspecTrios[][3] = {
    {&skinParent::galil, &skinParent::glock, &skinParent::sawed},
    {&skinParent::galil, &skinParent::glock, &skinParent::sawed},
    {&skinParent::galil, &skinParent::galil, &skinParent::glock},
    {&skinParent::galil, &skinParent::galil, &skinParent::sawed},
    {&skinParent::glock, &skinParent::glock, &skinParent::galil},
    {&skinParent::glock, &skinParent::glock, &skinParent::sawed},
    {&skinParent::sawed, &skinParent::sawed, &skinParent::galil},
    {&skinParent::sawed, &skinParent::sawed, &skinParent::glock},
};

// Ties the tag of a reel item to its reward. The tags must match those on the spawned templates,
// or a stopped item pays nothing and the opening does not end.
struct Item {
  std::string_view tag;
  float value;
  const char* receive;
  Ref<GameObject> skinParent::*showcase;
  std::string skinParent::*image;
};
constexpr const char* kCovert = "You got a covert item!";
constexpr const char* kClassified = "You got a classified item!";
constexpr const char* kRestricted = "You got a restricted item!";
constexpr const char* kMilspec = "You got a mil-spec item!";
const Item kItems[] = {
    {"dragon lore", 1000, kCovert, &skinParent::showcaseDragonlore, &skinParent::imageDragon},
    {"karambit", 800, kCovert, &skinParent::showcaseKarambit, &skinParent::imageKarambit},
    {"mp9", 50, kClassified, &skinParent::showcaseMp9, &skinParent::imageMp9},
    {"mac10", 25, kRestricted, &skinParent::showcaseMac10, &skinParent::imageMac10},
    {"famas", 25, kRestricted, &skinParent::showcaseFamas, &skinParent::imageFamas},
    {"glock", 5, kMilspec, &skinParent::showcaseGlock, &skinParent::imageGlock},
    {"galil", 5, kMilspec, &skinParent::showcaseGalil, &skinParent::imageGalil},
    {"sawed", 5, kMilspec, &skinParent::showcaseSawed, &skinParent::imageSawed},
};

void setText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

csPlayer* runnerOf(const Ref<GameObject>& player) { return player ? player->get<csPlayer>() : nullptr; }

}  // namespace

// --- the run ---

void csPlayer::start() {
  level = kit::openLevel();
  rb = gameObject().get<Rigidbody>();
  gates::animatePuppet(&gameObject(), animIdle);
}

void csPlayer::update() {
  // Steering ends at the finish, but the clamp below goes on holding the runner on the track.
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  // Keeps debt from building up: a bad coin at $0.50 gives -0.25, which is back at 0 before the
  // text is written.
  if (money < 0) money = 0;
  kit::showLevel(levelText, level);
  setText(moneyText, "You have $" + str(money));
}

void csPlayer::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void csPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<csPlayer> kContacts[] = {
      {"coin", &csPlayer::takeCoin},
      {"bad coin", &csPlayer::takeBadCoin},
      {"finish", &csPlayer::crossFinish},
  };
  // Contacts with a tag outside the table have no handler here.
  kit::dispatchByTag(*this, kContacts, other);
}

void csPlayer::takeCoin(GameObject& coin) {
  coin.setActive(false);
  money += kCoin;
}

void csPlayer::takeBadCoin(GameObject& coin) {
  coin.setActive(false);
  money += kBadCoin;
}

// The time keeps running past the finish line; `done` holds the runner.
void csPlayer::crossFinish(GameObject&) {
  if (moneyInfoText) moneyInfoText->gameObject().setActive(false);
  kit::hide(moneyTextObj);
  kit::hide(cam1);
  kit::show(cam2);
  done = true;
  gates::animatePuppet(&gameObject(), animIdle);
  for (const CaseOffer& offer : kOffers) {
    if (money < offer.from) continue;
    caseCount = offer.count;
    setText(caseInfoText, offer.text);
    // The delay leaves the offer's text readable, since the screen blanks its own caseInfoText
    // every frame once it is active.
    invoke(&csPlayer::setupCases, kSetupDelay);
    for (int32_t i = 0; i < offer.count; ++i) kit::show(cases[static_cast<size_t>(i)]);
    return;
  }
  // No container means no opening screen, so the button to go on is shown right here, and the
  // level is not raised on this path.
  caseCount = 0;
  setText(caseInfoText, kNoCase);
  kit::show(winButton);
}

void csPlayer::begin() {
  began = true;
  kit::hide(beginButton);
  gates::animatePuppet(&gameObject(), animWalk);
}

void csPlayer::next() { kit::loadNext(kRotation, level); }

void csPlayer::setupCases() { kit::show(skinParent); }

// --- the screen ---

void skinParent::start() {
  kit::show(openingPanel);
  kit::show(caseButton);
}

void skinParent::update() {
  for (size_t k = 0; k < objToSpawn.size(); ++k)
    Log::info(str(static_cast<int>(k) + 1) + " " + str(r[k]) + " " + (objToSpawn[k] ? objToSpawn[k]->name : "none"));
  // The time scale also governs the reel: items slow down only while it is exactly 1, so "s"
  // freezes an opening and space resumes it.
  if (Input::getKey("space")) Time::setTimeScale(1);
  if (Input::getKey("s")) Time::setTimeScale(0);
  setText(caseInfoText, "");
}

void skinParent::openCase() {
  if (opening) return;
  opening = true;
  // The three delays must keep this order: pick reads the slots that firstPick fills, and spawn
  // reads the reel that pick fills.
  invoke(&skinParent::firstPick, kFirstPickDelay);
  invoke(&skinParent::pick, kPickDelay);
  invoke(&skinParent::spawn, kSpawnDelay);
  if (auto* image = gameObject().get<Image>()) image->setEnabled(true);
  // Must be visible before the items spawn, because an item switches itself off when it finds the
  // panel hidden.
  kit::show(openingPanel);
}

// The covert slot is drawn anew at every opening.
void skinParent::firstPick() {
  // The upper bound of rangeInt is exclusive, so 2, 3 and 8 in this method are the sizes of the
  // tables and must change with them.
  objCovert = &(this->*kCoverts[Random::rangeInt(0, 2)]);
  objClassified = &mp9;
  const auto& pair = kRestrictedPairs[Random::rangeInt(0, 3)];
  objRestricted = &(this->*pair[0]);
  objRestricted2 = &(this->*pair[1]);
  const auto& trio = kMilspecTrios[Random::rangeInt(0, 8)];
  objMilspec = &(this->*trio[0]);
  objMilspec2 = &(this->*trio[1]);
  objMilspec3 = &(this->*trio[2]);
}

void skinParent::pick() {
  for (size_t k = 0; k < r.size(); ++k) {
    r[k] = Random::rangeInt(0, 100);
    // Cleared first, so that a roll without a slot leaves a gap in the reel instead of an item
    // from the last opening.
    objToSpawn[k] = nullptr;
    for (const RollSlot& s : kRollSlots)
      if (r[k] <= s.upTo) {
        objToSpawn[k] = this->*s.slot;
        break;
      }
  }
}

void skinParent::spawn() {
  if (!canvas) return;
  vec3 at = canvas->transform().position();
  for (size_t k = 0; k < objToSpawn.size(); ++k)
    if (objToSpawn[k])
      instantiate(*objToSpawn[k], {at.x + kReelFirstX + kReelGap * static_cast<float>(k), at.y + kReelY, 0},
                  quat(1, 0, 0, 0));
}

void skinParent::onTriggerStay2D(GameObject& other) {
  auto* move = other.get<csSkinMove>();
  // The trigger reports an item for as long as it overlaps. Passing items are ignored because they
  // still move, and after the award `opening` is false, so the resting item is not paid again.
  if (!opening || !move || !move->stopped) return;
  const Item* item = nullptr;
  for (const Item& i : kItems)
    if (other.compareTag(i.tag)) item = &i;
  if (!item) return;
  opening = false;
  kit::show(particle);
  total += item->value;
  ++totalCount;
  // Hiding the panel also clears the reel, since the items check it in their update.
  kit::hide(openingPanel);
  kit::hide(caseButton);
  setText(receiveText, item->receive);
  kit::show(this->*item->showcase);
  if (auto* image = gameObject().get<Image>()) image->setEnabled(false);
  invoke(&skinParent::resetShowcase, kShowcaseTime);
  if (csPlayer* runner = runnerOf(player)) {
    // Lowered before it is used as an index, so the icons go from the last to the first: with
    // three containers, the first award makes it 2 and hides cases[2].
    --runner->caseCount;
    if (runner->caseCount >= 0 && runner->caseCount < static_cast<int32_t>(cases.size()))
      kit::hide(cases[static_cast<size_t>(runner->caseCount)]);
  }
  // totalCount has already been raised, so the first win fills little[0]. Wins beyond the last
  // icon still count towards the total.
  if (totalCount >= 1 && totalCount <= static_cast<int32_t>(little.size()))
    if (const Ref<Image>& icon = little[static_cast<size_t>(totalCount) - 1]) {
      icon->gameObject().setActive(true);
      icon->sprite = this->*item->image;
    }
}

void skinParent::resetShowcase() {
  kit::hide(particle);
  // The winner is not remembered, so all showcases are hidden.
  for (const Item& i : kItems) kit::hide(this->*i.showcase);
  csPlayer* runner = runnerOf(player);
  // The last container ends the level: the total and the next button appear, and the level is
  // raised. A missing runner is treated the same way, without the raise.
  if (!runner || runner->caseCount <= 0) {
    kit::hide(caseButton);
    setText(receiveText, "");
    setText(valueText, "Total value: $" + str(total));
    kit::hide(skinShower);
    kit::show(nextButton);
    if (auto* image = gameObject().get<Image>()) image->setEnabled(false);
    if (runner) kit::raiseLevel(runner->level);
    return;
  }
  setText(receiveText, "You can unlock another container");
  kit::show(caseButton);
}

// --- a reel item ---

void csSkinMove::start() {
  panel = findWithTag("panel");
  parent = findWithTag("canvas");
  skinParent = findWithTag("skin parent");
  // spawn creates the item without a parent, so it joins the canvas here.
  if (parent) gameObject().setParent(parent.get());
}

// A distance per step, not scaled by the frame time.
void csSkinMove::fixedUpdate() {
  // The member `skinParent` hides the class of the same name, hence the leading `::`.
  auto* screen = skinParent ? skinParent->get<::skinParent>() : nullptr;
  if (screen && screen->stop) return;
  transform().translate({-moveSpeed, 0, 0}, Space::self);
}

// The slowing is counted in frames, so every item of a reel stops in the same frame.
void csSkinMove::update() {
  if (!stopped && Time::timeScale() == 1) {
    // From 25 at 0.075 a frame, an item takes about 334 frames to stop.
    moveSpeed -= kSlowing;
    if (moveSpeed <= 0) {
      // Without this the speed would end slightly below zero and the item would creep back to the
      // right.
      moveSpeed = 0;
      stopped = true;
    }
  }
  Log::info("spd " + str(moveSpeed));
  if (!panel || !panel->activeInHierarchy()) gameObject().setActive(false);
}

// Items leaving on the left come back in on the right.
void csSkinMove::onCollisionEnter2D(GameObject& other) {
  if (!other.compareTag("stopper") || !parent) return;
  vec3 p = transform().position();
  // Only x changes, so the item keeps its height on the reel.
  transform().setPosition({parent->transform().position().x + kReenterX, p.y, p.z});
}

void skinShower::update() {
  // Scaled by the frame time, unlike the reel: 50 degrees per second make a full turn in 7.2
  // seconds.
  if (target) transform().rotateAround(target->transform().position(), kUp, kShowerSpeed * Time::deltaTime());
}
