/*
 * Drives the shop through trigger contacts and timed calls, with the classes sharing state through
 * public fields. The barber's contacts start and stop payment at pads and dyeing at customers, who
 * read the held brush from painterColor. A finished pad raises the barber's chairCount, which the
 * spawner copies as its limit on customers. Customers add themselves to the spawner's
 * customerCount on start and take themselves off at the exit, and they set and clear the full flag
 * that the spawner reads when it looks for a seat.
 */
#include "idle/carry/barber/barber.h"

#include "common/contacts.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "idle/common/walker.h"
#include "platform/render/mesh_renderer.h"

using namespace engine;

namespace {

constexpr float kSpeed = 4;
constexpr int kPickupValue = 10;

// The pads' keys and full prices by row; another row keeps the scene's price.
struct PadRow {
  int32_t row;
  const char* key;
  int32_t price;
};
constexpr PadRow kPadRows[] = {{1, "chairCost", 100}, {2, "chairCost2", 500}, {3, "chairCost3", 1500}};

// A customer's look: the cape drawn and the hair drawn give the hair colour and the wish, which
// is never the hair it has.
constexpr int32_t kHairOfDraw[] = {1, 2, 3};
// Both wish tables use the same draw as kHairOfDraw: draw 0 is hair 1, with wish 2 under the white
// cape and 3 under another.
constexpr int32_t kWishWhiteCape[] = {2, 3, 1};
constexpr int32_t kWishOtherCape[] = {3, 1, 2};

constexpr float kPaintInterval = 0.2f;
constexpr int32_t kPaintStep = 5;
constexpr float kOutDelay = 0.65f;
constexpr float kMoneyInterval = 0.05f;
constexpr vec3 kMoneyOffset{0, 2.5f, 0};
constexpr vec3 kSeatOffset{0, 0.1f, 0};
constexpr float kSeatYaw = 90;
// Compared with the squared speed, so it stands for a speed of 0.00001 and saves a square root.
constexpr float kStillSquared = 1e-10f;

barberPlayer* barberOf(const Ref<GameObject>& player) { return player ? player->get<barberPlayer>() : nullptr; }

}  // namespace

// --- the barber ---

void barberPlayer::start() {
  money = Prefs::getInt(idle::kMoneyKey, 0);
  // The count starts at the one chair open without payment; checkChair adds one for each pad paid
  // off.
  chairCount = 1;
  animator = gameObject().getInChildren<Animator>(true);
  saving.start(*this, &barberPlayer::save);
}

void barberPlayer::fixedUpdate() {
  idle::stopDrift(gameObject());
  // The walk result is kept in desiredPos because update turns the barber and picks the animation
  // from it.
  desiredPos = idle::walk(transform(), joystick, kSpeed);
}

void barberPlayer::update() {
  idle::turnToward(transform(), desiredPos);
  if (animator) moveSpeed = idle::swapAnimation(animator, desiredPos, animWalk, animIdle);
  idle::showMoney(moneyText, money);
}

void barberPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<barberPlayer> kContacts[] = {{"unlocker", &barberPlayer::reachPad},
                                                            {"customer", &barberPlayer::reachCustomer},
                                                            {"black", &barberPlayer::takeBlack},
                                                            {"yellow", &barberPlayer::takeYellow},
                                                            {"red", &barberPlayer::takeRed}};
  kit::dispatchByTag(*this, kContacts, other);
}

void barberPlayer::onTriggerStay(GameObject& other) {
  if (auto side = fence.side(other, idle::FencePushBack::When::contactPersists)) fence.push(transform(), *side);
}

void barberPlayer::onTriggerExit(GameObject& other) {
  static const kit::TagContact<barberPlayer> kContacts[] = {{"unlocker", &barberPlayer::leavePad},
                                                            {"customer", &barberPlayer::leaveCustomer}};
  kit::dispatchByTag(*this, kContacts, other);
}

void barberPlayer::reachPad(GameObject& pad) {
  if (auto* p = pad.get<barberChairunlock>()) p->unlock();
}
void barberPlayer::leavePad(GameObject& pad) {
  if (auto* p = pad.get<barberChairunlock>()) p->stopUnlock();
}
void barberPlayer::reachCustomer(GameObject& customer) {
  if (auto* c = customer.get<barberCustomer>()) c->beginPaint();
}
void barberPlayer::leaveCustomer(GameObject& customer) {
  if (auto* c = customer.get<barberCustomer>()) c->stopPaint();
}
// The numbers must match the customers' wantedColor, where 2, the yellow brush, is called blonde.
void barberPlayer::takeBlack(GameObject&) { takeBrush(1); }
void barberPlayer::takeYellow(GameObject&) { takeBrush(2); }
void barberPlayer::takeRed(GameObject&) { takeBrush(3); }

