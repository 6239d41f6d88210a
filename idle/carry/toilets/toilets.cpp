/*
 * Runs the toilets' cycle: customers sit, leave dirt, wait at a pay point and go once paid, while
 * the attendant and the hired helpers clean, collect and refill. Objects find one another by name
 * or tag and act on trigger contacts and timed calls, so those strings must match the scene's. The
 * full flags of toilets and pay points keep customers apart, and dirt links them to the cleaners.
 * A payment sweep frees a point and drops coins, which become money on contact. Unlocked rows,
 * dirt and unpaid prices are kept in Prefs.
 */
#include "idle/carry/toilets/toilets.h"

#include <algorithm>
#include <string>

#include "common/contacts.h"
#include "common/counting.h"
#include "common/level_flow.h"
#include "idle/common/payin.h"
#include "idle/common/upgrade.h"
#include "idle/common/walker.h"
#include "platform/physics/rigidbody.h"

using namespace engine;

namespace {

constexpr float kSpeed = 4;
// A paid customer drops three coins, so one visit brings 30.
constexpr int32_t kCoinValue = 10;
// Customers refuse a toilet with this much dirt. It is also the index of the last dirt picture, so
// raising it needs another picture in checkDirt.
constexpr int32_t kTooDirty = 4;

// --- customers ---
constexpr float kBeginDelay = 0.2f;
// A customer still without a seat after this many seconds starts going to the waiting spot.
constexpr float kCheckDelay = 10;
constexpr float kCheckPeriod = 2;
constexpr float kWanderMin = 2.5f, kWanderMax = 5;
constexpr float kToiletSearchPeriod = 3;
constexpr float kSitFor = 2.5f;
constexpr float kPayRetryFirst = 5, kPayRetryPeriod = 2.5f;
// The seat is at x 1.25, between the aisle's edge at 1.1 and the bowl, and is mirrored for the
// left side.
constexpr float kSeatX = 1.25f, kSeatHeight = 0.884f, kSeatShift = 0.25f;
constexpr float kStandHeight = 0.5f;
// Compared with a squared speed, so it stands for 0.00001 units a second.
constexpr float kStillSquared = 1e-10f;
// The index is row - 1, and the spelling must follow buildToilet in scenes.cpp.
const char* const kToiletNames[] = {"toilet", "toilet 2", "toilet 3", "toilet 4", "toilet 5", "toilet 6"};
const char* const kPointTags[] = {"point", "point2", "point3", "point4"};

// --- the spawner: the next delay's range and the most customers alive, with and without a cashier ---
constexpr float kFirstSpawn = 1;
// The range is in seconds; a new delay is drawn from it for each spawn.
struct SpawnRule {
  float from, to;
  int32_t mostAlive;
};
constexpr SpawnRule kNoCashier{4, 11, 3};
constexpr SpawnRule kCashierFewToilets{3, 7, 6};
constexpr SpawnRule kCashierManyToilets{2, 5.5f, 6};
// Counts open toilets including the first: with a cashier, two toilets still use the slower range
// and three use the faster one.
constexpr int32_t kManyToilets = 3;

// --- the payment sweep: three coins a paid customer, stacked over the counter ---
constexpr float kCoinX = -1.1f, kCoinZ = 0;
// One line per pay point, one height per coin. The twelve heights from 1.7 to 2.8 all differ, so
// coins dropped by one sweep do not start in the same spot.
constexpr float kCoinHeights[4][3] = {{1.7f, 1.8f, 1.9f}, {2.0f, 2.1f, 2.2f}, {2.3f, 2.4f, 2.5f}, {2.6f, 2.7f, 2.8f}};
constexpr vec3 kCoinTurn{90, 0, 0};
constexpr float kCashierFirst = 1, kCashierPeriod = 1.25f;
// The cashier's effect lasts 0.75 seconds, less than its sweep period of 1.25, so it ends before
// the next sweep can show it again.
constexpr float kCashierSellFor = 0.75f, kAttendantSellFor = 1;
constexpr float kFlyAfter = 0.5f;
constexpr vec3 kCoinAim{0, 1, 0};

// --- toilets and pads ---
constexpr float kDirtSaveFirst = 2, kDirtSavePeriod = 2;
constexpr float kGleamFor = 2;
struct PadRow {
  int32_t row;
  int32_t price;
};
// Row 1 is absent because it is open from the start and has no pad.
constexpr PadRow kPadRows[] = {{2, 75}, {3, 150}, {4, 250}, {5, 300}, {6, 400}};
constexpr float kNeededSaveFirst = 1, kNeededSavePeriod = 1;

// --- the attendant ---
constexpr float kPayInterval = 0.25f;
constexpr float kTutorialFor = 6;
constexpr int32_t kCashierPrice = 200, kWorkerPrice = 300;
constexpr float kTopDetSpawnSpeed = 0.1f;

// clang-format off
// Seconds per dispenser step.
constexpr idle::LadderStep<float> kDetSteps[] = {
    {0.22f, "LVL 1", 100, 0.18f},
    {0.18f, "LVL 2", 150, 0.14f},
    {0.14f, "LVL 3", 200, 0.1f},
    {0.1f, "LVL 4"},
};
// An entry holds the current value, its label, the price of the next step and the value that step
// gives. That last value must equal the next entry's first, or the ladder would lose its place.
// The entry without a price is the top.
constexpr idle::LadderStep<float> kWorkerSpeedSteps[] = {
    {0.75f, "LVL 1", 100, 1.25f},
    {1.25f, "LVL 2", 150, 1.75f},
    {1.75f, "LVL 3", 200, 2.25f},
    {2.25f, "LVL 4"},
};
// clang-format on
constexpr idle::UpgradeLadder<float> kDetLadder{kDetSteps, idle::PriceRule::atLeast};
constexpr idle::UpgradeLadder<float> kWorkerSpeedLadder{kWorkerSpeedSteps, idle::PriceRule::atLeast};

// --- the dispenser and the worker ---
constexpr float kSpeedRefresh = 5;
// Matches the four bottle objects on the attendant's back.
constexpr int32_t kBottlesCarried = 4;
constexpr vec3 kBottleDrop{0, 2, 0};
constexpr vec3 kBottleTurn{0, 90, 0};
constexpr float kWorkerSpeedFirst = 3, kWorkerSpeedPeriod = 3;
constexpr float kWorkerToiletsPeriod = 3;
constexpr float kGoDetDelay = 0.2f;
constexpr float kWcCheckFirst = 3, kWcCheckPeriod = 1.5f;
constexpr float kLoadEach = 1;
constexpr int32_t kWorkerBottles = 3;

// This and the two helpers below give null both for an empty reference and for an object without
// the component, so callers need one test.
toiletPlayer* attendantOf(const Ref<GameObject>& o) { return o ? o->get<toiletPlayer>() : nullptr; }
toiletClo* toiletOf(const Ref<GameObject>& o) { return o ? o->get<toiletClo>() : nullptr; }
toiletPoint* pointOf(const Ref<GameObject>& o) { return o ? o->get<toiletPoint>() : nullptr; }

// A missing agent counts as standing still.
bool moving(const Ref<NavMeshAgent>& agent) {
  if (!agent) return false;
  vec3 v = agent->velocity();
  return glm::dot(v, v) >= kStillSquared;
}

// An agent that is switched off (seated, paying, loading) keeps still: a destination given
// then would be refused.
void walkAgent(const Ref<NavMeshAgent>& agent, const Ref<GameObject>& place) {
  if (agent && place && agent->enabled() && agent->gameObject().activeInHierarchy())
    agent->setDestination(place->transform().position());
}

// Slot i receives row i + 1. Customers and the worker repeat the search on a timer, because
// toilets open during play.
void findToilets(Ref<GameObject>* const (&slots)[6]) {
  for (int i = 0; i < 6; ++i) *slots[i] = findObject(kToiletNames[i]);
}

void animateIn(GameObject& figure, const Controller& controller) {
  if (auto* a = figure.getInChildren<Animator>(true)) a->setController(controller);
}

// The cleaning rule of both cleaners: n = the smaller of the bottles and the dirt leaves both.
// True when it cleaned.
bool cleanWith(int32_t& bottles, toiletClo& toilet) {
  // With 3 bottles against 4 dirt, n is 3: no bottles are left and 1 dirt stays. The callers
  // redraw the bottles and the dirt picture only after a true result.
  if (bottles <= 0 || toilet.dirt <= 0) return false;
  int32_t n = std::min(bottles, toilet.dirt);
  bottles -= n;
  toilet.dirt -= n;
  return true;
}

// The payment sweep of the cashier and the attendant: every full point's customer is paid and
// sent out, and three coins drop for it. Returns whether the first point paid, where the
// sweep's owner shows its sell effect.
bool paymentSweep(const Ref<GameObject>* const (&points)[4], const Template& coin) {
  bool firstPaid = false;
  for (int i = 0; i < 4; ++i) {
    toiletPoint* p = pointOf(*points[i]);
    // full is set as soon as a customer chooses the point, so it does not prove that somebody has
    // arrived; curCustomer tells that.
    if (!p || !p->full) continue;
    toiletCustomer* c = p->curCustomer ? p->curCustomer->get<toiletCustomer>() : nullptr;
    if (!c) {
      // Kept for a customer still walking over: clearing it would send a second one here.
      if (!p->awaited()) p->full = false;
      continue;
    }
    // Freed before the customer has walked off, so the next one can already choose this point.
    p->full = false;
    // Set before it is sent out: a paid customer is no longer stopped by pay points that it
    // crosses on the way to the exit.
    c->paid = true;
    c->goDestroy();
    // The second point, i = 1, drops its coins from 2.0, 2.1 and 2.2.
    for (float y : kCoinHeights[i]) instantiate(coin, vec3(kCoinX, y, kCoinZ), kCoinTurn);
    if (i == 0) firstPaid = true;
  }
  return firstPaid;
}

}  // namespace

