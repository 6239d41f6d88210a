/*
 * Runs a level in which a truck sucks up loose objects, stacks them and spends them at pads. An
 * object in a hose zone is drawn to the mouth, where it raises the truck's fill and a count for
 * its colour; the truck's update turns three of a kind into one stacked piece. Touching a pad
 * starts a timed chain that hands pieces over for sale, bridge, house or upgrade. Progress is kept
 * in Prefs, so the start methods read it back, and the end of a level stores the next scene's
 * values before loading it.
 */
#include "idle/carry/suck/suck.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>
#include <utility>

#include "common/effects.h"
#include "common/level_flow.h"
#include "idle/common/walker.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

constexpr float kSuckPower = 35;
constexpr float kUnloadEvery = 0.05f;
constexpr float kRemoverFor = 4;
constexpr float kUpgradedFor = 3.5f;
constexpr vec3 kDebugCubeAt{0, 3, -2.77f};

// --- the truck's ladders, levels 1 to 4 ---
constexpr int32_t kCapacities[] = {270, 500, 750, 1000};
// Speeds are stored as they are and matched exactly by speedStep(), so changing a number here
// leaves saves that hold the old one on no step.
constexpr float kSpeeds[] = {7, 7.4f, 7.8f, 8.2f};
const char* const kCapacityPrices[] = {"$600", "$900", "$1400", "Max"};
const char* const kSpeedPrices[] = {"$500", "$750", "$1000", "Max"};
const char* const kHosePrices[] = {"$750", "$1750", "Max"};
constexpr int kTopLevel = 4;

// True for a level with a next step, 1 to 3. Such a level also indexes that next step in the
// zero-based tables: at level 2, kCapacities[2] is 750, the capacity of level 3.
bool onLadder(int32_t level) { return level >= 1 && level < kTopLevel; }

// The ladder level of a speed by exact comparison; 0 for a speed on no step.
int32_t speedStep(float speed) {
  for (int i = 0; i < kTopLevel; ++i)
    if (kSpeeds[i] == speed) return i + 1;
  return 0;
}

// Hose zones "trigger" to "trigger 6": the zone's number and the divisor of the pull speed.
struct HoseZone {
  std::string_view tag;
  // At a power of 35, zone 1 pulls at about 11.7 units a second, zone 4 at about 20.6 and zone 6
  // at the full 35.
  float divisor;
};
constexpr HoseZone kHoseZones[] = {{"trigger", 3},      {"trigger 2", 2.4f}, {"trigger 3", 2},
                                   {"trigger 4", 1.7f}, {"trigger 5", 1.4f}, {"trigger 6", 1}};

// Gives 1 to 6 for a hose zone and 0 for another collider. Sucked objects keep the number and
// treat 0 as no pull; pull() subtracts one to index the table.
int32_t zoneOf(const GameObject& other) {
  for (int i = 0; i < 6; ++i)
    if (other.compareTag(kHoseZones[i].tag)) return i + 1;
  return 0;
}

// Null when the player reference is empty or carries no truck, so callers test the result.
suckPlayer* truckOf(const Ref<GameObject>& player) { return player ? player->get<suckPlayer>() : nullptr; }

// The hose pull, each frame: straight toward the mouth at the truck's power over the zone's
// divisor, landing on it when nearer than a step; nothing moves while the truck is full.
void pull(Transform& self, int32_t zone, const suckPlayer* truck, const Ref<GameObject>& mouth) {
  if (zone < 1 || zone > 6 || !truck || !mouth || truck->objCount >= truck->capacity) return;
  float v = truck->suckPower / kHoseZones[zone - 1].divisor;
  self.setPosition(moveTowards(self.position(), mouth->transform().position(), v * Time::deltaTime()));
}

// Switching the object off first takes it out of play at once, whenever destroy() gets to it.
void vanish(GameObject& o) {
  o.setActive(false);
  destroy(o);
}

void setLook(GameObject& o, const MaterialRef& look) {
  for (MeshRenderer* r : o.getAllInChildren<MeshRenderer>(true)) r->setMaterial(look);
}

// Scenes leave out what their level does without (a second hint, a colour group), so the
// level's objects are shown and hidden only where they exist.
void show(const Ref<GameObject>& o) { kit::setShown(o, true); }
void hide(const Ref<GameObject>& o) { kit::setShown(o, false); }

void showOnly(std::initializer_list<std::pair<Ref<GameObject>, bool>> objects) {
  for (const auto& [o, on] : objects) kit::setShown(o, on);
}

// --- the level set-up table ---
struct LevelSetup {
  int level;
  bool bothHints;  // "tutorial2" is looked up too
  bool hideOrange, hideRed, hideBlue;
  float releaseAfter;  // the extra groups' first release; 0 for none
  float hintFor;       // a first visit shows `tutObj` this long; 0 for no hint
  // Counted in stacked pieces, not sucked objects: 225 green pieces stand for 675 objects. Each
  // row has a task above 0, because checkCount() finishes a level whose four tasks are all 0 or
  // less.
  int32_t tasks[4];    // green, orange, red, blue
};
// clang-format off
constexpr LevelSetup kLevelSetups[] = {
    {1, false, true,  true,  true,  0,  4,     {225, 0, 0, 0}},
    {2, true,  false, true,  true,  0,  3.75f, {250, 100, 0, 0}},
    {3, true,  false, true,  true,  0,  3.75f, {1, 0, 0, 0}},
    {4, true,  false, false, true,  0,  0,     {200, 200, 150, 0}},
    {5, true,  false, true,  true,  30, 0,     {1, 0, 0, 0}},
    {6, true,  false, false, false, 0,  0,     {100, 120, 105, 105}},
    {7, true,  false, false, false, 50, 0,     {1, 0, 0, 0}},
    {8, true,  false, false, true,  0,  0,     {220, 220, 220, 0}},
};
// clang-format on
const char* const kTaskKeys[] = {"greenTask", "orangeTask", "redTask", "blueTask"};

