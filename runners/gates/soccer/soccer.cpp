#include "runners/gates/soccer/soccer.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr const char* kScene = "soccer";
constexpr vec3 kKick{0, 0, 700};
constexpr float kAdvanceDelay = 0.1f;
constexpr float kRaceDelay = 2.5f;
constexpr float kKickSpotY = 0.7f;
constexpr float kKickSpotZ = -4.301f;
constexpr float kCopyPush = 50;  // times the splitting ball's speed

constexpr float kRaceSpeed = 6;
constexpr float kRaceSteer = 10;
constexpr float kLaneMinX = 14.8f;
constexpr float kLaneMaxX = 17.4f;
constexpr float kBeginDelay = 1;
constexpr float kBite = 0.1f;  // a ball and a hit point per bite
constexpr vec3 kCubeAway{0, 100, -4.301f};
constexpr float kCubeKill = 0.5f;

constexpr float kPanelLife = 5;
constexpr float kPanelSpeedMin = 1.75f, kPanelSpeedMax = 4.5f;
constexpr float kSpawnGapMin = 1.75f, kSpawnGapMax = 3;
constexpr float kBadGapMin = 2.5f, kBadGapMax = 6;
constexpr vec3 kPanelFrom{4, 0, 1};
constexpr vec3 kBadFrom{5, 0, 2.5f};

// The queue advance by the balls left before it: which balls move to which x on the kick
// line, and the ball that is then on the kick spot.
struct Advance {
  int ballCount;
  Ref<GameObject> playerSoccer::*moved[3];
  float x[3];
  Ref<GameObject> playerSoccer::*first;
};
const Advance kAdvances[] = {
    {7, {&playerSoccer::b2, &playerSoccer::b3, &playerSoccer::b4}, {0, 0.45f, 0.9f}, &playerSoccer::b2},
    {6, {&playerSoccer::b3, &playerSoccer::b4}, {0, 0.45f}, &playerSoccer::b3},
    {5, {&playerSoccer::b4}, {0}, &playerSoccer::b4},
    {4, {&playerSoccer::b5, &playerSoccer::b6, &playerSoccer::b7}, {0, -0.45f, -0.9f}, &playerSoccer::b5},
    {3, {&playerSoccer::b6, &playerSoccer::b7}, {0, -0.45f}, &playerSoccer::b6},
    {2, {&playerSoccer::b7}, {0}, &playerSoccer::b7},
};

// Where a ball's copies appear: (dx, dz) from the ball, dz behind it. A "good" panel makes the
// first 2, "good2" the first 5, "good3" all 11.
constexpr vec2 kCopyOffsets[] = {{0.27f, 0.45f},    {-0.27f, 0.45f}, {0.421f, 0.861f}, {-0.421f, 0.861f},
                                 {0, 0.861f},       {0.691f, 0.45f}, {-0.691f, 0.45f}, {0.641f, 1.236f},
                                 {-0.641f, 1.236f}, {0.24f, 1.236f}, {-0.24f, 1.236f}};
constexpr Ref<GameObject> soccerBall::*kCopies[] = {&soccerBall::bObj,   &soccerBall::bObj2, &soccerBall::bObj3,
                                                    &soccerBall::bObj4,  &soccerBall::bObj5, &soccerBall::bObj6,
                                                    &soccerBall::bObj7,  &soccerBall::bObj8, &soccerBall::bObj9,
                                                    &soccerBall::bObj10, &soccerBall::bObj11};

constexpr Ref<GameObject> soccerRace::*kStock[] = {&soccerRace::b1, &soccerRace::b2, &soccerRace::b3, &soccerRace::b4,
                                                   &soccerRace::b5, &soccerRace::b6, &soccerRace::b7, &soccerRace::b8};
constexpr int kStockSize = static_cast<int>(std::size(kStock));

// One of the three colours at random, on the object's renderer.
void paintAtRandom(GameObject& object, const MaterialRef& blue, const MaterialRef& green, const MaterialRef& pink) {
  const MaterialRef* choice[] = {&blue, &green, &pink};
  const MaterialRef& m = *choice[Random::rangeInt(0, 3)];
  if (auto* renderer = object.get<MeshRenderer>(); renderer && m) renderer->setMaterial(m);
}