// --- a toilet ---

void toiletClo::start() {
  invokeRepeating(&toiletClo::saveDirt, kDirtSaveFirst, kDirtSavePeriod);
  // Row 3 loads "wc3dirt" and starts clean if nothing is stored. A row outside 1 to 6 neither
  // loads nor saves.
  if (row >= 1 && row <= 6) dirt = Prefs::getInt("wc" + str(row) + "dirt", 0);
  checkDirt();
}

void toiletClo::update() {
  if (Input::getKeyDown("space")) {
    ++dirt;
    checkDirt();
  }
}

void toiletClo::checkDirt() {
  // Out of range no picture fits, so the last one stays up.
  if (dirt < 0 || dirt > kTooDirty) return;
  const Ref<GameObject>* pictures[] = {&dirtSp, &dirtSp2, &dirtSp3, &dirtSp4, &dirtSp5};
  // Shows the one picture whose index equals the dirt and hides the others: dirt 2 shows dirtSp3.
  for (int level = 0; level <= kTooDirty; ++level)
    if (*pictures[level]) (*pictures[level])->setActive(level == dirt);
  // A toilet that loads clean gleams too, since start also comes through here.
  if (dirt == 0) {
    kit::show(gleamPar);
    invoke(&toiletClo::disablePar, kGleamFor);
  }
}

