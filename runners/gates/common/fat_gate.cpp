/*
 * Builds width and height gates on top of valueGate() and words their labels. fatGateObject() sets
 * the fields and the text reference that start() later uses to draw the number and replace the
 * scene's label.
 */
#include "runners/gates/common/fat_gate.h"

#include "runners/gates/common/gate_track.h"

using namespace engine;

namespace {

struct LabelRow {
  int32_t value;
  const char* word;
};
constexpr float kLabelPerWidth = 0.28f;

constexpr LabelRow kLabels[] = {{gates::kWidthValue, "Width"}, {gates::kHeightValue, "Height"}};

}  // namespace

void fatGate::start() {
  // The upper bound is excluded, so the draw is 0 or 1.
  number = Random::rangeInt(0, 2) == 0 ? 2 : 3;
  std::string label = gates::fatGateLabel(type, value, number);
  if (!label.empty()) text->text = label;
}

namespace gates {

std::string fatGateLabel(int32_t type, int32_t value, int32_t number) {
  if (type != 1 && type != 2) return {};
  for (const LabelRow& row : kLabels)
    if (row.value == value) return std::string(row.word) + "\n+" + str(number) + " ft";
  // A value without a row, such as 3, gives an empty string, and start() then leaves the label
  // alone.
  return {};
}

fatGate& fatGateObject(World& w, const FatGateSettings& settings, vec3 position, vec3 size) {
  GameObject& object = valueGate(w, settings.tag, position, size, settings.colour, settings.label);
  fatGate& gate = object.add<fatGate>();
  gate.type = settings.type;
  gate.value = settings.value;
  gate.text = object.transform().find("label")->gameObject().get<TextMesh>();
  // Two lines ("Height", "+3 ft") across the gate's width.
  gate.text->size = size.x * kLabelPerWidth;
  return gate;
}

}  // namespace gates