playerSoccer* shooterOf(const Ref<GameObject>& player) { return player ? player->get<playerSoccer>() : nullptr; }

}  // namespace

// --- shooting ---

void playerSoccer::start() {
  level = kit::openLevel();
  firstBall = b1;
}

void playerSoccer::update() {
  if (Input::getKeyDown("space")) shoot();
  kit::showLevel(levelText, level);
  ballCountText->text = str(verifiedBalls);
  if (ballCount != 0 || done) return;
  done = true;
  if (verifiedBalls <= 0)
    Scenes::load(kScene);
  else
    invoke(&playerSoccer::setRace, kRaceDelay);
}

// A second press before the queue has moved kicks the same ball again, and its advance then
// skips a ball.
void playerSoccer::shoot() {
  if (ballCount <= 0) return;
  if (auto* body = firstBall ? firstBall->get<Rigidbody>() : nullptr) body->addForce(kKick);
  invoke(&playerSoccer::repositionBalls, kAdvanceDelay);
}

void playerSoccer::repositionBalls() {
  if (ballCount == 1) {
    ballCount = 0;
    return;
  }
  for (const Advance& a : kAdvances) {
    if (a.ballCount != ballCount) continue;
    for (int i = 0; i < 3 && a.moved[i]; ++i)
      if (const Ref<GameObject>& ball = this->*a.moved[i])
        ball->transform().setPosition({a.x[i], kKickSpotY, kKickSpotZ});
    firstBall = this->*a.first;
    --ballCount;
    return;
  }
}

void playerSoccer::setRace() {
  if (auto* race = racer ? racer->get<soccerRace>() : nullptr) race->getCount();
  kit::hide(cam);
  kit::show(cam2);
}

void playerSoccer::next() {
  kit::raiseLevel(level);
  Scenes::load(kScene);
}

// --- balls ---

void soccerBall::start() {
  player = findWithTag("Player");
  paintAtRandom(gameObject(), blue, green, pink);
}

void soccerBall::update() {
  if (auto* body = gameObject().get<Rigidbody>()) speed = length(body->velocity());
}

void soccerBall::onTriggerEnter(GameObject& other) {
  struct Split {
    const char* tag;
    int copies;
  };
  static const Split kSplits[] = {{"good", 2}, {"good2", 5}, {"good3", 11}};
  for (const Split& s : kSplits)
    if (other.compareTag(s.tag) && !created && canCreate) split(s.copies);
  if (other.compareTag("bad")) gameObject().setActive(false);
  if (other.compareTag("case") && !counted) {
    counted = true;
    if (playerSoccer* shooter = shooterOf(player)) ++shooter->verifiedBalls;
    gameObject().setLayer("Default");
  }
}

// Every copy is made before any is pushed, each with the push that gives it the splitting
// ball's speed along the pitch.
void soccerBall::split(int copies) {
  created = true;
  vec3 at = transform().position();
  for (int i = 0; i < copies; ++i) {
    vec2 offset = kCopyOffsets[i];
    this->*kCopies[i] = &instantiate(ball, at + vec3(offset.x, 0, -offset.y), kIdentity);
  }
  for (int i = 0; i < copies; ++i)
    if (auto* body = (this->*kCopies[i]) ? (this->*kCopies[i])->get<Rigidbody>() : nullptr)
      body->addForce(kForward * (speed * kCopyPush));
}

// --- panels ---

void soccerSpawner::start() {
  float first = Random::rangeReal(0, 1);
  if (type == 1) invoke(&soccerSpawner::spawn, first);
  if (type == 2) invoke(&soccerSpawner::spawnBad, first);
}

void soccerSpawner::spawn() {
  int a = Random::rangeInt(0, 10);
  int s = Random::rangeInt(0, 2);
  invoke(&soccerSpawner::spawn, Random::rangeReal(kSpawnGapMin, kSpawnGapMax));
  // Of ten draws: one "bad", four "good", three "good2", two "good3".
  const Template* kinds[] = {&bad, &good, &good, &good, &good, &good2, &good2, &good2, &good3, &good3};
  vec3 at{s == 1 ? kPanelFrom.x : -kPanelFrom.x, kPanelFrom.y, kPanelFrom.z};
  if (*kinds[a]) instantiate(*kinds[a], at, kIdentity);
}

