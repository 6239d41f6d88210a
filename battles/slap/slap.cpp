/*
 * Runs the fight: the player's steering and win check, the bots' choice between meat, prey and
 * flight, the meat supply and the labels. Touches change levels at once in the trigger handlers,
 * which read the other fighter's own fields. Decisions taken from a distance read the copy in
 * slapBoth instead, which each fighter's update writes, so it can lag behind a touch. A bot's
 * choices pass through decideGet, called after meals, after standing still and from timers. Timers
 * also drive the punch pause, the knockout and the win check.
 */
#include "battles/slap/slap.h"

#include <climits>
#include <limits>

#include "common/level_flow.h"
#include "idle/common/walker.h"

using namespace engine;

namespace {

constexpr float kRunSpeed = 6;
// Compared with the squared velocity, so a bot counts as still below a speed of 0.00001.
constexpr float kStillSquared = 1e-10f;
constexpr float kFirstCheck = 5;
constexpr float kCheckPeriod = 1;
constexpr float kFollowFor = 3;
constexpr float kFollowReach = 4;
constexpr float kRethink = 1.25f;
constexpr float kFleeReach = 4;
constexpr float kPunchFor = 0.25f;
constexpr float kDownAfter = 0.65f;
constexpr float kDownFor = 1.2f;
constexpr float kSinkSpeed = 0.65f;
constexpr float kVoidRate = 0.5f;
// The still time grows by 0.5 a second, so passing 0.5 takes just over one second of standing.
constexpr float kVoidLimit = 0.5f;
// Lies outside the chase order's 0 to 3, so update steers toward nobody.
constexpr int32_t kNoTarget = 99;
constexpr float kLabelHeight = 1;

// Which of the eleven models a level shows: the last row whose lowest level it reaches.
struct ModelRow {
  int32_t lowest;
  int model;  // 0 for `c` ... 10 for `c11`
};
// clang-format off
constexpr ModelRow kPlayerModels[] = {
    {INT_MIN, 0}, {2, 1}, {4, 2}, {6, 3}, {8, 4}, {10, 5}, {12, 6}, {14, 7}, {16, 8}, {18, 9}, {20, 10}};
// Differs from the player's table in one row: the second body comes at level 3, not 2.
constexpr ModelRow kBotModels[] = {
    {INT_MIN, 0}, {3, 1}, {4, 2}, {6, 3}, {8, 4}, {10, 5}, {12, 6}, {14, 7}, {16, 8}, {18, 9}, {20, 10}};
// clang-format on

template <size_t N>
int modelFor(const ModelRow (&rows)[N], int32_t level) {
  int model = 0;
  // The rows must stay in ascending order, since the last match wins. Player level 5 passes the
  // rows for 2 and 4 and fails at 6, giving model 2, which is `c3`. The INT_MIN row catches every
  // lower level.
  for (const ModelRow& r : rows)
    if (level >= r.lowest) model = r.model;
  return model;
}

// `c` only ever shows on its own: the step to it hides nothing, every other step hides all
// eleven first.
void showModel(const Ref<GameObject> (&models)[11], int model) {
  if (model != 0)
    for (const Ref<GameObject>& m : models) kit::hide(m);
  kit::show(models[model]);
}

// Accepts null, so callers can pass an empty reference's pointer and test only the result.
const slapBoth* sharedOf(const GameObject* o) { return o ? o->get<slapBoth>() : nullptr; }

// Out of the fight: eaten (hidden) or out by its own state.
bool inFight(const GameObject& fighter) {
  // A fighter without the shared component counts as in the fight for as long as it is active.
  const slapBoth* s = fighter.get<slapBoth>();
  return fighter.activeInHierarchy() && !(s && s->done);
}

using Push = void (slapPlayer::*)();
// Indexed by the numeric value of the fence side in onTriggerStay, so the order here must match
// that enum.
constexpr Push kReposition[] = {&slapPlayer::repositionLeft, &slapPlayer::repositionRight, &slapPlayer::repositionUp,
                                &slapPlayer::repositionDown};

}  // namespace