// Past level 8 the scene tells which level's set-up it plays.
struct SceneLevel {
  std::string_view scene;
  int level;
};
// Level 9 played in "suck4new", for example, gets the set-up of level 5. A scene not listed gets
// no set-up.
constexpr SceneLevel kSetupByScene[] = {{"suck3", 4}, {"suck4new", 5}, {"suck4", 6}, {"suck5new", 7}, {"suck5", 8}};
// The scenes of set-ups 5 and 7 are left out because those levels have no colour draw; their
// objects keep the colour they came with.
constexpr SceneLevel kColoursByScene[] = {{"suck3", 4}, {"suck4", 6}, {"suck5", 8}};

int levelOfScene(std::span<const SceneLevel> table, int fallback) {
  for (const SceneLevel& s : table)
    if (s.scene == Scenes::active()) return s.level;
  return fallback;
}

// --- the scene chain ---
struct KeyValue {
  const char* key;
  int32_t value;
};
struct ChainStep {
  std::vector<int> levels;  // the completed levels that take it; none for the random picks
  // Written just before the scene loads, so the next start() finds them as its opening values.
  std::vector<KeyValue> keys;
  const char* scene;
};
// Levels 8 to 11 lead to the same scenes as 4 to 7. A completed level listed in no row, such as
// 12, falls to kPicks.
const ChainStep kChain[] = {
    {{1}, {{"tutorial", 0}}, "suck2"},
    {{2}, {{"bridgeCost", 0}, {"tutorial", 0}}, "suck3new"},
    {{3}, {{"houseCubes", 0}, {"tutorial", 0}}, "suck3"},
    {{4, 8}, {{"tutorial", 0}, {"bridgeCost", 550}}, "suck4new"},
    {{5, 9}, {{"tutorial", 0}, {"houseCubes", 0}, {"parentActivated", 0}}, "suck4"},
    {{6, 10}, {{"tutorial", 0}, {"bridgeCost", 150}, {"bridgeCost2", 150}, {"houseCubes", 0}}, "suck5new"},
    {{7, 11}, {{"tutorial", 0}}, "suck5"},
};
// goNext() draws an index from 0 to 4, so its bound has to change along with the number of entries
// here.
const ChainStep kPicks[] = {
    {{}, {{"houseCubes", 0}, {"tutorial", 0}}, "suck3"},
    {{}, {{"tutorial", 0}, {"bridgeCost", 550}, {"parentActivated", 0}}, "suck4new"},
    {{}, {{"tutorial", 0}, {"houseCubes", 0}, {"parentActivated", 0}}, "suck4"},
    {{},
     {{"tutorial", 0}, {"bridgeCost", 150}, {"bridgeCost2", 150}, {"houseCubes", 0}, {"parentActivated", 0}},
     "suck5new"},
    {{}, {{"tutorial", 0}}, "suck5"},
};

// --- colours of the sucked objects by level: a draw from 0 to outcomes - 1 picks one ---
struct ColourDraw {
  int level;
  // How many leading entries of `colours` take part. The rest of the array is zero-filled, and
  // drawing from it would add extra greens.
  int outcomes;
  int32_t colours[9];
};
// Repeats set the odds. On level 3 one draw in nine gives green (0) and eight give orange (1); on
// level 6 green and orange have two chances in six each, red and blue one each.
constexpr ColourDraw kColourDraws[] = {
    {3, 9, {0, 1, 1, 1, 1, 1, 1, 1, 1}},
    {4, 5, {0, 0, 1, 1, 2}},
    {6, 6, {0, 0, 1, 1, 2, 3}},
    {8, 3, {0, 1, 2}},
};
constexpr int kLevelAllRed = 17;
constexpr int kFirstSceneNamedLevel = 9;

}  // namespace

// ============================== the truck ==============================

void suckPlayer::start() {
  greens.clear();
  oranges.clear();
  reds.clear();
  blues.clear();
  moneys.clear();
  suckPower = kSuckPower;
  moveSpeed = Prefs::getFloat("speed", kSpeeds[0]);
  capacityLevel = Prefs::getInt("capacity", 1);
  hoseLevel = Prefs::getInt("hose", 1);

  level = kit::readLevel();
  // This and parentActivated are read before setUpLevel(), which branches on them. The tasks are
  // read after it, because on a first visit it stores the level's tasks.
  tutComplete = Prefs::getInt("tutorial", 0);
  parentActivated = Prefs::getInt("parentActivated", 0);
  invokeRepeating(&suckPlayer::checkCount, 0, 1);
  setUpLevel();
  int32_t* tasks[] = {&greenTask, &orangeTask, &redTask, &blueTask};
  const Ref<GameObject>* icons[] = {&greenTaskImage, &orangeTaskImage, &redTaskImage, &blueTaskImage};
  for (int i = 0; i < 4; ++i) {
    *tasks[i] = Prefs::getInt(kTaskKeys[i], 0);
    if (*tasks[i] == 0) hide(*icons[i]);
  }

  const Ref<GameObject>* containers[] = {&c1, &c2, &c3, &c4};
  // A stored level outside 1 to 4 shows no container and leaves `capacity` as it was.
  if (capacityLevel >= 1 && capacityLevel <= kTopLevel) {
    show(*containers[capacityLevel - 1]);
    capacity = kCapacities[capacityLevel - 1];
  }
  // Hoses 1 and 2 share windPar. update() picks the wind by the same rule, so the two places must
  // agree.
  switch (hoseLevel) {
    case 1:
      showOnly({{triggerP, true}, {windPar, true}});
      break;
    case 2:
      showOnly({{hose2, true}, {triggerP2, true}, {windPar, true}});
      break;
    case 3:
      showOnly({{hose3, true}, {triggerP3, true}, {windPar2, true}});
      break;
    case 4:
      showOnly({{hose4, true}, {triggerP4, true}, {windPar3, true}});
      break;
    default:
      break;
  }
  hide(fullText);
}

void suckPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  // The walk runs on the fixed step and leaves its result in desiredPos, which update() reads to
  // turn the truck.
  desiredPos = idle::walk(transform(), joystick, moveSpeed);
}

void suckPlayer::update() {
  idle::turnToward(transform(), desiredPos, idle::kTurnRate);
  if (Input::getKeyDown("space") && cubePrefab)
    instantiate(cubePrefab, transform().position() + kDebugCubeAt, kIdentity, &gameObject());

  stackColour(tempGreen, tempGreenBall, Item::greenCube, Item::greenBall);
  stackColour(tempOrange, tempOrangeBall, Item::orangeCube, Item::orangeBall);
  stackColour(tempRed, tempRedBall, Item::redCube, Item::redBall);
  stackColour(tempBlue, tempBlueBall, Item::blueCube, Item::blueBall);
  if (tempMoney > 2) {
    increase(Item::money);
    tempMoney = 0;
  }

  const Ref<GameObject>& wind = hoseLevel <= 2 ? windPar : hoseLevel == 3 ? windPar2 : windPar3;
  // The wind stops with the suction: pull() moves nothing toward a full truck.
  if (wind) wind->setActive(objCount < capacity);

  // Money bills never leave the truck, so the stack is empty when no cube or ball is left.
  int32_t bills = static_cast<int32_t>(moneys.size());
  // Objects dropped from the colour counts by stackColour() still sit in the fill, and giving
  // pieces away does not take them back. Clearing the fill on an empty stack removes them;
  // otherwise they would use up capacity for good. prefabCount goes back to the bills, not to 0,
  // because it counts them too.
  if (prefabCount - bills <= 0) {
    prefabCount = bills;
    objCount = 0;
  }

  // The level follows the speed: 7.8 gives 3. A speed on no step leaves speedLevel unchanged.
  if (int32_t s = speedStep(moveSpeed)) speedLevel = s;
  showTasks();
  showLabels();
  if (fullText) fullText->setActive(objCount >= capacity);
}

// Three cubes or three balls of a colour make one piece, with cubes first when both are ready.
// Both counts are cleared together: 3 cubes and 2 balls give one stacked cube, and the 2 balls are
// forgotten here although they stay in objCount.
void suckPlayer::stackColour(int32_t& cubes, int32_t& balls, Item cube, Item ball) {
  if (cubes <= 2 && balls <= 2) return;
  increase(cubes > 2 ? cube : ball);
  cubes = 0;
  balls = 0;
}

void suckPlayer::increase(Item item) {
  if (item == Item::money) {
    makeBill();
    return;
  }
  if (!spawnPos) return;
  bool ball = item >= Item::greenBall;
  // Relies on the order of Item: the cubes count from 0 as green, orange, red, blue, and the balls
  // follow from greenBall in the same order. Money has no colour list, so it is handled before
  // this point.
  int colour = ball ? static_cast<int>(item) - static_cast<int>(Item::greenBall) : static_cast<int>(item);
  std::vector<Ref<GameObject>>* lists[] = {&greens, &oranges, &reds, &blues};
  const MaterialRef* looks[] = {&green, &orange, &red, &blue};
  GameObject& made = stack.take(*lists[colour], ball ? ballPrefab : cubePrefab, gameObject(), spawnPos->transform());
  setLook(made, *looks[colour]);
  ++prefabCount;
}

// Bills go in three columns, in layers that rise with the fill.
void suckPlayer::makeBill() {
  struct Layer {
    int32_t below;
    float rise;
  };
  // The first bound above the fill wins: a fill of 279 puts the bill at height 0, 280 at 1.15 and
  // 600 at 2.3. From 1300 on no layer fits and no bill is made.
  constexpr Layer kLayers[] = {{280, 0}, {560, 1.15f}, {840, 2.3f}, {1020, 3.45f}, {1300, 4.6f}};
  constexpr float kColumns[] = {-0.6f, 0, 0.6f};
  const Layer* layer = nullptr;
  for (const Layer& l : kLayers)
    if (!layer && objCount < l.below) layer = &l;
  if (!spawnPos || !layer) return;
  Transform& point = spawnPos->transform();
  // The offset is given in the spawn point's own space, so the columns turn with it.
  vec3 at = point.transformPoint({kColumns[stackRow], layer->rise, 0});
  moneys.emplace_back(instantiate(moneyPrefab, at, point.rotation(), &gameObject()));
  // Keeps stackRow within 0 to 2, the valid indices of kColumns.
  stackRow = stackRow == 2 ? 0 : stackRow + 1;
  ++prefabCount;
}

// Selling can go on after a task is met, so a count may drop below zero. Zero and less both read
// as met: empty text and a hidden icon.
void suckPlayer::showTasks() {
  int32_t tasks[] = {greenTask, orangeTask, redTask, blueTask};
  const Ref<Text>* texts[] = {&greenTaskText, &orangeTaskText, &redTaskText, &blueTaskText};
  const Ref<GameObject>* icons[] = {&greenTaskImage, &orangeTaskImage, &redTaskImage, &blueTaskImage};
  for (int i = 0; i < 4; ++i) {
    if (*texts[i]) (*texts[i])->text = tasks[i] > 0 ? str(tasks[i]) : "";
    if (tasks[i] <= 0) hide(*icons[i]);
  }
}