void toiletClo::saveDirt() {
  if (row >= 1 && row <= 6) Prefs::setInt("wc" + str(row) + "dirt", dirt);
}

void toiletClo::disablePar() { kit::hide(gleamPar); }

// --- a pay point ---

void toiletPoint::reserve(GameObject& customer) {
  // Called when the customer sets out, not when it arrives. This keeps others from choosing the
  // same point in the meantime.
  full = true;
  reservedBy = &customer;
}

bool toiletPoint::awaited() const {
  // True while the customer that reserved this point is still active, unpaid and bound for it. The
  // sweep then keeps the point taken although nobody stands there yet.
  auto* c = reservedBy ? reservedBy->get<toiletCustomer>() : nullptr;
  return c && !c->paid && c->gameObject().activeInHierarchy() && c->curPoint.get() == &gameObject();
}

void toiletPoint::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("customer")) return;
  auto* c = other.get<toiletCustomer>();
  // A customer may cross other points on its way. Unless it has used a toilet, is unpaid and chose
  // this very point, the contact is ignored.
  if (!c || !c->doneClo || c->paid || c->curPoint.get() != &gameObject()) return;
  full = true;
  curCustomer = &other;
}

void toiletPoint::onTriggerExit(GameObject& other) {
  // Clears the visitor but leaves full alone; whether the point becomes free is decided by
  // paymentSweep.
  if (other.compareTag("customer") && curCustomer.get() == &other) curCustomer = nullptr;
}

// --- a customer ---

void toiletCustomer::start() {
  agent = gameObject().get<NavMeshAgent>();
  // The toilet search below starts with no delay, so the references are filled before begin runs
  // 0.2 seconds later.
  invoke(&toiletCustomer::begin, kBeginDelay);
  invoke(&toiletCustomer::beginCheck, kCheckDelay);
  spawner = findWithTag("customer spawner");
  wander = findWithTag("wander");
  Ref<GameObject>* points[] = {&point, &point2, &point3, &point4};
  for (int i = 0; i < 4; ++i) *points[i] = findWithTag(kPointTags[i]);
  destroyer = findWithTag("destroyer");
  invokeRepeating(&toiletCustomer::getToilets, 0, kToiletSearchPeriod);
  // The customer counts itself in here and out again in leave; the spawner compares the total with
  // its limit.
  if (auto* s = spawner ? spawner->get<toiletCustomerSpawn>() : nullptr) ++s->totalCustomer;
}

void toiletCustomer::getToilets() { findToilets({&wc, &wc2, &wc3, &wc4, &wc5, &wc6}); }

// Takes the first usable toilet in row order: if 1 is occupied and 2 has dirt 4, it heads for 3.
// Nothing is reserved, so several customers may head for the same one, and the first to touch it
// sits. With none usable, a later call from atWander tries again.
void toiletCustomer::begin() {
  for (const Ref<GameObject>* t : {&wc, &wc2, &wc3, &wc4, &wc5, &wc6})
    if (toiletClo* c = toiletOf(*t); c && c->gameObject().activeInHierarchy() && c->dirt != kTooDirty && !c->full) {
      walkTo(*t);
      return;
    }
}

