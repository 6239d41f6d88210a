#include "runners/stacking/bridge/bridge.h"

#include "common/contacts.h"
#include "common/level_flow.h"
#include "common/scene_rotation.h"
#include "platform/render/mesh_renderer.h"
#include "runners/common/runner_motion.h"
#include "runners/gates/common/puppet.h"
#include "runners/stacking/common/paint.h"

using namespace engine;

namespace {

constexpr float kForwardSpeed = 6;
constexpr float kSteerSpeed = 8;
constexpr float kMinX = -1.5f;
constexpr float kMaxX = 1.5f;
// The character stands on the stack: its height with no plate, and what each plate adds.
constexpr float kStandHeight = 0.5f;
constexpr float kPlateHeight = 0.1f;

const kit::SceneRotation kRotation{{"bridge2"}, {"bridge", "bridge2"}};

// Colour codes from 1: the plates' tag, the zone that picks the colour, its material.
struct ColourRow {
  const char* plate;
  const char* zone;
  MaterialRef playerBridge::*material;
};
const ColourRow kColours[] = {
    {"green", "greenZone", &playerBridge::green},
    {"blue", "blueZone", &playerBridge::blue},
    {"orange", "orangeZone", &playerBridge::orange},
};

const ColourRow* colourRow(int color) {
  return color >= 1 && color <= static_cast<int>(std::size(kColours)) ? &kColours[color - 1] : nullptr;
}

}  // namespace

void playerBridge::start() {
  plateCount = 0;
  color = 1;
  plates_.items.assign(p.begin(), p.end());
  level = kit::openLevel();
}

void playerBridge::update() {
  if (!done) desiredPos = runners::steer(transform(), joystick, kSteerSpeed);
  runners::clampX(transform(), kMinX, kMaxX);
  kit::showLevel(levelText, level);
}

void playerBridge::fixedUpdate() {
  if (began && !done) runners::moveForward(transform(), kForwardSpeed);
}

void playerBridge::onTriggerEnter(GameObject& other) {
  static const kit::TagContact<playerBridge> kContacts[] = {
      {"green", &playerBridge::takePlate},   {"blue", &playerBridge::takePlate},
      {"orange", &playerBridge::takePlate},  {"greenZone", &playerBridge::takeZone},
      {"blueZone", &playerBridge::takeZone}, {"orangeZone", &playerBridge::takeZone},
      {"bluff", &playerBridge::crossGap},    {"finish", &playerBridge::crossFinish},
  };
  kit::dispatchByTag(*this, kContacts, other);
}

// A plate of the runner's colour adds to the stack; one of another colour takes one away.
void playerBridge::takePlate(GameObject& plate) {
  const ColourRow* row = colourRow(color);
  plate.setActive(false);
  plateCount += row && plate.compareTag(row->plate) ? 1 : -1;
  checkPlate();
}

void playerBridge::takeZone(GameObject& zone) {
  for (int i = 0; i < static_cast<int>(std::size(kColours)); ++i)
    if (zone.compareTag(kColours[i].zone)) color = i + 1;
  checkColor();
}

// The plate laid into the gap shows in the colour of the moment it is crossed.
void playerBridge::crossGap(GameObject& gap) {
  if (plateCount > 0) {
    --plateCount;
    checkPlate();
    if (auto* r = gap.get<MeshRenderer>()) {
      r->setEnabled(true);
      if (const MaterialRef& m = colorMaterial()) r->setMaterial(m);
    }
    return;
  }
  kit::failLevel(done, failButton);
}

// The win leaves the time running, so the character dances; `done` stops the runner.
void playerBridge::crossFinish(GameObject&) {
  kit::showAll({winButton, winPar});
  done = true;
  kit::raiseLevel(level);
  animate(animDance);
}

void playerBridge::begin() {
  began = true;
  kit::hide(beginButton);
  animate(animWalk);
}

void playerBridge::next() { kit::loadNext(kRotation, level); }

void playerBridge::restart() { kit::restartScene(); }

void playerBridge::checkPlate() {
  if (plateCount < 0 || plateCount > plates_.size()) return;
  plates_.refreshFull(plateCount);
  if (player) {
    vec3 at = transform().position();
    player->transform().setPosition({at.x, kStandHeight + kPlateHeight * static_cast<float>(plateCount), at.z});
  }
  if (plateCount == 0) animate(animWalk);
  if (plateCount == 1) animate(animIdle);
}

void playerBridge::checkColor() {
  const MaterialRef& m = colorMaterial();
  if (!m) return;
  runners::paint(playerArm, m);
  runners::paint(playerShort, m);
  for (const Ref<GameObject>& plate : p) runners::paint(plate, m);
}

const MaterialRef& playerBridge::colorMaterial() const {
  static const MaterialRef kNone;
  const ColourRow* row = colourRow(color);
  return row ? this->*row->material : kNone;
}

void playerBridge::animate(const Controller& controller) { gates::animatePuppet(player, controller); }