void suckPlayer::showLabels() {
  std::pair<const Ref<Text>*, size_t> counts[] = {
      {&greenText, greens.size()}, {&orangeText, oranges.size()}, {&redText, reds.size()}, {&blueText, blues.size()}};
  for (auto [label, n] : counts)
    if (*label) (*label)->text = str(static_cast<int>(n));
  if (capacityLevel >= 1 && capacityLevel <= 4 && capacityPriceText)
    capacityPriceText->text = kCapacityPrices[capacityLevel - 1];
  if (speedLevel >= 1 && speedLevel <= 4 && speedPriceText) speedPriceText->text = kSpeedPrices[speedLevel - 1];
  if (hoseLevel >= 1 && hoseLevel <= 3 && hosePriceText) hosePriceText->text = kHosePrices[hoseLevel - 1];
  std::pair<const Ref<Text>*, int32_t> levels[] = {
      {&capacityLevelText, capacityLevel}, {&speedLevelText, speedLevel}, {&hoseLevelText, hoseLevel}};
  for (auto [label, n] : levels)
    if (*label) (*label)->text = "LVL " + str(n);
}

// --- pads and the unloading chain ---

void suckPlayer::onTriggerEnter(GameObject& other) {
  reachPad(other);
  if (other.compareTag("remove green") || other.compareTag("remove blue")) {
    (other.compareTag("remove green") ? atGreenRemover : atBlueRemover) = true;
    // The remover vanishes on touch, so no exit will clear its flag; this timer does it after 4
    // seconds.
    invoke(&suckPlayer::disableColorRemove, kRemoverFor);
    vanish(other);
    startUnloading();
  }
  // setUpLevel() stores state 1 on a first visit. Moving on to 2, in memory and in Prefs, keeps
  // the second hint from showing again on this level.
  if (other.compareTag("bridgeTut") && tutComplete == 1) {
    tutComplete = 2;
    Prefs::setInt("tutorial", 2);
    show(tutObj2);
    invoke(&suckPlayer::disableTut, 3.75f);
  }
}

// Sets the flag and target that the remove methods read. Unloading starts only with something on
// board, but the flag is set for an empty truck too.
void suckPlayer::reachPad(GameObject& other) {
  bool pad = true;
  if (other.compareTag("hose") || other.compareTag("capacity") || other.compareTag("speed")) {
    atUpgrade = true;
    curUpgrade = other;
  } else if (other.compareTag("sell")) {
    atSell = true;
  } else if (other.compareTag("bridge")) {
    atBridge = true;
    curBridge = other;
  } else if (other.compareTag("house")) {
    atHouse = true;
    curHouse = other;
  } else {
    pad = false;
  }
  if (pad && objCount > 0) startUnloading();
}

void suckPlayer::onTriggerStay(GameObject& other) {
  if (auto side = fence.side(other, idle::FencePushBack::When::contactPersists)) fence.push(transform(), *side);
}

void suckPlayer::onTriggerExit(GameObject& other) { leavePad(other); }

// Clears what reachPad() set and drops the pending run, so the chain ends with the visit. Leaving
// something that is not a pad returns early and does not disturb a running chain.
void suckPlayer::leavePad(GameObject& other) {
  if (other.compareTag("hose") || other.compareTag("capacity") || other.compareTag("speed")) {
    atUpgrade = false;
    curUpgrade = nullptr;
  } else if (other.compareTag("sell")) {
    atSell = false;
  } else if (other.compareTag("bridge")) {
    atBridge = false;
    curBridge = nullptr;
  } else if (other.compareTag("house")) {
    atHouse = false;
    curHouse = nullptr;
  } else {
    return;
  }
  cancelInvoke(&suckPlayer::remove);
}

// One chain at a time: a pad reached while another chain runs takes that chain over.
void suckPlayer::startUnloading() {
  cancelInvoke(&suckPlayer::remove);
  remove();
}

bool suckPlayer::anyPadWants() const {
  return atSell || atBridge || atHouse || atUpgrade || atGreenRemover || atBlueRemover;
}

// One run of the chain: at most one piece of each colour, then another run 0.05 s later. It keeps
// going while a flag stands and coloured pieces are left, even if the target took nothing. A
// first-level truck filled with one kind, 270 objects in 90 pieces, needs 90 runs to empty.
void suckPlayer::remove() {
  if (greens.empty() && oranges.empty() && reds.empty() && blues.empty()) return;
  // With no pad or remover left the chain would run on for good.
  if (!anyPadWants()) return;
  removeGreen();
  removeOrange();
  removeRed();
  removeBlue();
  cancelInvoke(&suckPlayer::remove);
  invoke(&suckPlayer::remove, kUnloadEvery);
}

// One piece was made from three sucked objects, so the fill drops by 3 and the piece count by 1.
// Without a spawn point, or when the stack gives nothing, both stay as they are.
void suckPlayer::give(std::vector<Ref<GameObject>>& kind) {
  if (!spawnPos || !stack.give(kind, spawnPos->transform())) return;
  objCount -= 3;
  --prefabCount;
}