// --- the player ---

void slapPlayer::start() {
  // Time stands still until begin sets the scale to 1.
  kit::stopTime();
  playerLevel = 1;
  level = kit::readLevel();
  invokeRepeating(&slapPlayer::checkKO, kFirstCheck, kCheckPeriod);
}

// The stick never sets the speed: it only gives the direction that update turns toward, while the
// run goes on along the current forward, even with the stick at rest.
void slapPlayer::fixedUpdate() {
  if (done) return;
  idle::stopDrift(gameObject());
  vec2 axes = joystick ? vec2(joystick->horizontal(), joystick->vertical()) : vec2(0);
  desiredPos = {axes.x, 0, axes.y};
  transform().translate(transform().forward() * (kRunSpeed * Time::deltaTime()), Space::world);
}

void slapPlayer::update() {
  idle::turnToward(transform(), desiredPos);
  if (playerLevelText) playerLevelText->text = done ? "" : "LVL " + str(playerLevel);
  if (auto* shared = gameObject().get<slapBoth>()) {
    shared->level = playerLevel;
    shared->done = done;
  }
}

void slapPlayer::onTriggerEnter(GameObject& other) {
  if (other.compareTag("good")) {
    ++playerLevel;
    // A bot walking to this meat notices in its update that curMeat is no longer active, and
    // decides again.
    other.setActive(false);
    destroy(other);
    checkLevel();
  }
  if (other.compareTag("bad")) meet(other);
}

// Equal levels change nothing here. A player at level 3 touching a bot at 2 rises to 5; the hidden
// bot then no longer counts in checkKO.
void slapPlayer::meet(GameObject& bot) {
  auto* b = bot.get<slapOpponent>();
  if (!b) return;
  if (b->level < playerLevel) {
    if (b->ko) return;
    playerLevel += b->level;
    bot.setActive(false);
    checkLevel();
  } else if (playerLevel < b->level) {
    kit::show(failButton);
    kit::stopTime();
    deactiveAll();
  }
}

void slapPlayer::onTriggerStay(GameObject& other) {
  if (auto side = fence.side(other, idle::FencePushBack::When::contactPersists))
    (this->*kReposition[static_cast<int>(*side)])();
}

void slapPlayer::begin() {
  // Later calls do nothing, so they cannot restart time that a lost fight has stopped.
  if (began) return;
  kit::hide(startButton);
  Time::setTimeScale(1);
  began = true;
}

// A bot knocked out counts as out, so the last bots knocked out still bring the win.
void slapPlayer::checkKO() {
  if (done) return;
  for (GameObject* bot : findAllWithTag("bad"))
    if (inFight(*bot)) return;
  // The repeating call goes on after the win; this flag keeps it from raising the saved level
  // twice. That level is the one read in start, not the fighter's playerLevel.
  done = true;
  kit::showAll({winButton, winPar});
  kit::raiseLevel(level);
}

void slapPlayer::checkLevel() {
  const Ref<GameObject> models[] = {c, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11};
  showModel(models, modelFor(kPlayerModels, playerLevel));
}

void slapPlayer::deactiveAll() {
  for (const Ref<GameObject>* m : {&c, &c2, &c3, &c4, &c5, &c6, &c7, &c8, &c9, &c10, &c11}) kit::hide(*m);
}

void slapPlayer::repositionLeft() { fence.push(transform(), idle::FenceSide::left); }
void slapPlayer::repositionRight() { fence.push(transform(), idle::FenceSide::right); }
void slapPlayer::repositionUp() { fence.push(transform(), idle::FenceSide::up); }
void slapPlayer::repositionDown() { fence.push(transform(), idle::FenceSide::down); }

void slapPlayer::next() { Scenes::load("slap"); }
void slapPlayer::restart() { kit::restartScene(); }

