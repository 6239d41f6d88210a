/*
 * Runs a pencil whose integer size is both its length and its life. A carrier takes it forward
 * while the pencil steers across, and trigger contacts are routed by tag to handlers that change
 * the size and then call resize. That method decides the outcome: a size in the table sets the
 * scale, and one outside it wins if the finish line has been crossed and loses otherwise. The
 * carrier reads the pencil's began and done flags, so nothing moves forward until begin has been
 * called.
 */
#include "runners/stacking/pencil/pencil.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "platform/render/mesh_renderer.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 5;
constexpr float kSteerSpeed = 10;
constexpr float kMinX = -1.25f;
constexpr float kMaxX = 1.25f;
constexpr int kStartSize = 10;
constexpr int kPen = 5;
constexpr int kPenBad = -9;
constexpr int kObstacle = -9;
constexpr int kPaper = -1;
constexpr float kPaperGone = 0.125f;

// Levels 1 and 2 take the first list in order, and later levels draw from the second.
const kit::SceneRotation kRotation{{"pencil2", "pencil"}, {"pencil", "pencil2"}};

// The pencil's length scale for sizes 1 to 30: 0.12 + 0.01 x size, fixed so that no rounding
// of a sum can drift.
constexpr float kLengths[] = {0.13f, 0.14f, 0.15f, 0.16f, 0.17f, 0.18f, 0.19f, 0.20f, 0.21f, 0.22f,
                              0.23f, 0.24f, 0.25f, 0.26f, 0.27f, 0.28f, 0.29f, 0.30f, 0.31f, 0.32f,
                              0.33f, 0.34f, 0.35f, 0.36f, 0.37f, 0.38f, 0.39f, 0.40f, 0.41f, 0.42f};
constexpr int kMaxSize = static_cast<int>(std::size(kLengths));

}  // namespace

void playerPencil::start() {
  // A lost run ends with time stopped, so the reloaded scene has to start it again.
  Time::setTimeScale(1);
  size = kStartSize;
  resize();
  level = kit::readLevel();
  rb = gameObject().get<Rigidbody>();
}

void playerPencil::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  kit::showLevel(levelText, level);
  Log::info(str(size));
}

void playerPencil::onTriggerEnter(GameObject& other) {
  // The handlers are private, so this table of pointers to them has to sit inside a member
  // function.
  static const kit::TagContact<playerPencil> kContacts[] = {
      {"paper", &playerPencil::writeOn},      {"pen", &playerPencil::takePen},
      {"penBad", &playerPencil::takePenBad},  {"obstacle", &playerPencil::hitObstacle},
      {"finish", &playerPencil::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void playerPencil::writeOn(GameObject& piece) {
  if (auto* r = piece.get<MeshRenderer>()) r->setMaterial(matBlack);
  if (auto* p = piece.get<paperObj>()) p->destroyIt();
  size += kPaper;
  resize();
}

void playerPencil::takePen(GameObject& pen) { changeSize(pen, kPen); }
void playerPencil::takePenBad(GameObject& pen) { changeSize(pen, kPenBad); }
void playerPencil::hitObstacle(GameObject& obstacle) { changeSize(obstacle, kObstacle); }

void playerPencil::changeSize(GameObject& touched, int by) {
  touched.setActive(false);
  size += by;
  resize();
}

// Past the finish line the pencil writes on until it is used up.
void playerPencil::crossFinish(GameObject&) { finished = true; }

void playerPencil::resize() {
  if (size >= 1 && size <= kMaxSize) {
    // Size 10 reads index 9, which is 0.22, and gives the scale (0.11, 0.22, 0.22).
    float x = kLengths[size - 1];
    transform().setLocalScale({x / 2, x, x});
    return;
  }
  if (finished) {
    done = true;
    kit::showAll({winButton, winPar});
    kit::raiseLevel(level);
    return;
  }
  // A loss leaves done false; stopped time is what ends the run.
  kit::stopTime();
  kit::show(failButton);
  kit::hide(part1);
  kit::hide(part2);
}

void playerPencil::begin() {
  began = true;
  kit::hide(beginButton);
}

void playerPencil::next() { kit::loadNext(kRotation, level); }

void playerPencil::restart() { kit::restartScene(); }

void playerPencil::destroyerPaper() { kit::hide(paper); }

void pencilParent::fixedUpdate() {
  auto* pencil = player ? player->get<playerPencil>() : nullptr;
  if (pencil && pencil->began && !pencil->done) runners::moveForward(transform(), kForwardSpeed);
}

void paperObj::destroyIt() { invoke(&paperObj::destroyNow, kPaperGone); }

void paperObj::destroyNow() { gameObject().setActive(false); }