namespace {

suckBridge* bridgeTaking(const Ref<GameObject>& bridge, int32_t colour) {
  suckBridge* b = bridge ? bridge->get<suckBridge>() : nullptr;
  // Colour numbers run green 0, orange 1, red 2, blue 3. The cost test stops payment at 0, so a
  // paid bridge leaves the remaining pieces on the truck.
  return b && b->color == colour && b->cost > 0 ? b : nullptr;
}

// An upgrade pad that takes cubes: green ones into capacity and speed, orange ones into hose.
suckUpgrade* padTaking(const Ref<GameObject>& pad, bool orange) {
  suckUpgrade* u = pad ? pad->get<suckUpgrade>() : nullptr;
  if (!u || (u->type == 0) != orange) return nullptr;
  // suckUpgrade::update() sets `done` with the upgrade and start() clears it, so a pad sells one
  // step and then takes nothing more until it starts again, even though its next price is already
  // set.
  return u->remaining > 0 && u->level != kTopLevel && !u->done ? u : nullptr;
}

}  // namespace

// The flags are tried in a fixed order and the first one set decides: a truck at a sell pad does
// not look at a bridge. The other colours work the same way, each with the targets that accept it.
void suckPlayer::removeGreen() {
  if (greens.empty()) return;
  vec3 at = spawnPos ? spawnPos->transform().position() : transform().position();
  if (atSell) {
    give(greens);
    --greenTask;
    kit::spawnEffect(plusPar, at);
  } else if (atBridge) {
    if (suckBridge* b = bridgeTaking(curBridge, 0)) {
      give(greens);
      --b->cost;
      kit::spawnEffect(minusPar, at);
    }
  } else if (atUpgrade) {
    if (suckUpgrade* u = padTaking(curUpgrade, false)) {
      give(greens);
      --u->remaining;
      kit::spawnEffect(minusPar, at);
    }
  } else if (atGreenRemover) {
    give(greens);
  }
}

void suckPlayer::removeOrange() {
  if (oranges.empty()) return;
  vec3 at = spawnPos ? spawnPos->transform().position() : transform().position();
  if (atSell) {
    give(oranges);
    --orangeTask;
    kit::spawnEffect(plusPar, at);
  } else if (atBridge) {
    if (suckBridge* b = bridgeTaking(curBridge, 1)) {
      give(oranges);
      --b->cost;
    }
  } else if (atHouse) {
    suckHouse* h = curHouse ? curHouse->get<suckHouse>() : nullptr;
    // Each piece handed over places one cube, so a completed house has to stop taking them.
    if (h && h->row < h->lastRow()) {
      // 1 is orange in the house's material table. build() reads it, so it has to be set first.
      h->color = 1;
      h->build();
      give(oranges);
      kit::spawnEffect(minusPar, at);
    }
  } else if (atUpgrade) {
    if (suckUpgrade* u = padTaking(curUpgrade, true)) {
      give(oranges);
      --u->remaining;
      kit::spawnEffect(minusPar, at);
    }
  }
}

void suckPlayer::removeRed() {
  if (reds.empty()) return;
  if (atSell) {
    give(reds);
    --redTask;
    kit::spawnEffect(plusPar, spawnPos ? spawnPos->transform().position() : transform().position());
  } else if (atBridge) {
    if (suckBridge* b = bridgeTaking(curBridge, 2)) {
      give(reds);
      --b->cost;
    }
  }
}

void suckPlayer::removeBlue() {
  if (blues.empty()) return;
  if (atSell) {
    give(blues);
    --blueTask;
    kit::spawnEffect(plusPar, spawnPos ? spawnPos->transform().position() : transform().position());
  } else if (atBridge) {
    if (suckBridge* b = bridgeTaking(curBridge, 3)) {
      give(blues);
      --b->cost;
    }
  } else if (atBlueRemover) {
    give(blues);
  }
}

void suckPlayer::disableColorRemove() {
  atGreenRemover = false;
  atBlueRemover = false;
}

// --- upgrades ---

void suckPlayer::upgradeCapacity() {
  if (!onLadder(capacityLevel)) return;
  const Ref<GameObject>* containers[] = {&c1, &c2, &c3, &c4};
  // Before the increment, capacityLevel - 1 is the present container and capacityLevel the next.
  // From level 2, c2 is hidden, c3 is shown and capacity becomes 750.
  hide(*containers[capacityLevel - 1]);
  show(*containers[capacityLevel]);
  capacity = kCapacities[capacityLevel];
  ++capacityLevel;
  Prefs::setInt("capacity", capacityLevel);
  upgraded("Capacity has been upgraded!");
}

void suckPlayer::upgradeSpeed() {
  if (!onLadder(speedLevel)) return;
  // Must be a table value unchanged, because the level is found again from the stored number by
  // exact match.
  moveSpeed = kSpeeds[speedLevel];
  Prefs::setFloat("speed", moveSpeed);
  ++speedLevel;
  upgraded("Speed has been upgraded!");
}

void suckPlayer::upgradeHose() {
  // The wind changes only from the second step on, since the first two hoses share it. The top
  // level leaves through the default case, so nothing is counted, stored or announced.
  switch (hoseLevel) {
    case 1:
      showOnly({{hose2, true}, {triggerP, false}, {triggerP2, true}});
      break;
    case 2:
      showOnly(
          {{hose2, false}, {hose3, true}, {triggerP2, false}, {triggerP3, true}, {windPar, false}, {windPar2, true}});
      break;
    case 3:
      showOnly(
          {{hose3, false}, {hose4, true}, {triggerP3, false}, {triggerP4, true}, {windPar2, false}, {windPar3, true}});
      break;
    default:
      return;
  }
  ++hoseLevel;
  Prefs::setInt("hose", hoseLevel);
  upgraded("Hose has been upgraded!");
}