// The brush taken leaves its pad; the other two lie on theirs again.
void barberPlayer::takeBrush(int32_t color) {
  painterColor = color;
  const Ref<GameObject>* brushes[] = {&brushBlack, &brushYellow, &brushRed};
  for (int32_t c = 1; c <= 3; ++c)
    if (*brushes[c - 1]) (*brushes[c - 1])->setActive(c != color);
}

// The balance is stored like every idle walker's, or a reload would hand back what the chairs
// and the customers' pay changed.
void barberPlayer::save() { idle::storeValue(idle::kMoneyKey, money); }

void barberPlayer::creditPickup(GameObject& target) {
  if (auto* barber = target.get<barberPlayer>()) barber->money += kPickupValue;
}

// --- a chair's pay-in pad ---

void barberChairunlock::start() {
  // The row's key and price must be in the pad before read below, which uses them to find what is
  // still owed.
  for (const PadRow& r : kPadRows)
    if (r.row == row) {
      pad.key = r.key;
      pad.price = r.price;
    }
  cost = pad.read(cost);
  pad.startPolling(*this, &barberChairunlock::checkChair);
}

void barberChairunlock::update() { costText->text = idle::PayInPad::text(cost); }

// Each unit paid is stored at once on both sides, so no reload can hand it back or lose it.
void barberChairunlock::unlock() {
  barberPlayer* barber = barberOf(player);
  // The pad is given unlock itself as the method to repeat, and stopUnlock must name the same one
  // to end it. When pay returns false, nothing is stored.
  if (!barber || !pad.pay(*this, &barberChairunlock::unlock, barber->money, cost)) return;
  idle::storeValue(idle::kMoneyKey, barber->money);
  pad.store(cost);
}

void barberChairunlock::stopUnlock() { idle::PayInPad::stop(*this, &barberChairunlock::unlock); }

void barberChairunlock::beginUnlock() { unlock(); }

void barberChairunlock::checkChair() {
  // Past this check the chair is shown and counted together: freeChair skips hidden chairs, and
  // spawn admits no more customers than the count.
  if (!pad.poll(done, cost)) return;
  kit::show(chair);
  if (barberPlayer* barber = barberOf(player)) ++barber->chairCount;
  kit::spawnEffect(particle, transform().position());
  gameObject().setActive(false);
}

// --- a customer ---

void barberCustomer::start() {
  // A customer is made from a template at run time, so it finds the scene's objects by tag.
  player = findWithTag("Player");
  endPoint = findWithTag("destroyer");
  spawner = findWithTag("spawner");
  agent = gameObject().get<NavMeshAgent>();
  if (auto* s = spawner ? spawner->get<barberSpawner>() : nullptr) ++s->customerCount;
  color = Random::rangeInt(0, 3);
  int h = Random::rangeInt(0, 3);
  const Ref<GameObject>* capes[] = {&whiteCombine, &blueCombine, &greenCombine};
  kit::show(*capes[color]);
  showHair(kHairOfDraw[h]);
  wantedColor = color == 0 ? kWishWhiteCape[h] : kWishOtherCape[h];
  // The spawner sets target only after instantiate returns, so the walk starts a little later,
  // when the target is there.
  invoke(&barberCustomer::goChair, 0.25f);
}

void barberCustomer::goChair() {
  if (target && agent) agent->setDestination(target->transform().position());
}

void barberCustomer::update() {
  bool moving = false;
  if (agent) {
    vec3 v = agent->velocity();
    moving = glm::dot(v, v) >= kStillSquared;
  }
  if (moving)
    animate(animWalk);
  else if (!sitting)
    animate(animIdle);

  // Setting done makes the steps below run once, on the first frame with the paint used up. It
  // also bars further dyeing and sitting down again, while the chair is freed before the customer
  // walks off.
  if (paint > 0 || done) return;
  done = true;
  invoke(&barberCustomer::getOut, kOutDelay);
  if (auto* c = curChair ? curChair->get<barberChair>() : nullptr) c->full = false;
  curChair = nullptr;
  showHair(wantedColor);
  kit::hide(imagePanel);
  for (int32_t c = 1; c <= 3; ++c) kit::hide(effectOf(c));
}

void barberCustomer::onTriggerEnter(GameObject& other) {
  // The way out may touch a chair again, and done keeps a dyed customer from sitting back down.
  if (other.compareTag("chair") && !done) sitDown(other);
  if (other.compareTag("destroyer")) leave();
}

