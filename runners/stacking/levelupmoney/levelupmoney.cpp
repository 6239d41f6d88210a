/*
 * Runs a money column that grows and shrinks one item at a time. Touching a gate sets a pending
 * count on the player and starts a chain method, which handles one item and schedules itself again
 * until the count is used up. The item kinds share one routine driven by a table, and lastObj
 * carries the height from one item to the next. Priced gates work out their price from the same
 * table, and spawned items settle by physics before they are frozen.
 */
#include "runners/stacking/levelupmoney/levelupmoney.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/puppet.h"

using namespace engine;

// How each money item stacks: its worth, pending count, chain step, height on the column and
// its turn about the vertical axis.
struct levelupmoneyPlayer::Kind {
  float value;
  // Pointers to members let addItem work on the right counter, chain method and template without a
  // branch for each kind.
  int32_t levelupmoneyPlayer::*pending;
  void (levelupmoneyPlayer::*chain)();
  float step;
  float height;
  Template levelupmoneyPlayer::*prefab;
  // None keeps the template's own rotation.
  float (*turn)();
  // Only items with this set go into the dollars list, which is the list removeDollar takes from.
  bool dollar;
};

namespace {

constexpr float kSteerSpeed = 9;
constexpr float kMaxX = 2.25f;
constexpr float kReloadAfter = 3;
constexpr float kRemoveStep = 0.0085f;
constexpr int32_t kTriggerDollars = 100;
constexpr int32_t kTrigger2Dollars = 150;
constexpr float kRbFor = 0.4f;
constexpr float kPopFor = 0.2f;
constexpr float kPop = 0.15f;

float dollarTurn() { return Random::rangeReal(83, 97); }
float rubyTurn() { return static_cast<float>(Random::rangeInt(-20, 20)); }
float diamondTurn() { return static_cast<float>(Random::rangeInt(70, 110)); }

using P = levelupmoneyPlayer;
// The two 0.0085 values differ in meaning: the first is seconds between dollars, the second is the
// rise of the column per dollar.
const P::Kind kDollar{1, &P::dollarToAdd, &P::addDollar, 0.0085f, 0.0085f, &P::dollarPrefab, dollarTurn, true};
const P::Kind kGold{5, &P::goldToAdd, &P::addGold, 0.05f, 0.15f, &P::goldPrefab, nullptr, false};
const P::Kind kRuby{12, &P::rubyToAdd, &P::addRuby, 0.05f, 0.15f, &P::rubyPrefab, rubyTurn, false};
const P::Kind kDiamond{22, &P::diamondToAdd, &P::addDiamond, 0.05f, 0.15f, &P::diamondPrefab, diamondTurn, false};
// By gate type, 1 to 4.
const P::Kind* const kKinds[] = {&kDollar, &kGold, &kRuby, &kDiamond};

// Types count from 1, so type 2 reads entry 1, gold. The default type 0 and anything above 4 give
// null, which callers must check.
const P::Kind* kindOf(int32_t type) { return type >= 1 && type <= 4 ? kKinds[type - 1] : nullptr; }

}  // namespace

// --- the runner ---

void levelupmoneyPlayer::start() { dollars.clear(); }

void levelupmoneyPlayer::update() {
  if (canMove) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), -kMaxX, kMaxX);
  // The cast drops the fraction, so 49.5 shows as $49.
  valueText->text = "$" + str(static_cast<int>(money));
  if (Input::getKeyDown("a")) {
    ++dollarToAdd;
    addDollar();
  }
  const std::pair<const char*, Template*> spawns[] = {{"s", &goldMan}, {"d", &rubyMan}, {"f", &diamondMan}};
  for (auto [key, man] : spawns)
    if (Input::getKeyDown(key) && *man) instantiate(*man, transform().position(), &gameObject());
  if (Input::getKeyDown("p")) world().saveScreenshot();
}

void levelupmoneyPlayer::fixedUpdate() {
  if (canMove) runners::moveForward(transform(), speed);
}

void levelupmoneyPlayer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("trigger")) {
    // The count is replaced, not increased: dollars still pending from an earlier gate are dropped
    // in favour of the new 100.
    dollarToAdd = kTriggerDollars;
    addDollar();
    other.setActive(false);
  }
  if (other.compareTag("trigger 2")) {
    dollarToRemove = kTrigger2Dollars;
    removeDollar();
    other.setActive(false);
  }
  if (other.compareTag("coin")) payGate(other);
  if (other.compareTag("Finish")) {
    endRun();
    kit::show(winPar);
  }
}