void soccerSpawner::spawnBad() {
  int s = Random::rangeInt(0, 2);
  invoke(&soccerSpawner::spawnBad, Random::rangeReal(kBadGapMin, kBadGapMax));
  vec3 at{s == 1 ? kBadFrom.x : -kBadFrom.x, kBadFrom.y, kBadFrom.z};
  if (bad) instantiate(bad, at, kIdentity);
}

void soccerPanels::start() {
  invoke(&soccerPanels::kill, kPanelLife);
  spd = Random::rangeReal(kPanelSpeedMin, kPanelSpeedMax);
  float x = transform().position().x;
  if (x < 0) side = 1;
  if (x > 0) side = 0;
}

void soccerPanels::fixedUpdate() {
  vec3 way = side == 1 ? kRight : -kRight;
  transform().translate(way * (spd * Time::deltaTime()), Space::self);
}

// Gone for good rather than hidden: the spawners make a panel every few seconds for as long as
// the scene runs, and hidden ones would pile up.
void soccerPanels::kill() { destroy(gameObject()); }

// --- race ---

void soccerRace::update() {
  desiredPos = runners::steer(transform(), joystick, kRaceSteer);
  runners::clampX(transform(), kLaneMinX, kLaneMaxX);
  if (began && !done && ballCount <= 0) win();
}

void soccerRace::fixedUpdate() {
  if (began && !collided) runners::moveForward(transform(), kRaceSpeed);
}

void soccerRace::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<soccerRace> kContacts[] = {
      {"bad", &soccerRace::hitCube}, {"good", &soccerRace::passGood}, {"finish", &soccerRace::crossFinishLine}};
  kit::dispatchByTag(*this, kContacts, other);
}

// A broken cube is lifted away, which ends the contact and lets the runner go.
void soccerRace::onTriggerExit(GameObject& other) {
  if (!other.compareTag("bad")) return;
  colObj.reset();
  cancelInvoke(&soccerRace::collide);
  collided = false;
}

void soccerRace::hitCube(GameObject& cube) {
  collided = true;
  colObj = &cube;
  invokeRepeating(&soccerRace::collide, kBite, kBite);
}

void soccerRace::passGood(GameObject&) { ++multiplier; }

void soccerRace::crossFinishLine(GameObject&) {
  if (!done) win();
}

void soccerRace::win() {
  done = true;
  kit::stopTime();
  kit::showAll({winButton, winPar});
  multiplierText->text = "X" + str(multiplier);
  playerSoccer* shooter = shooterOf(player);
  finalScoreText->text = "Final Score: " + str(multiplier * (shooter ? shooter->verifiedBalls : 0));
  kit::hide(playerBallTextObj);
  kit::hide(joystickObj);
}

void soccerRace::getCount() {
  if (playerSoccer* shooter = shooterOf(player)) ballCount = shooter->verifiedBalls;
  kit::show(joystickObj);
  checkBalls();
  invoke(&soccerRace::begin, kBeginDelay);
}

void soccerRace::begin() { began = true; }

void soccerRace::collide() {
  --ballCount;
  if (auto* cube = colObj ? colObj->get<soccerCube>() : nullptr) --cube->hp;
  checkBalls();
}

// The stock only goes down, so hiding the balls above the count is the whole refresh.
void soccerRace::checkBalls() {
  int n = ballCount;
  if (n == 0) kit::hide(b1);
  if (n < 1 || n >= kStockSize) return;
  for (int i = n; i < kStockSize; ++i) kit::hide(this->*kStock[i]);
}

void soccerCube::update() {
  text->text = str(hp);
  if (hp > 0 || done) return;
  done = true;
  transform().setPosition(kCubeAway);
  invoke(&soccerCube::kill, kCubeKill);
}

void soccerCube::kill() { gameObject().setActive(false); }

void soccerRaceBall::start() { paintAtRandom(gameObject(), blue, green, pink); }

void cameraIron::fixedUpdate() {
  auto* race = iron ? iron->get<soccerRace>() : nullptr;
  if (race && race->began && !race->collided) runners::moveForward(transform(), kRaceSpeed);
}
