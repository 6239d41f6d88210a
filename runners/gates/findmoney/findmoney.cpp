/*
 * Moves a runner along a track and halts it at each station for a shell game run by timers.
 * Entering a station raises the runner's stop flag and offers a start button; starting lowers the
 * cups and begins a chain of delayed swaps. Each swap gives two cups a side move, which they carry
 * out frame by frame in their own updates. When no swaps are left the pick opens, a delayed
 * verdict follows the lifted cup, and the closing step hides the station and clears the stop flag.
 * The delays depend on one another, so check a change to one against the rest.
 */
#include "runners/gates/findmoney/findmoney.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/puppet.h"
#include "runners/gates/common/stop_station.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 5.5f;
constexpr float kSteerSpeed = 9;
constexpr float kMinX = -1.5f;
constexpr float kMaxX = 1.5f;
constexpr int kObstacle = -3;
constexpr int kDollarsPerUnit = 100;
constexpr int kFound = 3;
// Longer than kLiftTime, so the cups have been down for half a second when the first swap begins.
constexpr float kFirstSwap = 1.5f;
// Must stay above the two legs of a side move, 2 * 0.2 = 0.4 s, or a swap would begin while the
// cups still travel.
constexpr float kSwapEvery = 1;
constexpr float kOpenPick = 0.5f;
// Equal to kLiftTime, so the verdict comes as the picked cup reaches the top.
constexpr float kJudge = 1;
constexpr float kRelease = 1;
constexpr float kLiftTime = 1;
// Multiplied by kLiftTime this gives a travel of 1 unit, the same height at which the scene hangs
// the cups.
constexpr float kLiftSpeed = 1;
// One leg allows 10 * 0.2 = 2 units of travel. The scene's halfway points lie about 0.78 from a
// place, so a cup arrives early and waits there for the next leg.
constexpr float kSideSpeed = 10;
constexpr float kLeg = 0.2f;

enum Place { kPlaceLeft = -1, kPlaceMiddle = 0, kPlaceRight = 1 };

void setText(const Ref<Text>& text, const char* value) {
  if (text) text->text = value;
}

// Null stands both for an empty reference and for an object without the component, so callers need
// a single check.
findmoneyCup* cupOf(const Ref<GameObject>& object) { return object ? object->get<findmoneyCup>() : nullptr; }

// The two waypoints of each side move: of two cups trading places, one passes in front and
// the other behind.
struct SideMove {
  bool findmoneyCup::*flag;
  // Target while moveCount is 2; `second` is the target while it is 1.
  Ref<GameObject> findmoneyCup::*first;
  Ref<GameObject> findmoneyCup::*second;
};
constexpr SideMove kSideMoves[] = {
    {&findmoneyCup::canMidToLeft, &findmoneyCup::pos_05back, &findmoneyCup::pos_1},
    {&findmoneyCup::canLeftToMid, &findmoneyCup::pos_05, &findmoneyCup::pos0},
    {&findmoneyCup::canMidToRight, &findmoneyCup::pos05, &findmoneyCup::pos1},
    {&findmoneyCup::canRightToMid, &findmoneyCup::pos05back, &findmoneyCup::pos0},
};

}  // namespace

// --- runner controller ---

void findmoneyPlayer::start() {
  level = kit::openLevel();
  gates::animatePuppet(puppet, animIdle);
  kit::showLevel(levelText, level);
  pile_ = kit::CountDisplay({m, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12});
}

// Steering stops while halted, but the clamp runs in every frame and so has the last word on x.
void findmoneyPlayer::update() {
  if (!gates::halted(done, isFinding)) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
}

void findmoneyPlayer::fixedUpdate() {
  if (began && !gates::halted(done, isFinding)) runners::moveForward(transform(), kForwardSpeed);
}

void findmoneyPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<findmoneyPlayer> kContacts[] = {
      {"spawner", &findmoneyPlayer::reachStation},
      {"obstacle", &findmoneyPlayer::hitObstacle},
      {"finish", &findmoneyPlayer::finish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void findmoneyPlayer::reachStation(GameObject& station) {
  isFinding = true;
  if (auto* game = station.get<findmoneyController>()) game->getReady();
  gates::animatePuppet(puppet, animIdle);
}

// The obstacle stands and has no lockout; the money may go below 0.
void findmoneyPlayer::hitObstacle(GameObject&) {
  kit::countBy(money, kObstacle, [this] { checkMoney(); });
}

// Always a win, taken once: what was collected is shown, below 0 too.
void findmoneyPlayer::finish(GameObject&) {
  if (done) return;
  done = true;
  // Widened before the multiplication so that a large count cannot overflow 32 bits; -3 units read
  // "$-300".
  scoreText->text = "You collected $" + str(static_cast<long long>(money) * kDollarsPerUnit);
  kit::raiseLevel(level);
  kit::showAll({winButton, winPar});
  gates::animatePuppet(puppet, animIdle);
}

void findmoneyPlayer::checkMoney() { pile_.refreshIncremental(money); }

void findmoneyPlayer::setMove() { gates::animatePuppet(puppet, animWalk); }

void findmoneyPlayer::begin() {
  began = true;
  kit::hide(beginButton);
  gates::animatePuppet(puppet, animWalk);
}

void findmoneyPlayer::next() { kit::restartScene(); }

void findmoneyPlayer::restart() { kit::restartScene(); }

// --- shell game ---

void findmoneyController::start() { setText(findText, ""); }

void findmoneyController::update() {
  if (Input::getKeyDown("space")) startMove();
  // The last swap brings totalTurn to 0 as it begins, not as it ends. `began` keeps an unstarted
  // station with no swaps shut, and `done` lets the release be scheduled once only.
  if (totalTurn == 0 && began && !done) {
    done = true;
    invoke(&findmoneyController::setReleaseMoney, kOpenPick);
  }
}

void findmoneyController::getReady() {
  setText(findText, "Tap to Start It");
  kit::show(startButton);
}

void findmoneyController::startMove() {
  setText(findText, "");
  invoke(&findmoneyController::move, kFirstSwap);
  began = true;
  kit::hide(startButton);
  for (const Ref<GameObject>* c : {&cup, &cup2, &cup3})
    if (findmoneyCup* fc = cupOf(*c)) fc->moveDown();
}

// The money cup moves in every swap; the random choice only picks its side from the middle.
void findmoneyController::move() {
  // Ends the chain: each swap schedules another call, so one more arrives after the last swap and
  // stops here.
  if (totalTurn <= 0) return;
  invoke(&findmoneyController::move, kSwapEvery);
  // Spent before the check for the money cup, so a station without one still counts down to its
  // pick.
  --totalTurn;
  int r = Random::rangeInt(0, 2);
  findmoneyCup* mine = cupOf(cup);
  findmoneyCup* others[] = {cupOf(cup2), cupOf(cup3)};
  if (!mine) return;
  // All three places are recorded before any pos changes, because the partner is looked up by them
  // and later takes over cupPos.
  cupPos = mine->pos;
  cupPos2 = others[0] ? others[0]->pos : cupPos2;
  cupPos3 = others[1] ? others[1]->pos : cupPos3;
  // As a child of its cup the money follows the side move; setReleaseMoney detaches it again.
  mine->parentMoney();

  // The partner stands where the money cup is going, looked up by the places recorded.
  auto partnerAt = [&](int place) -> findmoneyCup* {
    if (others[0] && cupPos2 == place) return others[0];
    if (others[1] && cupPos3 == place) return others[1];
    return nullptr;
  };
  struct Swap {
    void (findmoneyCup::*mine)();
    int minePlace;
    void (findmoneyCup::*partner)();
    int partnerFrom;
  };
  // The partner always starts from the place the money cup goes to. With the cups at -1, 0 and 1
  // the money cup takes leftToMid, cup2 answers with midToLeft, and the places become 0, -1 and 1.
  Swap swap{};
  if (cupPos == kPlaceLeft)
    swap = {&findmoneyCup::leftToMid, kPlaceMiddle, &findmoneyCup::midToLeft, kPlaceMiddle};
  else if (cupPos == kPlaceRight)
    swap = {&findmoneyCup::rightToMid, kPlaceMiddle, &findmoneyCup::midToRight, kPlaceMiddle};
  else if (r == 1)
    swap = {&findmoneyCup::midToRight, kPlaceRight, &findmoneyCup::rightToMid, kPlaceRight};
  else
    swap = {&findmoneyCup::midToLeft, kPlaceLeft, &findmoneyCup::leftToMid, kPlaceLeft};
  findmoneyCup* partner = partnerAt(swap.partnerFrom);
  (mine->*swap.mine)();
  mine->pos = swap.minePlace;
  // Must be set before the cup's next update, which clears the move flags whenever it finds a
  // count of 0.
  mine->moveCount = 2;
  if (partner) {
    (partner->*swap.partner)();
    partner->pos = cupPos;
    partner->moveCount = 2;
  }
}

void findmoneyController::setReleaseMoney() {
  if (findmoneyCup* mine = cupOf(cup)) mine->releaseMoney();
  kit::show(pickCanvas);
  setText(findText, "Make Your Pick");
}

void findmoneyController::pickLeft() { pick(kPlaceLeft); }
void findmoneyController::pickMid() { pick(kPlaceMiddle); }
void findmoneyController::pickRight() { pick(kPlaceRight); }

// Every pick is judged on its own, a second one within the second too.
void findmoneyController::pick(int place) {
  // Matches by the logical pos, not by where the cup stands on screen. The address of the
  // reference tells the money cup from the others.
  for (const Ref<GameObject>* c : {&cup, &cup2, &cup3}) {
    findmoneyCup* fc = cupOf(*c);
    if (!fc || fc->pos != place) continue;
    fc->moveUp();
    if (c == &cup)
      invoke(&findmoneyController::won, kJudge);
    else
      invoke(&findmoneyController::lost, kJudge);
    return;
  }
}

void findmoneyController::won() {
  setText(findText, "Correct!");
  kit::show(confettiPar);
  kit::hide(money);
  if (auto* runner = player ? player->get<findmoneyPlayer>() : nullptr)
    for (int i = 0; i < kFound; ++i) {
      // Counted one by one with a display refresh after each, so from 0 the pile is shown 1, 2 and
      // then 3.
      ++runner->money;
      runner->checkMoney();
    }
  invoke(&findmoneyController::goOff, kRelease);
}

void findmoneyController::lost() {
  setText(findText, "Wrong!");
  kit::hide(money);
  invoke(&findmoneyController::goOff, kRelease);
}

void findmoneyController::goOff() {
  if (auto* runner = player ? player->get<findmoneyPlayer>() : nullptr) {
    runner->isFinding = false;
    runner->setMove();
  }
  // The scene creates the cups without a parent, so switching off the station object would leave
  // them standing.
  for (const Ref<GameObject>* c : {&cup, &cup2, &cup3}) kit::hide(*c);
  kit::hide(pickCanvas);
  gameObject().setActive(false);
  setText(findText, "");
}

// --- cups ---

void findmoneyCup::update() {
  float dt = Time::deltaTime();
  if (canMoveDown) transform().translate(kForward * (kLiftSpeed * dt), Space::self);
  if (canMoveUp) transform().translate(-kForward * (kLiftSpeed * dt), Space::self);
  // Runs after the lift code, since raising and lowering do not depend on the side-move count.
  if (moveCount == 0) {
    canMidToLeft = canLeftToMid = canMidToRight = canRightToMid = false;
    canMoveAtAll = false;
    return;
  }
  if (!canMoveAtAll) return;
  // Only the first raised flag is followed, and the return ends the frame's work there.
  for (const SideMove& s : kSideMoves) {
    if (!(this->*s.flag)) continue;
    if (moveCount != 1 && moveCount != 2) return;
    const Ref<GameObject>& to = moveCount == 2 ? this->*s.first : this->*s.second;
    if (!to) return;
    target = to->transform().position();
    transform().setPosition(moveTowards(transform().position(), target, kSideSpeed * dt));
    return;
  }
}

void findmoneyCup::moveDown() {
  canMoveDown = true;
  invoke(&findmoneyCup::stopMoveUpDown, kLiftTime);
}

void findmoneyCup::moveUp() {
  canMoveUp = true;
  invoke(&findmoneyCup::stopMoveUpDown, kLiftTime);
}

void findmoneyCup::startSideMove(bool findmoneyCup::*flag) {
  this->*flag = true;
  canMoveAtAll = true;
  // Two timers lead the count from 2 to 1 at 0.2 s, which switches the target to the second
  // waypoint, and to 0 at 0.4 s, which ends the move.
  invoke(&findmoneyCup::minusCount, kLeg);
  invoke(&findmoneyCup::minusCount, 2 * kLeg);
}

void findmoneyCup::midToLeft() { startSideMove(&findmoneyCup::canMidToLeft); }
void findmoneyCup::leftToMid() { startSideMove(&findmoneyCup::canLeftToMid); }
void findmoneyCup::midToRight() { startSideMove(&findmoneyCup::canMidToRight); }
void findmoneyCup::rightToMid() { startSideMove(&findmoneyCup::canRightToMid); }

void findmoneyCup::minusCount() { --moveCount; }

void findmoneyCup::stopMoveUpDown() {
  canMoveDown = false;
  canMoveUp = false;
}

void findmoneyCup::parentMoney() {
  if (money) money->setParent(&gameObject());
}

void findmoneyCup::releaseMoney() {
  if (money) money->setParent(nullptr);
}
