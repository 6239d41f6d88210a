/*
 * Runs the game during play with three behaviours. The runner drives, steers and takes its colour
 * from the gates; objects inside its suction zone pull themselves towards the hole; the hole hides
 * what it swallows and compares that object's colour with the runner's. The runner's over flag
 * ties them together: once set, driving and steering stop and the hole reports no further loss.
 * Winning and losing both schedule a restart, and the reload resets all this state.
 */
#include "runners/stacking/vortexdash/vortexdash.h"

#include "common/contacts.h"
#include "common/effects.h"
#include "common/level_flow.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/widgets.h"
#include "runners/common/runner_motion.h"

using namespace engine;

namespace {

constexpr float kSteerSpeed = 9;  // units per second on world x and z
constexpr float kMinX = -2.5f;
constexpr float kMaxX = 2.5f;
constexpr float kRestartDelay = 3;  // seconds from the end of a run to the reload
constexpr float kHoleSpin = 125;    // degrees per second
constexpr float kBurstTilt = 30;    // degrees either way about x and z
constexpr const char* kScene = "vortex dash";
constexpr const char* kWinWords = "NICE!";
}  // namespace

// --- runner ---

void vortexdashPlayer::start() { color = kVortexOrange; }

void vortexdashPlayer::update() {
  // Only steering stops at the end of a run; the clamp still applies, so a runner put at x -4
  // returns to -2.5.
  if (!over) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  if (Input::getKeyDown("p")) world().saveScreenshot();
  if (Input::getKeyDown("space")) failure();
}

void vortexdashPlayer::fixedUpdate() {
  if (!over) runners::moveForward(transform(), speed);
}

void vortexdashPlayer::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<vortexdashPlayer> kContacts[] = {
      {"trigger", &vortexdashPlayer::paintOrange},
      {"trigger 2", &vortexdashPlayer::paintBlue},
      {"Finish", &vortexdashPlayer::finish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

void vortexdashPlayer::paintOrange(GameObject& gate) { paint(gate, kVortexOrange); }

void vortexdashPlayer::paintBlue(GameObject& gate) { paint(gate, kVortexBlue); }
void vortexdashPlayer::paint(GameObject& gate, int32_t code) {
  // A gate works once per run: inactive, it cannot paint again until the scene reloads.
  gate.setActive(false);
  if (propeller)
    if (auto* r = propeller->get<MeshRenderer>()) r->setMaterial(code == kVortexOrange ? orangeMat : blueMat);
  kit::spawnEffect(goodPar, transform().position());
  color = code;
}

// The win reuses the loss panel, so its label has to be rewritten here.
void vortexdashPlayer::finish(GameObject&) {
  kit::show(winPar);
  over = true;
  kit::show(failText);
  if (auto* label = failText->getInChildren<Text>(true)) label->text = kWinWords;
  invoke(&vortexdashPlayer::restart, kRestartDelay);
}

// Does not check over itself: the hole does so before calling, but space can call again and
// schedule a second restart, which dies with the old scene.
void vortexdashPlayer::failure() {
  over = true;
  kit::show(failText);
  invoke(&vortexdashPlayer::restart, kRestartDelay);
}

void vortexdashPlayer::restart() { Scenes::load(kScene); }

// --- hole ---

void vortexdashHole::update() { transform().rotate(kForward, kHoleSpin * Time::deltaTime(), Space::self); }

void vortexdashHole::onTriggerEnter(GameObject& other) {
  if (!other.compareTag("coin")) return;
  auto* obj = other.get<vortexdashObj>();
  if (!obj) return;
  if (obj->color == kVortexOrange)
    spawnOrangePar();
  else
    spawnBluePar();
  other.setActive(false);
  auto* runner = player ? player->get<vortexdashPlayer>() : nullptr;
  // The object is hidden, not destroyed, so its colour can still be read here.
  if (runner && obj->color != runner->color && !runner->over) runner->failure();
}

void vortexdashHole::spawnOrangePar() { burst(orangePref); }

void vortexdashHole::spawnBluePar() { burst(bluePref); }

void vortexdashHole::spawnPlusPar() { kit::spawnEffect(bluePref, transform().position()); }

void vortexdashHole::burst(const Template& effect) {
  if (!effect) return;
  // Drawn before z; the tests script the two values in this order.
  float x = Random::rangeReal(-kBurstTilt, kBurstTilt);
  float z = Random::rangeReal(-kBurstTilt, kBurstTilt);
  kit::spawnEffect(effect, transform().position(), euler(x, 0, z));
}

// --- swallowable object ---

void vortexdashObj::update() {
  if (!beingSucked || !hole) return;
  auto* runner = player ? player->get<vortexdashPlayer>() : nullptr;
  if (!runner) return;
  Transform& t = transform();
  // At 7 units per second and 60 frames a second a step is at most about 0.117 units. The last
  // step is cut short, so the object lands exactly on the hole.
  t.setPosition(moveTowards(t.position(), hole->transform().position(), runner->objSuckSpeed * Time::deltaTime()));
}

void vortexdashObj::onTriggerStay(GameObject& other) {
  if (!other.compareTag("wc")) return;
  beingSucked = true;
  setLoose(true);
}

void vortexdashObj::onTriggerExit(GameObject& other) {
  if (!other.compareTag("wc")) return;
  beingSucked = false;
  setLoose(false);
}

// Loose while pulled: the body follows the pull, not gravity; held in place otherwise.
void vortexdashObj::setLoose(bool loose) {
  auto* body = getComponent<Rigidbody>();
  if (!body) return;
  body->useGravity = !loose;
  body->isKinematic = !loose;
}