void suckPlayer::upgraded(const char* message) {
  kit::spawnEffect(upgradePar, transform().position() + vec3(0, 1, 0));
  show(upgradeFrame);
  if (upgradedText) upgradedText->text = message;
  invoke(&suckPlayer::disableUpgraded, kUpgradedFor);
}

void suckPlayer::disableUpgraded() {
  hide(upgradeFrame);
  if (upgradedText) upgradedText->text = "";
}

// ============================== the level ==============================

void suckPlayer::setUpLevel() {
  // The fallback of 0 matches no row, which ends the set-up below.
  int setupLevel = level >= 1 && level <= 8 ? level : levelOfScene(kSetupByScene, 0);
  const LevelSetup* setup = nullptr;
  for (const LevelSetup& s : kLevelSetups)
    if (s.level == setupLevel) setup = &s;
  if (!setup) return;

  tutObj = findWithTag("tutorial");
  hide(tutObj);
  if (setup->bothHints) {
    tutObj2 = findWithTag("tutorial2");
    hide(tutObj2);
  }
  if (setup->hideOrange) hide(orangeParent);
  if (setup->hideRed) hide(redParent);
  if (setup->hideBlue) hide(blueParent);
  if (setup->releaseAfter > 0) {
    // A stage stored earlier brings the groups back at once instead of after the wait.
    if (parentActivated > 0)
      activateParents();
    else
      invoke(&suckPlayer::activateParents, setup->releaseAfter);
  }
  // The rest is for a first visit. A later one must keep the task counts that checkCount() stored,
  // not start them over.
  if (tutComplete != 0) return;
  if (setup->hintFor > 0) {
    show(tutObj);
    invoke(&suckPlayer::disableTut, setup->hintFor);
  }
  for (int i = 0; i < 4; ++i)
    if (setup->tasks[i] != 0) Prefs::setInt(kTaskKeys[i], setup->tasks[i]);
  // The first level stores its visit but keeps counting it as the first in memory.
  if (setupLevel != 1) ++tutComplete;
  Prefs::setInt("tutorial", 1);
}

// Each run shows the groups of its stage, stores the next stage and, for the first two, schedules
// another run. On level 5 the groups appear after 30, 60 and 80 seconds. Coming back with stage 1
// stored shows two groups straight away, and the third 20 seconds later.
void suckPlayer::activateParents() {
  if (parentActivated <= 0) {
    show(activateParent);
    invoke(&suckPlayer::activateParents, 30);
  } else if (parentActivated == 1) {
    show(activateParent);
    show(activateParent2);
    invoke(&suckPlayer::activateParents, 20);
  } else {
    show(activateParent);
    show(activateParent2);
    show(activateParent3);
  }
  ++parentActivated;
  Prefs::setInt("parentActivated", parentActivated);
}

void suckPlayer::disableTut() {
  hide(tutObj);
  if (level == 2) hide(tutObj2);
}

void suckPlayer::checkCount() {
  // Storing must stop with the level: when the house ends it, tasks still open would be written
  // back over the zeros from finished().
  if (over_) return;
  int32_t tasks[] = {greenTask, orangeTask, redTask, blueTask};
  for (int i = 0; i < 4; ++i) Prefs::setInt(kTaskKeys[i], tasks[i]);
  if (std::all_of(std::begin(tasks), std::end(tasks), [](int32_t t) { return t <= 0; }) && !done) {
    done = true;
    finished();
  }
}

void suckPlayer::finished() {
  // Reached twice (tasks met and house built), it would store the same keys again.
  if (over_) return;
  // The timed savers test for the level's end and stop writing, so the values stored below and in
  // goNext() survive the 4.5 seconds until the next scene loads.
  over_ = true;
  kit::raiseLevel(level);
  Prefs::setInt("tutorial", 0);
  Prefs::setInt("houseCubes", 0);
  // The same number suckBridge::start() falls back to; goNext() replaces it for scenes with a cost
  // of their own.
  Prefs::setInt("bridgeCost", 80);
  for (const char* key : kTaskKeys) Prefs::setInt(key, 0);
  show(levelCompleteCanvas);
  show(finishPar);
  invoke(&suckPlayer::goNext, 4.5f);
}

// `level` is still the number read at start(), so the chain is looked up by the level just
// completed, whatever raiseLevel() has stored.
void suckPlayer::goNext() {
  const ChainStep* step = nullptr;
  for (const ChainStep& s : kChain)
    if (std::find(s.levels.begin(), s.levels.end(), level) != s.levels.end()) step = &s;
  if (!step) step = &kPicks[Random::rangeInt(0, 5)];
  for (const KeyValue& kv : step->keys) Prefs::setInt(kv.key, kv.value);
  Scenes::load(step->scene);
}

// ============================== sucked objects ==============================

void suckObject::awake() { player = findWithTag("Player"); }

void suckObject::start() {
  level = kit::readLevel();
  int rule = level;
  if (level >= kFirstSceneNamedLevel) {
    // 2 is red. A scene with a colour draw still replaces it in the loop below.
    if (level == kLevelAllRed) matColor = 2;
    // From level 9 on the draw goes by scene, giving 4, 6 or 8, or 0 where the scene has none.
    rule = levelOfScene(kColoursByScene, 0);
  }
  for (const ColourDraw& d : kColourDraws)
    if (d.level == rule) matColor = d.colours[Random::rangeInt(0, d.outcomes)];
  const MaterialRef* looks[] = {&green, &orange, &red, &blue};
  if (matColor >= 0 && matColor <= 3) setLook(gameObject(), *looks[matColor]);
  gameObject().setTag("bluff");
}