// Books itself again every 2 seconds until the customer sits. Each round sends it to the waiting
// spot and plans another search 2.5 to 5 seconds later.
void toiletCustomer::beginCheck() {
  if (atClo || doneClo) return;
  walkTo(wander);
  invoke(&toiletCustomer::atWander, Random::rangeReal(kWanderMin, kWanderMax));
  invoke(&toiletCustomer::beginCheck, kCheckPeriod);
}

// begin comes second, so a toilet it finds replaces the waiting spot as destination; if it finds
// none, the customer keeps to the waiting spot.
void toiletCustomer::atWander() {
  walkTo(wander);
  begin();
}

// While seated and still, neither branch runs, which leaves the sitting animation in place.
void toiletCustomer::update() {
  if (moving(agent))
    animate(animWalk);
  else if (!atClo)
    animate(animIdle);
}

void toiletCustomer::onTriggerEnter(GameObject& other) {
  // Any usable toilet it touches will do, even if it was walking to another one.
  if (other.compareTag("wc") && !doneClo) {
    if (toiletClo* c = other.get<toiletClo>(); c && c->dirt != kTooDirty && !c->full) sitDown(other);
  }
  for (const char* tag : kPointTags)
    if (other.compareTag(tag) && doneClo && !paid) stopAtPoint(other);
  if (other.compareTag("destroyer")) leave();
}

void toiletCustomer::sitDown(GameObject& toilet) {
  toiletClo& c = *toilet.get<toiletClo>();
  // Off first: a pose written on a walking agent would only move it along the mesh.
  if (agent) agent->setEnabled(false);
  curWc = &toilet;
  vec3 at = toilet.transform().position();
  // The customer faces the aisle from either side. For row 2 at z 6 it sits at x 1.25, z 6.25; for
  // row 5, also at z 6, the signs flip to x -1.25, z 5.75.
  if (c.row >= 1 && c.row <= 3)
    transform().setPositionAndRotation({kSeatX, kSeatHeight, at.z + kSeatShift}, euler(0, 270, 0));
  else if (c.row >= 4 && c.row <= 6)
    transform().setPositionAndRotation({-kSeatX, kSeatHeight, at.z - kSeatShift}, euler(0, 90, 0));
  animate(animSit);
  // Blocks the toilet for the others until getUp clears it.
  c.full = true;
  invoke(&toiletCustomer::getUp, kSitFor);
  atClo = true;
  // Without these a pending search or walk to the waiting spot could redirect the customer after
  // it has got up and gone to pay.
  cancelInvoke(&toiletCustomer::begin);
  cancelInvoke(&toiletCustomer::beginCheck);
  cancelInvoke(&toiletCustomer::atWander);
}

void toiletCustomer::getUp() {
  vec3 p = transform().position();
  // Back to standing height before the agent is switched on again.
  transform().setPosition({p.x, kStandHeight, p.z});
  animate(animIdle);
  if (toiletClo* c = toiletOf(curWc)) {
    c->full = false;
    // A customer does not sit down at dirt 4, so a visit raises 3 to 4 at most, and from then on
    // the toilet turns customers away until it is cleaned.
    ++c->dirt;
    c->checkDirt();
  }
  atClo = false;
  // From here on toilets are ignored and pay points take effect.
  doneClo = true;
  // Must come before goPay, because walkAgent gives no destination to an agent that is switched
  // off.
  if (agent) agent->setEnabled(true);
  goPay();
  cancelInvoke(&toiletCustomer::begin);
}

// The point is kept for this customer from the choice on, and it stops at no other: two
// customers sent to one point would leave one of them never paid.
void toiletCustomer::goPay() {
  // Points are tried in order, so the first one, nearest the toilets, fills first.
  for (const Ref<GameObject>* pt : {&point, &point2, &point3, &point4})
    if (toiletPoint* p = pointOf(*pt); p && !p->full) {
      p->reserve(gameObject());
      curPoint = *pt;
      walkTo(*pt);
      // A retry that finds a point ends the repetition; otherwise the customer would later reserve
      // a second one.
      if (retrying) cancelInvoke(&toiletCustomer::goPay);
      retrying = false;
      return;
    }
  // With all points taken it tries again after 5 seconds and then every 2.5. The retrying flag
  // keeps repeated failures from starting more timers.
  if (!retrying) invokeRepeating(&toiletCustomer::goPay, kPayRetryFirst, kPayRetryPeriod);
  retrying = true;
}

void toiletCustomer::stopAtPoint(GameObject& payPoint) {
  if (curPoint.get() != &payPoint) return;
  // Holds the customer in place until goDestroy switches the agent on again.
  if (agent) agent->setEnabled(false);
}

void toiletCustomer::goDestroy() {
  // The agent was switched off at the pay point and would ignore the walk to the exit.
  if (agent) agent->setEnabled(true);
  walkTo(destroyer);
}