// The price is only shown: passing keeps the money and adds the gate's items.
void levelupmoneyPlayer::payGate(GameObject& gate) {
  auto* g = gate.get<levelupmoneyMoney>();
  if (!g) return;
  // Having exactly the price is enough, matching the green box test in levelupmoneyMoney::update.
  if (g->value <= money) {
    if (const Kind* kind = kindOf(g->type)) {
      // The count must be set before the chain starts, because a chain that finds nothing pending
      // stops at once.
      this->*kind->pending = g->count;
      (this->*kind->chain)();
    }
    gate.setActive(false);
  } else {
    kit::show(failText);
    endRun();
  }
}

void levelupmoneyPlayer::endRun() {
  canMove = false;
  gates::animatePuppet(puppet, animIdle);
  invoke(&levelupmoneyPlayer::gonext, kReloadAfter);
}

void levelupmoneyPlayer::addDollar() { addItem(kDollar); }
void levelupmoneyPlayer::addGold() { addItem(kGold); }
void levelupmoneyPlayer::addRuby() { addItem(kRuby); }
void levelupmoneyPlayer::addDiamond() { addItem(kDiamond); }

// The first item is placed at once and the rest follow one per step. Ten gold take nine waits of
// 0.05 s, and one further call finds zero pending and ends the chain.
void levelupmoneyPlayer::addItem(const Kind& kind) {
  int32_t& pending = this->*kind.pending;
  if (pending <= 0) return;
  --pending;
  invoke(kind.chain, kind.step);
  vec3 p = transform().position();
  // Height comes from the previous item, while x and z come from the runner, so the column stays
  // above it even while it steers. Starting from a base at 1.55, the first dollar is created at
  // 1.5585.
  float base = lastObj ? lastObj->transform().position().y : p.y;
  vec3 at{p.x, base + kind.height, p.z};
  const Template& prefab = this->*kind.prefab;
  GameObject& item = kind.turn ? instantiate(prefab, at, vec3(0, kind.turn(), 0), &gameObject())
                               : instantiate(prefab, at, &gameObject());
  lastObj = &item;
  ++moneyCount;
  money += kind.value;
  if (kind.dollar) dollars.push_back(&item);
}

// A step with no dollar left removes nothing; the chain still runs out its count.
void levelupmoneyPlayer::removeDollar() {
  if (dollarToRemove <= 0) return;
  --dollarToRemove;
  invoke(&levelupmoneyPlayer::removeDollar, kRemoveStep);
  if (dollars.empty()) return;
  // The dollar is switched off rather than destroyed, so its position can still be read through
  // lastObj.
  if (dollars.back()) dollars.back()->setActive(false);
  dollars.pop_back();
  --moneyCount;
  money -= 1;
  if (!dollars.empty()) lastObj = dollars.back();
}

void levelupmoneyPlayer::gonext() { world().loadScene("level up money"); }

// --- priced gates ---

void levelupmoneyMoney::start() {
  // Ten gold cost 10 * 5 = 50. An unknown type keeps the value already set.
  if (const P::Kind* kind = kindOf(type)) value = static_cast<float>(count) * kind->value;
  text->text = "$" + str(value);
}

void levelupmoneyMoney::update() {
  auto* p = player ? player->get<levelupmoneyPlayer>() : nullptr;
  if (!p || !textBox) return;
  textBox->colour = p->money >= value ? Colour{0, 1, 0, 1} : Colour{1, 0, 0, 1};
}

// --- column items ---

void levelupmoneySpawnedMoney::start() {
  rb = gameObject().get<Rigidbody>();
  invoke(&levelupmoneySpawnedMoney::disableRb, kRbFor);
  vec3 s = transform().localScale();
  // Only x and z widen; y is left alone so the pop does not change the item's thickness in the
  // column.
  transform().setLocalScale({s.x + kPop, s.y, s.z + kPop});
  invoke(&levelupmoneySpawnedMoney::decreaseEffect, kPopFor);
}

void levelupmoneySpawnedMoney::disableRb() {
  if (!rb) return;
  // Once kinematic, the item is no longer moved by gravity or contacts and keeps its place in the
  // column.
  rb->useGravity = false;
  rb->isKinematic = true;
}

void levelupmoneySpawnedMoney::decreaseEffect() {
  vec3 s = transform().localScale();
  // Subtracting the same amount that start added brings the scale back, from 1.15 to 1 for an
  // unscaled item.
  transform().setLocalScale({s.x - kPop, s.y, s.z - kPop});
}