// --- a bot ---

void slapOpponent::start() {
  targetID = kNoTarget;
  agent = gameObject().get<NavMeshAgent>();
  // The upper bound is excluded, so a bot starts at level 0 or 1, and its minimum for hunting is 2
  // or 3.
  level = Random::rangeInt(0, 2);
  minimumLevel = Random::rangeInt(2, 4);
  // Needs the agent fetched above. The chase order is still empty, but the starting level is below
  // the minimum, so this call looks for meat first, and the fallback to a fighter finds only empty
  // entries.
  decideGet();
  invokeRepeating(&slapOpponent::checkFlee, kFirstCheck, kCheckPeriod);
  Ref<GameObject>* ops[] = {&op, &op2, &op3, &op4};
  // Only the first four opponents can ever be chased, while checkFlee weighs the whole list.
  // Missing ones become empty references, which chaseable rejects.
  for (size_t i = 0; i < 4; ++i) *ops[i] = i < opponents.size() ? opponents[i] : Ref<GameObject>();
  // The chase priority order by a draw from 0 to 3.
  struct Order {
    Ref<GameObject> slapOpponent::*first;
    Ref<GameObject> slapOpponent::*second;
    Ref<GameObject> slapOpponent::*third;
    Ref<GameObject> slapOpponent::*fourth;
  };
  static const Order kOrders[] = {{&slapOpponent::op, &slapOpponent::op2, &slapOpponent::op3, &slapOpponent::op4},
                                  {&slapOpponent::op2, &slapOpponent::op, &slapOpponent::op4, &slapOpponent::op3},
                                  {&slapOpponent::op3, &slapOpponent::op, &slapOpponent::op4, &slapOpponent::op2},
                                  {&slapOpponent::op4, &slapOpponent::op3, &slapOpponent::op, &slapOpponent::op2}};
  const Order& o = kOrders[Random::rangeInt(0, 4)];
  puppet = this->*o.first;
  puppet2 = this->*o.second;
  puppet3 = this->*o.third;
  puppet4 = this->*o.fourth;
}

GameObject* slapOpponent::chaseable(int index) const {
  const Ref<GameObject>* order[] = {&puppet, &puppet2, &puppet3, &puppet4};
  if (index < 0 || index > 3) return nullptr;
  GameObject* f = order[index]->get();
  const slapBoth* s = sharedOf(f);
  if (!f || !f->activeInHierarchy() || !s || s->done || s->level >= level) return nullptr;
  return f;
}

void slapOpponent::update() {
  if (levelText) levelText->text = done ? "K.O." : "LVL " + str(level);
  if (!done && !isFleeing) {
    agentOn();
    // goForFighter stores only the index; the walk comes from here, with the destination renewed
    // each frame while the fighter stays weaker and in the fight.
    if (GameObject* f = targetID >= 0 && targetID <= 3 ? chaseable(targetID) : nullptr)
      agent->setDestination(f->transform().position());
  }
  // Uses the stillness measured on an earlier frame. The sum is kept while the bot moves, so
  // several short stops add up until a new decision clears it.
  if (isVoid) voidTime += kVoidRate * Time::deltaTime();
  if (auto* shared = gameObject().get<slapBoth>()) {
    shared->level = level;
    shared->done = done;
  }
  if (outForMeat && !(curMeat && curMeat->activeInHierarchy())) {
    // Cleared before deciding, because goForMeat may set it again.
    outForMeat = false;
    decideGet();
  }
  if (!isPunching && !done) {
    vec3 v = agent ? agent->velocity() : vec3(0);
    isVoid = glm::dot(v, v) < kStillSquared;
  }
  if (voidTime > kVoidLimit) {
    decideGet();
    voidTime = 0;
    isVoid = false;
  }
  if (shallGoDown) transform().translate(-transform().up() * (kSinkSpeed * Time::deltaTime()), Space::world);
}

void slapOpponent::agentOn() {
  if (agent && !agent->enabled()) agent->setEnabled(true);
}