// Customers that left are destroyed with their timed calls, so a long session holds only the
// ones in the building.
void toiletCustomer::leave() {
  // A second contact with the exit must not lower the spawner's count twice.
  if (gone) return;
  gone = true;
  if (auto* s = spawner ? spawner->get<toiletCustomerSpawn>() : nullptr) --s->totalCustomer;
  // Takes effect at once, so toiletPoint::awaited stops counting on this customer.
  gameObject().setActive(false);
  destroy(gameObject());
}

void toiletCustomer::walkTo(const Ref<GameObject>& place) { walkAgent(agent, place); }
void toiletCustomer::animate(const Controller& controller) { animateIn(gameObject(), controller); }

// --- the customer spawner ---

void toiletCustomerSpawn::start() { invoke(&toiletCustomerSpawn::spawn, kFirstSpawn); }

void toiletCustomerSpawn::spawn() {
  toiletPlayer* attendant = attendantOf(player);
  // Ends the chain of spawns for good, since the next call is booked further down.
  if (!attendant) return;
  const SpawnRule* rule = nullptr;
  if (attendant->cashier == 1)
    rule = attendant->totalToilet < kManyToilets ? &kCashierFewToilets : &kCashierManyToilets;
  else if (attendant->cashier == 0)
    rule = &kNoCashier;
  if (!rule) return;
  // Booked before the limit is tested, so a full building skips this turn and spawning goes on.
  // The total rises in the new customer's start, not here.
  invoke(&toiletCustomerSpawn::spawn, Random::rangeReal(rule->from, rule->to));
  if (totalCustomer < rule->mostAlive) instantiate(customer, transform().position(), kIdentity);
}

// --- the cashier ---

void toiletCashier::start() { invokeRepeating(&toiletCashier::checkPayment, kCashierFirst, kCashierPeriod); }

void toiletCashier::checkPayment() {
  // By now the sweep has paid the other points as well; a false result only skips the effect.
  if (!paymentSweep({&point, &point2, &point3, &point4}, coin)) return;
  kit::show(sellPar);
  invoke(&toiletCashier::disableSellPar, kCashierSellFor);
}

void toiletCashier::disableSellPar() { kit::hide(sellPar); }

// --- a coin ---

void toiletCoin::start() {
  player = findWithTag("Player");
  cashierObj = findWithTag("cashier");
  // Read once, so a coin dropped before the cashier was hired still flies to the attendant.
  if (toiletPlayer* attendant = attendantOf(player)) cashier = attendant->cashier;
  invoke(&toiletCoin::setFly, kFlyAfter);
}

void toiletCoin::setFly() { canFly = true; }

void toiletCoin::update() {
  const Ref<GameObject>& target = cashier == 1 ? cashierObj : player;
  // For the first half second the coin just falls onto the counter.
  if (!canFly || !target) return;
  vec3 at = target->transform().position();
  vec3 gap = at - transform().position();
  // Outside the radius it stays where it is, and the test is repeated in the next frame.
  if (glm::dot(gap, gap) >= fly.radiusSquared) return;
  // Flying, it no longer falls.
  if (auto* body = gameObject().get<Rigidbody>()) body->isKinematic = true;
  // Aims one unit above the target's origin, at the body instead of the feet.
  fly.approach(transform(), at, at + kCoinAim);
}

// Taken coins are destroyed, or a long session would keep every one ever paid.
void toiletCoin::onTriggerEnter(GameObject& other) {
  // A coin that was already taken is inactive, so a second contact before it is destroyed adds no
  // money.
  if (!gameObject().activeSelf() || !(other.compareTag("Player") || other.compareTag("cashier"))) return;
  // The money goes to the attendant even when the cashier takes the coin.
  if (toiletPlayer* attendant = attendantOf(player)) attendant->money += kCoinValue;
  gameObject().setActive(false);
  destroy(gameObject());
}

// --- an unlock pad ---

void toiletUnlock::start() {
  // Resumes a pad that was partly paid: row 3 reads "toiletNeeded3" and asks the full 150 if
  // nothing is stored.
  for (const PadRow& r : kPadRows)
    if (r.row == row) needed = Prefs::getInt("toiletNeeded" + str(row), r.price);
  invokeRepeating(&toiletUnlock::saveNeeded, kNeededSaveFirst, kNeededSavePeriod);
}

void toiletUnlock::update() {
  priceText->text = idle::PayInPad::text(needed);
  // The done flag keeps the unlock from running twice.
  if (needed > 0 || done) return;
  done = true;
  // Has to precede setClo, which reads the flags back from Prefs to decide which toilets to open.
  Prefs::setInt("toilet" + str(row), 1);
  if (toiletPlayer* attendant = attendantOf(player)) attendant->setClo();
  gameObject().setActive(false);
}

void toiletUnlock::saveNeeded() {
  for (const PadRow& r : kPadRows)
    if (r.row == row) Prefs::setInt("toiletNeeded" + str(row), needed);
}

// --- the attendant ---