// Any chair touched on the way counts, not only the one it was sent to.
void barberCustomer::sitDown(GameObject& chair) {
  // Off first: a pose written on a walking agent would only move it along the mesh.
  if (agent) agent->setEnabled(false);
  transform().setPositionAndRotation(chair.transform().position() + kSeatOffset, euler(0, kSeatYaw, 0));
  sitting = true;
  animate(animSit);
  curChair = &chair;
  if (auto* c = chair.get<barberChair>()) c->full = true;
  kit::show(imagePanel);
  kit::show(imageOf(wantedColor));
}

void barberCustomer::beginPaint() {
  if (!sitting || done) return;
  paintIt();
  if (brushColor() == wantedColor) kit::show(effectOf(wantedColor));
}

void barberCustomer::paintIt() {
  // The brush is checked at every step, so changing it midway ends the chain until the barber
  // makes contact again.
  if (brushColor() != wantedColor) return;
  if (paint >= 0) {
    // From 100 in steps of 5, paint reaches 0 at the 20th step, about 3.8 seconds after the first,
    // which runs at once.
    paint -= kPaintStep;
    invoke(&barberCustomer::paintIt, kPaintInterval);
  }
}

// The dye done so far stays.
void barberCustomer::stopPaint() {
  cancelInvoke(&barberCustomer::paintIt);
  for (int32_t c = 1; c <= 3; ++c) kit::hide(effectOf(c));
}

void barberCustomer::getOut() {
  spawnMoney();
  if (agent) {
    // sitDown switched the agent off, so it is switched on again before it is given a destination.
    agent->setEnabled(true);
    if (endPoint) agent->setDestination(endPoint->transform().position());
  }
  animate(animWalk);
}

void barberCustomer::spawnMoney() {
  if (moneyToSpawn <= 0) return;
  instantiate(moneyBulk, transform().position() + kMoneyOffset);
  --moneyToSpawn;
  // Each call drops one bundle and books the next, so the default 10 fall over about 0.45 seconds,
  // each above where the customer is by then.
  invoke(&barberCustomer::spawnMoney, kMoneyInterval);
}

void barberCustomer::leave() {
  // Balances the increment in start; without it the spawner would reach its limit and send nobody.
  if (auto* s = spawner ? spawner->get<barberSpawner>() : nullptr) --s->customerCount;
  gameObject().setActive(false);
  destroy(gameObject());
}

void barberCustomer::animate(const Controller& controller) {
  if (auto* a = gameObject().getInChildren<Animator>(true)) a->setController(controller);
}

int32_t barberCustomer::brushColor() const {
  barberPlayer* barber = barberOf(player);
  // Without a barber the answer is 0, as with no brush held, and it matches no wish since wishes
  // run from 1 to 3.
  return barber ? barber->painterColor : 0;
}

void barberCustomer::showHair(int32_t colour) {
  // Any number other than 1 or 2 counts as red, here and in the two lookups below.
  if (auto* r = hair ? hair->get<MeshRenderer>() : nullptr)
    r->setMaterial(colour == 1 ? black : colour == 2 ? blonde : red);
}
Ref<GameObject> barberCustomer::effectOf(int32_t colour) const {
  return colour == 1 ? blackParticle : colour == 2 ? blondeParticle : redParticle;
}
Ref<GameObject> barberCustomer::imageOf(int32_t colour) const {
  return colour == 1 ? blackImage : colour == 2 ? blondeImage : redImage;
}

// --- the spawner ---

void barberSpawner::start() { invokeRepeating(&barberSpawner::spawn, 2, 5); }

// Only while a shown chair is free: a customer sent with no chair would stand at the door for
// good and hold a place among the customers the chairs allow.
void barberSpawner::spawn() {
  if (barberPlayer* barber = barberOf(player)) chairCount = barber->chairCount;
  // Customers count until they reach the exit, so with one chair the next is sent only after the
  // last has left, even though the seat was free earlier.
  if (customerCount >= chairCount) return;
  GameObject* seat = freeChair();
  if (!seat) return;
  newCustomer = &instantiate(customer, transform().position());
  if (auto* c = newCustomer->get<barberCustomer>()) c->target = seat;
}

GameObject* barberSpawner::freeChair() const {
  // Chairs are tried in this order and the first free one wins; unset, hidden or occupied ones are
  // passed over.
  for (const Ref<GameObject>* c : {&chair, &chair2, &chair3, &chair4})
    if (GameObject* o = c->get(); o && o->activeInHierarchy())
      if (auto* seat = o->get<barberChair>(); seat && !seat->full) return o;
  return nullptr;
}