namespace {
// Thousands of objects ask for the same two developer keys every frame: they are read once a
// frame.
struct DeveloperKeys {
  const World* world = nullptr;
  long frame = -1;
  bool s = false, d = false;
};
const DeveloperKeys& developerKeys() {
  static DeveloperKeys keys;
  // The world is compared as well as the frame, since another world can reach the same frame
  // number.
  if (keys.world != &World::current() || keys.frame != Time::frameCount())
    keys = {&World::current(), Time::frameCount(), Input::getKey("s"), Input::getKey("d")};
  return keys;
}
}  // namespace

void suckObject::update() {
  const DeveloperKeys& keys = developerKeys();
  // Puts the object in zone 1, the weakest pull, without a hose near it. With both keys held the
  // next line wins and the object is let go.
  if (keys.s) suckCollider = 1;
  if (keys.d) suckCollider = 0;
  if (suckCollider != 0) pull(transform(), suckCollider, truckOf(player), suckTrigger);
}

void suckObject::onTriggerStay(GameObject& other) {
  if (other.compareTag("destroyer")) {
    suckPlayer* truck = truckOf(player);
    // A full truck leaves the object in place, and a later contact can still take it once there is
    // room.
    if (truck && truck->objCount < truck->capacity) {
      // Raised at once, so further objects arriving before the truck's next update() see it and
      // cannot push the fill past capacity. The colour counts wait for that update to become
      // pieces.
      ++truck->objCount;
      int32_t* cubes[] = {&truck->tempGreen, &truck->tempOrange, &truck->tempRed, &truck->tempBlue};
      int32_t* balls[] = {&truck->tempGreenBall, &truck->tempOrangeBall, &truck->tempRedBall, &truck->tempBlueBall};
      if (matColor >= 0 && matColor <= 3 && (shape == 0 || shape == 1)) ++*(shape == 0 ? cubes : balls)[matColor];
      vanish(gameObject());
      return;
    }
  }
  if (int32_t zone = zoneOf(other)) suckCollider = zone;
  if (other.compareTag("water")) vanish(gameObject());
}

void suckObject::onTriggerExit(GameObject& other) {
  // Leaving one zone stops the pull even inside another; the next contact with that other zone
  // sets it again.
  if (zoneOf(other)) suckCollider = 0;
}

void suckMoney::start() { player = findWithTag("Player"); }

void suckMoney::update() {
  if (suckCollider != 0) pull(transform(), suckCollider, truckOf(player), suckTrigger);
}

// Money goes into bills that stay on the truck, so it takes no room in the fill.
void suckMoney::onTriggerStay(GameObject& other) {
  if (other.compareTag("destroyer")) {
    suckPlayer* truck = truckOf(player);
    // Money adds nothing to the fill, yet a full truck still refuses it.
    if (truck && truck->objCount < truck->capacity) {
      ++truck->tempMoney;
      vanish(gameObject());
      return;
    }
  }
  if (int32_t zone = zoneOf(other)) suckCollider = zone;
  if (other.compareTag("water")) vanish(gameObject());
}

void suckMoney::onTriggerExit(GameObject& other) {
  if (zoneOf(other)) suckCollider = 0;
}

// ============================== the bridge ==============================

namespace {
const char* bridgeKey(int32_t type) { return type == 0 ? "bridgeCost" : type == 1 ? "bridgeCost2" : nullptr; }
// Tells the savers of bridge and house to stop, since finished() and goNext() have put the next
// level's values under the same keys. Without a truck the level counts as still running.
bool levelOver(const Ref<GameObject>& player) {
  const suckPlayer* truck = truckOf(player);
  return truck && truck->levelOver();
}
}  // namespace

void suckBridge::start() {
  // A type with no key keeps the cost set on the object, and check() does not store it.
  if (const char* key = bridgeKey(type)) cost = Prefs::getInt(key, 80);
  invokeRepeating(&suckBridge::check, 0, 0.6f);
  const std::string* icons[] = {&green, &orange, &red, &blue};
  if (color >= 0 && color <= 3 && objIcon)
    if (auto* sprite = objIcon->get<SpriteRenderer>()) sprite->sprite = *icons[color];
}

void suckBridge::update() {
  if (costText) costText->text = str(cost);
}

void suckBridge::check() {
  const char* key = bridgeKey(type);
  // Keeps a part-paid bridge across a restart. A stored 0 opens the bridge again at the first
  // check.
  if (key && !levelOver(player)) Prefs::setInt(key, cost);
  if (cost > 0 || done) return;
  // The check goes on repeating during the 3 seconds before the object is destroyed; this keeps
  // the bridge from being opened again.
  done = true;
  kit::spawnEffect(par, transform().position() + vec3(0, 0.2f, 0));
  show(finishedBridge);
  for (const Ref<GameObject>& blocker : colliders)
    if (blocker) vanish(*blocker);
  if (suckPlayer* truck = truckOf(player)) {
    // The pad disappears under the truck, so its flag and target are cleared here. With no other
    // flag set, the unloading chain stops at its next run.
    truck->atBridge = false;
    truck->curBridge = nullptr;
  }
  destroy(gameObject(), 3);
}

// ============================== the house ==============================

namespace {
constexpr int32_t kHouseCubes = 494;
constexpr int32_t kOutlineUntil = 30;
}  // namespace

// The smaller of the planned 494 and the cubes listed, so a row from 0 up to but not including it
// is a valid index.
int32_t suckHouse::lastRow() const { return std::min(totalCubes, static_cast<int32_t>(cubes.size())); }

void suckHouse::start() {
  totalCubes = kHouseCubes;
  cubesRemaining = Prefs::getInt("houseCubes", 0);
  invoke(&suckHouse::buildStart, 0.0025f);
  invokeRepeating(&suckHouse::save, 1, 1);
}