void toiletPlayer::start() {
  Prefs::setInt("cashier", 0);
  Prefs::setInt("workerCount", 0);
  Prefs::setFloat("detSpawnSpeed", kTopDetSpawnSpeed);
  cashier = Prefs::getInt("cashier", 0);
  workerCount = Prefs::getInt("workerCount", 0);
  detSpawnSpeed = Prefs::getFloat("detSpawnSpeed", 0.22f);
  workerSpeed = Prefs::getFloat("workerSpeed", 0.75f);
  tutorialDone = Prefs::getInt("tutorial", 0);
  money = Prefs::getInt(idle::kMoneyKey, 0);
  // The flag is stored as soon as the hint appears, so it is not shown again on a later start.
  if (tutorialDone == 0) {
    Prefs::setInt("tutorial", 1);
    kit::show(tutorial);
    invoke(&toiletPlayer::disableTutorial, kTutorialFor);
  }
  totalToilet = 1;
  // Opens the toilets bought earlier and hides their pads.
  setClo();
  saving.start(*this, &toiletPlayer::save);
  animator = gameObject().getInChildren<Animator>(true);
}

void toiletPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  // Walking happens in the physics step. The result is kept in desiredPos, from which update turns
  // the figure and picks its animation.
  desiredPos = idle::walk(transform(), joystick, kSpeed);
}

void toiletPlayer::update() {
  idle::turnToward(transform(), desiredPos);
  if (animator) moveSpeed = idle::swapAnimation(animator, desiredPos, animWalk, animIdle);
  kit::floorCounter(detCount);
  idle::showMoney(moneyText, money);
}

void toiletPlayer::onTriggerEnter(GameObject& other) {
  // Handlers chosen by tag: touching a toilet cleans it, and touching the pay zone starts a sweep.
  static const kit::TagContact<toiletPlayer> kContacts[] = {{"wc", &toiletPlayer::clean},
                                                            {"payzone", &toiletPlayer::sweep}};
  if (idle::UpgradeStand::isStand(other)) kit::show(upgradeMenu);
  kit::dispatchByTag(*this, kContacts, other);
  if (auto side = fence.side(other, idle::FencePushBack::When::contactBegins)) fence.push(transform(), *side);
}

void toiletPlayer::onTriggerStay(GameObject& other) {
  if (other.compareTag("unlock")) {
    // Remembered because payUnlock runs later, without knowing which pad was touched.
    curUnlock = &other;
    invoke(&toiletPlayer::payUnlock, kPayInterval);
  }
  // Rewritten during the whole stay, so a purchase shows its new price or level at once.
  if (idle::UpgradeStand::isStand(other)) writeRows();
}

void toiletPlayer::onTriggerExit(GameObject& other) {
  if (other.compareTag("unlock")) {
    // Together with the cancelled call this stops the payment as soon as the attendant steps off.
    curUnlock = nullptr;
    cancelInvoke(&toiletPlayer::payUnlock);
  }
  if (idle::UpgradeStand::isStand(other)) kit::hide(upgradeMenu);
}

void toiletPlayer::clean(GameObject& toilet) {
  toiletClo* c = toilet.get<toiletClo>();
  if (!c || !cleanWith(detCount, *c)) return;
  setDet();
  c->checkDirt();
}

void toiletPlayer::sweep(GameObject&) {
  if (!paymentSweep({&point, &point2, &point3, &point4}, coin)) return;
  kit::show(sellPar);
  invoke(&toiletPlayer::disableSellPar, kAttendantSellFor);
}

void toiletPlayer::setDet() {
  // A count outside 1 to 4 shows no bottles.
  int n = detCount >= 1 && detCount <= kBottlesCarried ? detCount : 0;
  kit::CountDisplay({detObj, detObj2, detObj3, detObj4}).refreshFull(n);
}

void toiletPlayer::setClo() {
  int32_t* flags[] = {&toilet2, &toilet3, &toilet4, &toilet5, &toilet6};
  const Ref<GameObject>* toilets[] = {&clo2, &clo3, &clo4, &clo5, &clo6};
  const Ref<GameObject>* pads[] = {&unlock2, &unlock3, &unlock4, &unlock5, &unlock6};
  int open = 0;
  // Index 0 stands for toilet 2, so i + 2 builds the key. A row that is not unlocked is skipped,
  // with its pad and toilet left as they are.
  for (int i = 0; i < 5; ++i) {
    *flags[i] = Prefs::getInt("toilet" + str(i + 2), 0);
    if (*flags[i] != 1) continue;
    ++open;
    kit::hide(*pads[i]);
    kit::show(*toilets[i]);
  }
  // The first toilet is always open. With 2 and 3 bought the total is 3, which gives the spawner
  // its fastest range once a cashier is hired.
  totalToilet = 1 + open;
}