// An eaten bot is hidden, but its timed calls run on: they decide nothing for it.
void slapOpponent::decideGet() {
  if (done || isFleeing || !gameObject().activeInHierarchy()) return;
  agentOn();
  // Below its minimum a bot always tries meat first; from there on a draw of 0 or 1 sends it after
  // a fighter half the time.
  if (level >= minimumLevel && Random::rangeInt(0, 2) == 1)
    getOpponent();
  else
    getMeat();
}

// A search that finds neither meat nor a fighter to chase leaves the destination as it was.
void slapOpponent::getMeat() {
  if (!goForMeat()) goForFighter();
}
void slapOpponent::getOpponent() {
  if (!goForFighter()) goForMeat();
}

bool slapOpponent::goForMeat() {
  meats = findAllWithTag("good");
  if (meats.empty()) return false;
  vec3 at = transform().position();
  GameObject* nearest = nullptr;
  // Any finite distance beats infinity, so with a non-empty list the first meat already sets
  // `nearest`.
  float best = std::numeric_limits<float>::infinity();
  for (GameObject* m : meats) {
    float d = distance(at, m->transform().position());
    if (d < best) {
      best = d;
      nearest = m;
    }
  }
  // cancelFollow measures to whatever this holds when its timer ends, be it meat or a fighter.
  target = nearest;
  curMeat = nearest;
  if (agent) agent->setDestination(nearest->transform().position());
  outForMeat = true;
  return true;
}

// Takes the first fighter in the drawn priority order that may be chased, not the nearest one.
bool slapOpponent::goForFighter() {
  for (int i = 0; i < 4; ++i)
    if (GameObject* f = chaseable(i)) {
      targetID = i;
      target = f;
      invoke(&slapOpponent::cancelFollow, kFollowFor);
      return true;
    }
  return false;
}

void slapOpponent::cancelFollow() {
  if (done || !gameObject().activeInHierarchy() || !target ||
      distance(transform().position(), target->transform().position()) <= kFollowReach)
    return;
  // Two follows chosen within 3 s both end here; the second finds the agent already off.
  if (agent && agent->enabled()) {
    agent->setDestination(vec3(0));
    agent->setEnabled(false);
  }
  // Drops decisions still waiting, so two ended follows leave a single one, 1.25 s after the
  // later.
  cancelInvoke(&slapOpponent::decideGet);
  invoke(&slapOpponent::decideGet, kRethink);
}

// Fighters eaten and hidden are no threat: only those still in the arena are weighed.
void slapOpponent::checkFlee() {
  if (done || !gameObject().activeInHierarchy()) return;
  vec3 at = transform().position();
  objToFlee = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (const Ref<GameObject>& o : opponents) {
    if (!o || !o->activeInHierarchy()) continue;
    float d = distance(at, o->transform().position());
    if (d < best) {
      best = d;
      objToFlee = o;
    }
  }
  const slapBoth* s = sharedOf(objToFlee.get());
  if (s) {
    distF2 = best;
    if (!s->done && s->level > level && distF2 < kFleeReach) {
      agentOn();
      // Aims away from the threat, at three times the present distance from it: a bot at x 2 with
      // the threat at x 1 heads for x 4.
      if (agent) agent->setDestination(at + 2.0f * (at - objToFlee->transform().position()));
      isFleeing = true;
      return;
    }
    // Beside a fighter that is out and at least as strong, the flight flag and the destination
    // stay as they are.
    if (s->done && s->level >= level && distF2 <= kFleeReach) return;
  }
  // Must come before decideGet, which returns at once while the flag is set.
  isFleeing = false;
  decideGet();
}

void slapOpponent::onTriggerEnter(GameObject& other) {
  if (other.compareTag("good")) {
    ++level;
    other.setActive(false);
    destroy(other);
    decideGet();
    checkLevel();
  }
  if (other.compareTag("bad")) meetBot(other);
  if (other.compareTag("Player")) meetPlayer(other);
}