// The caller must have checked that `row` is below lastRow(). An empty slot still moves the row
// on, so a missing cube does not stall the house.
void suckHouse::placeCube(bool recolour) {
  GameObject* cube = cubes[static_cast<size_t>(row)].get();
  if (cube) {
    cube->setActive(true);
    const MaterialRef* looks[] = {&green, &orange, &red};
    if (recolour && color >= 0 && color <= 2) setLook(*cube, *looks[color]);
  }
  ++row;
}

// A stored count past the house's end rebuilds the whole house and no more.
void suckHouse::buildStart() {
  if (cubesRemaining <= 0) return;
  if (row >= lastRow()) {
    cubesRemaining = 0;
    return;
  }
  // Rebuilt cubes keep the material they have. At one cube per 0.1 s a stored 100 takes about 10
  // seconds, and cubes the truck brings meanwhile go on the same row count.
  placeCube(false);
  --cubesRemaining;
  invoke(&suckHouse::buildStart, 0.1f);
}

void suckHouse::build() {
  if (row >= 0 && row < lastRow()) placeCube(true);
}

void suckHouse::update() {
  if (Input::getKeyDown("space") && row < lastRow()) {
    color = 1;
    build();
  }
  // Reached through the truck's cubes or the rebuild alike; `done` makes the house report its
  // completion once.
  if (row >= lastRow() && !done) {
    done = true;
    hide(drawParent);
    finish();
  }
  drawRemaining = totalCubes - row;
  if (remainingText) remainingText->text = str(drawRemaining);
  if (row >= kOutlineUntil) hide(dottedLine);
}

void suckHouse::finish() {
  if (suckPlayer* truck = truckOf(player)) truck->finished();
}

// The rebuild still to come is stored with the row reached, so leaving mid-rebuild loses none.
void suckHouse::save() {
  // With 200 stored, 50 rebuilt and 5 added by the truck, row is 55 and 150 are still to come, so
  // 205 is written.
  if (!levelOver(player)) Prefs::setInt("houseCubes", row + cubesRemaining);
}

// ============================== upgrade pads ==============================

namespace {
// Indexed by pad type: 0 hose, 1 capacity, 2 speed. kPrices uses the same order.
const char* const kRemainingKeys[] = {"hoseRemaining", "capacityRemaining", "speedRemaining"};
constexpr int32_t kPrices[] = {60, 50, 50};
}  // namespace

void suckUpgrade::start() {
  done = false;
  gamelevel = kit::readLevel();
  if (type == 2) {
    speed = Prefs::getFloat("speed", kSpeeds[0]);
    remaining = Prefs::getInt("speedRemaining", 50);
    level = speedStep(speed);
  } else if (type == 1) {
    level = Prefs::getInt("capacity", 1);
    remaining = Prefs::getInt("capacityRemaining", 50);
  } else if (type == 0) {
    level = Prefs::getInt("hose", 1);
    remaining = Prefs::getInt("hoseRemaining", 60);
  }
  if (gamelevel >= 2 && gamelevel <= 4) {
    show(gamelevel);
  } else if (level > 3) {
    // Nothing is left to sell at the top level, so the pad goes before its save timer is set.
    vanish(gameObject());
    return;
  } else {
    show(kTopLevel + 1);
  }
  invokeRepeating(&suckUpgrade::save, 1, 1);
}

// From level `cap` on the pad reads MAX: with a cap of 2, level 1 shows what is left to pay and
// level 2 shows no price or image.
void suckUpgrade::show(int cap) {
  if (level < cap) {
    if (levelText) levelText->text = "LVL " + str(level);
    if (costText) costText->text = str(remaining);
  } else {
    if (levelText) levelText->text = "MAX";
    if (costText) costText->text = "";
    hide(image);
  }
}

void suckUpgrade::save() {
  // This keeps writing after the level is over, because finished() does not reset these keys and
  // part payments carry into the next level.
  if (type >= 0 && type <= 2) Prefs::setInt(kRemainingKeys[type], remaining);
}

void suckUpgrade::update() {
  if (remaining <= 0 && !done) {
    done = true;
    suckPlayer* truck = truckOf(player);
    if (type == 2) {
      // Read before upgradeSpeed() stores the next speed, so `level` is the old step until the
      // increment below. With nothing stored, the default of 1 is on no step and `level` stays as
      // start() found it.
      speed = Prefs::getFloat("speed", 1);
      if (truck) truck->upgradeSpeed();
      if (int32_t s = speedStep(speed)) level = s;
    } else if (type == 1) {
      level = Prefs::getInt("capacity", 1);
      if (truck) truck->upgradeCapacity();
    } else if (type == 0) {
      level = Prefs::getInt("hose", 1);
      if (truck) truck->upgradeHose();
    }
    // Keeps the pad in step with the truck. A capacity pad reads 2, the truck moves on to 3, and
    // the pad stores 50 as the price of the next step and goes to 3 itself.
    if (type >= 0 && type <= 2 && onLadder(level)) {
      remaining = kPrices[type];
      Prefs::setInt(kRemainingKeys[type], remaining);
      ++level;
    }
  }
  // Refreshed each frame so that payments show at once. Game levels 2 and 3 cap the ladder at
  // their own number, the others at 4.
  show(gamelevel == 2 ? 2 : gamelevel == 3 ? 3 : kTopLevel);
}

// ============================== the hose test mover ==============================

void suckHosetest::awake() { Prefs::setInt(kit::kLevelKey, 150); }

// Walks like the truck, but does not turn toward desiredPos.
void suckHosetest::fixedUpdate() { desiredPos = idle::walk(transform(), joystick, moveSpeed); }