// Every unit is stored at once, so a reload can neither hand it back nor lose it.
void toiletPlayer::payUnlock() {
  toiletUnlock* pad = curUnlock ? curUnlock->get<toiletUnlock>() : nullptr;
  // The attendant may have stepped off the pad before the delayed call came.
  if (!pad) return;
  if (idle::PayInPad{.interval = kPayInterval}.pay(*this, &toiletPlayer::payUnlock, money, pad->needed))
    idle::storeValue(idle::kMoneyKey, money);
}

void toiletPlayer::save() { idle::storeValue(idle::kMoneyKey, money); }
void toiletPlayer::disableTutorial() { kit::hide(tutorial); }
void toiletPlayer::disableSellPar() { kit::hide(sellPar); }

void toiletPlayer::writeRows() {
  struct HireRow {
    int32_t state;
    int32_t price;
    const Ref<Text>& label;
  };
  // Prices come from the same constants that the purchases charge. The label is held by reference,
  // which is fine because the rows live only for this loop.
  for (const HireRow& r :
       {HireRow{cashier, kCashierPrice, cashierPriceText}, HireRow{workerCount, kWorkerPrice, workerPriceText}}) {
    if (r.state == 0) r.label->text = "$" + str(r.price);
    if (r.state == 1) r.label->text = "Hired";
  }
  kDetLadder.writeRow(detSpawnSpeed, detSpeedLevelText, detSpeedPriceText);
  kWorkerSpeedLadder.writeRow(workerSpeed, workerSpeedLevelText, workerSpeedPriceText);
}

void toiletPlayer::buyCashier() {
  // A state other than 0 means already hired, so a second press costs nothing.
  if (cashier != 0 || money < kCashierPrice) return;
  money -= kCashierPrice;
  kit::show(cashierObj);
  cashier = 1;
  // The cashier sweeps on its own timer from now on, so the attendant's pay zone is taken away.
  // Coins dropped later fly to the cashier.
  kit::hide(payzone);
  Prefs::setInt("cashier", 1);
  idle::storeValue(idle::kMoneyKey, money);
}

void toiletPlayer::buyWorker() {
  if (workerCount != 0 || money < kWorkerPrice) return;
  money -= kWorkerPrice;
  workerCount = 1;
  kit::show(workerObj);
  Prefs::setInt("workerCount", workerCount);
  idle::storeValue(idle::kMoneyKey, money);
}

// The dispenser picks up a new value at its next refresh, within 5 seconds.
void toiletPlayer::buyDetSpawnSpeed() { kDetLadder.buy(detSpawnSpeed, "detSpawnSpeed", money); }
// The worker reads the new speed at its next refresh, within 3 seconds.
void toiletPlayer::buyWorkerSpeed() { kWorkerSpeedLadder.buy(workerSpeed, "workerSpeed", money); }
void toiletPlayer::close() { idle::UpgradeStand::close(upgradeMenu); }

// --- the dispenser ---

void toiletDetergantSpawn::start() { invokeRepeating(&toiletDetergantSpawn::getSpeed, 0, kSpeedRefresh); }

void toiletDetergantSpawn::getSpeed() {
  if (toiletPlayer* attendant = attendantOf(player)) speed = attendant->detSpawnSpeed;
}

void toiletDetergantSpawn::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("Player")) return;
  // Loading starts on entry and only with a free place on the back; the first step follows after
  // one delay.
  if (toiletPlayer* attendant = attendantOf(player); attendant && attendant->detCount <= kBottlesCarried - 1)
    invoke(&toiletDetergantSpawn::spawn, speed);
}

void toiletDetergantSpawn::onTriggerExit(GameObject& other) {
  if (!other.compareTag("Player")) return;
  // Stepping off throws away the progress, so the next visit begins at the first segment.
  cancelInvoke(&toiletDetergantSpawn::spawn);
  spawnStep = 0;
  hideSegments();
}

// One step of the loading display per call. Calls 1 to 7 move the lit segment up, call 8 drops the
// bottle and lights the last one, and call 9 clears it. At 0.22 seconds a step the first bottle
// falls after 8 x 0.22 = 1.76 seconds, and a full round takes 1.98.
void toiletDetergantSpawn::spawn() {
  toiletPlayer* attendant = attendantOf(player);
  if (!attendant) return;
  const Ref<GameObject>* segments[] = {&load, &load2, &load3, &load4, &load5, &load6, &load7, &load8};
  // With four bottles the chain ends, as no further call is booked. It starts again when the
  // attendant steps on with a free place.
  if (attendant->detCount >= kBottlesCarried) {
    kit::hide(load8);
    spawnStep = 0;
    return;
  }
  invoke(&toiletDetergantSpawn::spawn, speed);
  if (spawnStep == 0) {
    kit::show(load);
  } else if (spawnStep <= 6) {
    kit::hide(*segments[spawnStep - 1]);
    kit::show(*segments[spawnStep]);
  } else if (spawnStep == 7) {
    // Falls from two units above the pad; toiletDetergant then handles the pick-up.
    instantiate(detergant, transform().position() + kBottleDrop, kBottleTurn);
    kit::hide(load7);
    kit::show(load8);
  } else {
    kit::hide(load8);
    spawnStep = 0;
    return;
  }
  ++spawnStep;
}