void slapOpponent::meetBot(GameObject& other) {
  auto* b = other.get<slapOpponent>();
  if (!b) return;
  // Only the stronger bot acts, and only one punch lands per 0.25 s. A bot at 3 meeting one at 2
  // rises to 5.
  if (b->level < level && !b->done && !done && !isPunching && canPunch) {
    isPunching = true;
    canPunch = false;
    invoke(&slapOpponent::resetPunch, kPunchFor);
    level += b->level;
    other.setActive(false);
    decideGet();
    checkLevel();
  } else if (b->level == level && !done) {
    decideGet();
  }
}

void slapOpponent::meetPlayer(GameObject& other) {
  auto* p = other.get<slapPlayer>();
  if (!p) return;
  if (p->playerLevel < level) {
    if (isPunching || !canPunch) return;
    isPunching = true;
    canPunch = false;
    // Stops the player's run and also checkKO, so a beaten player cannot win afterwards.
    p->done = true;
    invoke(&slapOpponent::resetPunch, kPunchFor);
    level += p->playerLevel;
    decideGet();
  } else if (p->playerLevel == level) {
    decideGet();
  } else {
    beSetToDown();
  }
}

void slapOpponent::resetPunch() {
  isPunching = false;
  canPunch = true;
}

// The bot stays in the fight for another 0.65 s; clearing the target stops update from steering it
// after a fighter meanwhile.
void slapOpponent::beSetToDown() {
  invoke(&slapOpponent::startDown, kDownAfter);
  targetID = kNoTarget;
}

// Knocked out is out: the label says so, and the bot no longer stands in the way of the win.
void slapOpponent::startDown() {
  ko = true;
  // Also keeps update, decideGet and checkFlee from switching the agent on again, so the bot can
  // sink undisturbed: 1.2 s at 0.65 a second, about 0.78 units.
  done = true;
  if (agent) agent->setEnabled(false);
  shallGoDown = true;
  invoke(&slapOpponent::stopDown, kDownFor);
}

void slapOpponent::stopDown() { shallGoDown = false; }

void slapOpponent::checkLevel() {
  const Ref<GameObject> models[] = {c, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11};
  showModel(models, modelFor(kBotModels, level));
}

void slapOpponent::deactiveAll() {
  for (const Ref<GameObject>* m : {&c, &c2, &c3, &c4, &c5, &c6, &c7, &c8, &c9, &c10, &c11}) kit::hide(*m);
}

// --- meat ---

void slapMeatspawner::awake() { preSpawn(); }

void slapMeatspawner::start() { invokeRepeating(&slapMeatspawner::spawn, 2, 0.9f); }

// Calls itself again every 0.1 s until the count is used up: ten calls to spawn by default, with
// the eleventh call ending the chain. The count falls even when spawn places nothing.
void slapMeatspawner::preSpawn() {
  if (preSpawnCount <= 0) return;
  spawn();
  invoke(&slapMeatspawner::preSpawn, 0.1f);
  --preSpawnCount;
}

void slapMeatspawner::spawn() {
  if (spawnPoints.empty() || !meat) return;
  // Points are drawn without regard to meat already lying there, so one point can hold several
  // pieces.
  const Ref<GameObject>& at =
      spawnPoints[static_cast<size_t>(Random::rangeInt(0, static_cast<int>(spawnPoints.size())))];
  if (at) instantiate(meat, at->transform().position());
}

// --- labels ---

void slap3Dtext::awake() { transform().setParent(nullptr, true); }

void slap3Dtext::start() { rotation_ = transform().rotation(); }

void slap3Dtext::update() {
  if (parent) transform().setPosition(parent->transform().position() + vec3(0, kLabelHeight, 0));
}

// Put back after the updates, so the label keeps the rotation it had in start.
void slap3Dtext::lateUpdate() { transform().setRotation(rotation_); }
