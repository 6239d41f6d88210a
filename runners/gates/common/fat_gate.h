#pragma once
// Width and height gates: component gates whose `value` says which quantity of the runner they
// change (each game reads it its own way) and whose label, on gates of kind 1 or 2, names that
// quantity with a number of feet drawn when the gate is made. The number is only for show.
#include <cstdint>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/widgets.h"

class fatGate : public engine::Behaviour {
 public:
  int32_t type = 0;
  int32_t value = 0;
  int32_t number = 0;
  engine::Ref<engine::TextMesh> text;

  void start() override;
};

namespace gates {

// What a width or height gate's `value` names.
inline constexpr int32_t kHeightValue = 1;
inline constexpr int32_t kWidthValue = 2;

// The label a gate of `type` and `value` shows with `number`; empty where the gate keeps the
// label its scene gives it.
std::string fatGateLabel(int32_t type, int32_t value, int32_t number);

// How a width or height gate is set up in a scene; `label` is the scene's own label, which
// only gates of other kinds or values keep.
struct FatGateSettings {
  const char* tag;
  int32_t type;
  int32_t value;
  engine::Colour colour;
  const char* label = "";
};
// The gate standing on the track at `position` (its bottom centre), `size` across.
fatGate& fatGateObject(engine::World& w, const FatGateSettings& settings, engine::vec3 position, engine::vec3 size);

}  // namespace gates
