/*
 * Checks the drawn number and the label of gates made through fatGateObject(). One test scripts
 * the draw to pin the exact wording for each kind and value; the other uses a seeded world to see
 * that both numbers turn up.
 */
#include "runners/gates/common/fat_gate.h"

#include <gtest/gtest.h>

#include "common/scene_kit.h"
#include "platform/testing/test_world.h"

using namespace engine;

namespace {

TEST(FatGate, GatesOfKindOneOrTwoNameTheirQuantityWithADrawnNumberOfFeet) {
  struct Case {
    int type;
    int value;
    int draw;  // the random integer 0 or 1
    int number;
    const char* label;
  };
  // The last three rows each break one condition, an unknown value or a kind outside 1 and 2: the
  // number is still drawn, but the scene's label stays.
  const Case cases[] = {
      {1, gates::kWidthValue, 0, 2, "Width\n+2 ft"},
      {2, gates::kWidthValue, 1, 3, "Width\n+3 ft"},
      {1, gates::kHeightValue, 1, 3, "Height\n+3 ft"},
      {2, gates::kHeightValue, 0, 2, "Height\n+2 ft"},
      {1, 3, 0, 2, "scene"},
      {0, gates::kWidthValue, 1, 3, "scene"},
      {3, gates::kHeightValue, 0, 2, "scene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.value));
    TestWorld t;
    fatGate* gate = nullptr;
    // Scripted before the build, so the value is waiting whenever the gate's start() draws.
    t.world().random().scriptInts({c.draw});
    t.build([&](World& w) {
      gate = &gates::fatGateObject(w, {"good", c.type, c.value, kit::colours::good, "scene"}, {0, 0, 5}, {1, 2, 0.3f});
    });
    t.step();
    EXPECT_EQ(gate->number, c.number);
    EXPECT_EQ(gate->text->text, c.label);
    EXPECT_EQ(gate->gameObject().tag(), "good");
    EXPECT_EQ(gate->type, c.type);
    EXPECT_EQ(gate->value, c.value);
  }
}

TEST(FatGate, TheNumberIsTwoOrThreeOverManyDraws) {
  TestWorld t(7);
  std::vector<fatGate*> made;
  t.build([&](World& w) {
    for (int i = 0; i < 40; ++i)
      made.push_back(&gates::fatGateObject(w, {"bad", 0, 3, kit::colours::bad, "Diet"}, {0, 0, 2.0f * i}, vec3(1)));
  });
  t.step();
  int twos = 0;
  for (fatGate* g : made) {
    EXPECT_TRUE(g->number == 2 || g->number == 3);
    twos += g->number == 2;
    EXPECT_EQ(g->text->text, "Diet");
  }
  // Together these rule out a draw stuck on either 2 or 3.
  EXPECT_GT(twos, 0);
  EXPECT_LT(twos, 40);
}

}  // namespace
