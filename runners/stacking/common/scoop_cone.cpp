/*
 * Builds an ice cream cone with all its scoops hidden, then reveals them one at a time as the
 * count grows. buildCone places a single scoop and twelve slots around one base point, and
 * showScoop paints and shows the right one for a given number. Scoops are expected in order from
 * 1, since the second takes its partner's flavour from the first and nothing shown later is hidden
 * again.
 */
#include "runners/stacking/common/scoop_cone.h"

#include "common/level_flow.h"
#include "common/scene_kit.h"
#include "runners/stacking/common/paint.h"

using namespace engine;

namespace runners {

namespace {

constexpr float kConeHeight = 0.5f;
constexpr float kConeTop = 0.34f;
constexpr int kConeRings = 4;
constexpr float kScoop = 0.3f;
constexpr float kPairApart = 0.2f;
constexpr float kPileStep = 0.22f;

void showIn(const Ref<GameObject>& scoop, const MaterialRef& flavour) {
  paint(scoop, flavour);
  kit::show(scoop);
}

}  // namespace

void showScoop(const Ref<GameObject>& first, const ScoopSlots& slots, int n, const MaterialRef& flavour) {
  if (n == 1) {
    showIn(first, flavour);
  } else if (n == 2) {
    // The first scoop's flavour is not stored anywhere, so it is read back from its renderer.
    // Without a first scoop, slot 0 stays hidden and the new flavour still appears in slot 1.
    if (MeshRenderer* r = first ? first->get<MeshRenderer>() : nullptr) showIn(slots[0], r->material());
    showIn(slots[1], flavour);
    kit::hide(first);
  } else if (n >= 3 && n <= static_cast<int>(slots.size())) {
    // Slots count from 0, so scoop 3 is slots[2], the bottom of the pile, and scoop 12 is
    // slots[11].
    showIn(slots[static_cast<size_t>(n - 1)], flavour);
  }
}

ScoopCone buildCone(GameObject& parent, vec3 at, const std::string& firstName,
                    const std::function<std::string(int)>& slotName) {
  MaterialRef wafer = kit::material("wafer", {0.85f, 0.62f, 0.32f, 1});
  MaterialRef scoop = kit::material("scoop", kit::colours::white);
  for (int i = 0; i < kConeRings; ++i) {
    // Widens the rings from the tip up: f is 0.25, 0.5, 0.75 and 1, giving widths of 0.085 to
    // 0.34.
    float f = static_cast<float>(i + 1) / kConeRings;
    float ringHeight = kConeHeight / kConeRings;
    kit::shape(parent, "cone")
        .mesh(Mesh::cylinder)
        .at(at + vec3(0, ringHeight * (static_cast<float>(i) + 0.5f), 0))
        .size({kConeTop * f, ringHeight / 2, kConeTop * f})
        .material(wafer);
  }
  // Only 0.09 above the rim, so that the scoop looks sunk into the cone.
  vec3 base = at + vec3(0, kConeHeight + kScoop * 0.3f, 0);
  ScoopCone cone;
  cone.first = kit::shape(parent, firstName).mesh(Mesh::sphere).at(base).size(kScoop).material(scoop).hidden();
  for (int i = 0; i < static_cast<int>(cone.slots.size()); ++i) {
    // Slots 0 and 1 sit at x = -0.1 and 0.1. From slot 2 on, each is 0.22 higher than the last and
    // leans 0.03 left or right in turn: slot 2 is at 0.22, slot 11 at 2.2.
    vec3 offset = i < 2 ? vec3(i == 0 ? -kPairApart / 2 : kPairApart / 2, 0, 0)
                        : vec3(i % 2 ? 0.03f : -0.03f, kPileStep * static_cast<float>(i - 1), 0);
    cone.slots[static_cast<size_t>(i)] =
        kit::shape(parent, slotName(i)).mesh(Mesh::sphere).at(base + offset).size(kScoop).material(scoop).hidden();
  }
  return cone;
}

}  // namespace runners