void toiletDetergantSpawn::hideSegments() {
  for (const Ref<GameObject>* s : {&load, &load2, &load3, &load4, &load5, &load6, &load7, &load8}) kit::hide(*s);
}

// --- a bottle ---

void toiletDetergant::onTriggerEnter(GameObject& other) {
  // An inactive bottle was already taken and waits to be destroyed, so it must not count twice.
  if (!other.compareTag("Player") || !gameObject().activeSelf()) return;
  auto* attendant = other.get<toiletPlayer>();
  // With a full back the bottle stays on the floor for later.
  if (!attendant || attendant->detCount > kBottlesCarried - 1) return;
  ++attendant->detCount;
  attendant->setDet();
  gameObject().setActive(false);
  destroy(gameObject());
}

// --- the hired worker ---

void toiletWorker::start() {
  // Found before getSpeed runs, which reads the speed from the attendant.
  player = findWithTag("Player");
  agent = gameObject().get<NavMeshAgent>();
  // Called directly as well, because the timer's first refresh comes 3 seconds later.
  getSpeed();
  invokeRepeating(&toiletWorker::getSpeed, kWorkerSpeedFirst, kWorkerSpeedPeriod);
  detPoint = findWithTag("detergant point");
  invokeRepeating(&toiletWorker::getToilets, 0, kWorkerToiletsPeriod);
  invoke(&toiletWorker::goDet, kGoDetDelay);
  invokeRepeating(&toiletWorker::goWcCheck, kWcCheckFirst, kWcCheckPeriod);
}

void toiletWorker::getSpeed() {
  if (toiletPlayer* attendant = attendantOf(player); attendant && agent) agent->setSpeed(attendant->workerSpeed);
}

void toiletWorker::getToilets() { findToilets({&wc, &wc2, &wc3, &wc4, &wc5, &wc6}); }

void toiletWorker::goDet() { walkAgent(agent, detPoint); }

void toiletWorker::onTriggerEnter(GameObject& other) {
  // A worker that already carries three bottles walks through without stopping.
  if (!other.compareTag("detergant point") || detCount > kWorkerBottles - 1) return;
  // Stands still while loading, one bottle a second: from empty that takes three calls of
  // receiveDet.
  if (agent) agent->setEnabled(false);
  invoke(&toiletWorker::receiveDet, kLoadEach);
}

void toiletWorker::receiveDet() {
  if (detCount >= kWorkerBottles) return;
  ++detCount;
  setDet();
  if (detCount < kWorkerBottles) {
    invoke(&toiletWorker::receiveDet, kLoadEach);
    return;
  }
  // Switched on before goWc, since walkAgent skips an agent that is off.
  if (agent) agent->setEnabled(true);
  goWc();
  // Lets update send the worker back here once the bottles run out.
  wentDet = false;
}

void toiletWorker::onTriggerExit(GameObject& other) {
  // Loading needs the worker on the spot, so leaving it drops the pending bottle.
  if (other.compareTag("detergant point")) cancelInvoke(&toiletWorker::receiveDet);
}

// Goes to the first open toilet with dirt, in row order. If none is dirty it stays put, and
// goWcCheck asks again later.
void toiletWorker::goWc() {
  for (const Ref<GameObject>* t : {&wc, &wc2, &wc3, &wc4, &wc5, &wc6})
    if (toiletClo* c = toiletOf(*t); c && c->gameObject().activeInHierarchy() && c->dirt > 0) {
      walkAgent(agent, *t);
      return;
    }
}

// It cleans every dirty toilet it touches, not only the one it was sent to.
void toiletWorker::onTriggerStay(GameObject& other) {
  if (!other.compareTag("wc")) return;
  toiletClo* c = other.get<toiletClo>();
  // False without bottles or without dirt, so nothing is redrawn while the worker merely stands in
  // a toilet's zone.
  if (!c || !cleanWith(detCount, *c)) return;
  setDet();
  c->checkDirt();
}

void toiletWorker::update() {
  animateIn(gameObject(), moving(agent) ? animWalk : animIdle);
  // The flag gives the order to fetch soap once per emptying instead of in every frame.
  if (detCount == 0 && !wentDet) {
    wentDet = true;
    goDet();
  }
}

// Gets an idle worker going again, for instance when a toilet became dirty after goWc had found
// none. During loading the order has no effect, because walkAgent ignores the switched-off agent.
void toiletWorker::goWcCheck() {
  if (moving(agent)) return;
  if (detCount == 0)
    goDet();
  else
    goWc();
}

void toiletWorker::setDet() { kit::CountDisplay({det, det2, det3}).refreshFull(detCount); }
