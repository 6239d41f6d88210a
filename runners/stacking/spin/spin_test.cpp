/*
 * Puts one behaviour on an object, runs it for a set number of frames and compares the final pose
 * with one worked out by hand. The cases sit in a table read by a single parameterised test; a
 * separate test covers stopped time and a coin without a target.
 */
#include "runners/stacking/spin/spin.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

// Engine Euler order, spelled out: about z, then x, then y, each about world axes.
quat eulerZXY(float x, float y, float z) { return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward); }

struct SpinCase {
  const char* name;
  vec3 start;
  quat startRotation;
  int frames;  // of 1/60 s
  std::function<void(GameObject& spun, GameObject& target)> add;
  vec3 position;
  quat rotation;
};
// Makes a failing case print its name instead of its raw bytes.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

// The wheel turns 540 / 60 = 9 degrees a frame, so ten frames give 90, negated. The coin starts 2
// along +z from its target, and a quarter turn brings it 2 along +x, to {3, 0, 2}.
const SpinCase kSpinCases[] = {
    {"Rotate turns in its own axes by eulerAngles x speed x frame time",
     {0, 0, 0},
     eulerZXY(0, 90, 0),
     1,
     [](GameObject& o, GameObject&) {
       auto& r = o.add<Rotate>();
       r.speed = 60;  // one frame of 1/60 s turns by eulerAngles itself
       r.eulerAngles = {30, 60, 90};
     },
     {0, 0, 0},
     eulerZXY(0, 90, 0) * eulerZXY(30, 60, 90)},
    {"carWheel turns backwards about its own forward axis, in place",
     {2, 1, 5},
     eulerZXY(0, 90, 0),
     10,
     [](GameObject& o, GameObject&) { o.add<carWheel>().speed = 540; },  // 9 degrees a frame
     {2, 1, 5},
     eulerZXY(0, 90, 0) * angleAxis(-90, kForward)},
    {"coinRotate orbits its target about world up, carrying +z toward +x",
     {1, 0, 4},
     kIdentity,
     54,  // 0.9 s at 100 degrees per second
     [](GameObject& o, GameObject& target) { o.add<coinRotate>().target = target; },
     {3, 0, 2},
     angleAxis(90, kUp)},
};

class Spin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin, TurnsAsDefined) {
  const SpinCase& c = GetParam();
  SCOPED_TRACE(c.name);
  TestWorld t;
  t.build([&](World& w) {
    auto& target = w.create("target").at({1, 0, 2});
    auto& spun = w.create("spun").at(c.start);
    spun.transform().setRotation(c.startRotation);
    c.add(spun, target);
  });
  t.step(c.frames);
  Transform& tr = t.find("spun")->transform();
  EXPECT_NEAR(distance(tr.position(), c.position), 0, 1e-4f);
  // A quaternion and its negative are the same rotation, so the dot product may come out as 1 or
  // -1.
  EXPECT_NEAR(std::abs(glm::dot(tr.rotation(), c.rotation)), 1, 1e-6f);
  EXPECT_EQ(t.errors(), 0);
}

// Names go by position in the table, so a reordered or added case needs this line changed too.
INSTANTIATE_TEST_SUITE_P(Behaviours, Spin, ::testing::ValuesIn(kSpinCases), [](const auto& info) {
  return std::string(info.index == 0 ? "Rotate" : info.index == 1 ? "carWheel" : "coinRotate");
});

TEST(SpinEdge, StandStillAtTimeScaleZeroAndWithoutTarget) {
  TestWorld t;
  t.build([](World& w) {
    auto& r = w.create("rotate").add<Rotate>();
    r.speed = 1;
    r.eulerAngles = {10, 20, 30};
    w.create("wheel").add<carWheel>().speed = 90;
    w.create("orphan coin").at({0, 0, 3}).add<coinRotate>();
  });
  t.setTimeScale(0);
  t.step(5);
  for (const char* name : {"rotate", "wheel"}) EXPECT_EQ(t.find(name)->transform().rotation(), kIdentity) << name;
  // Time has to run again here, or the coin would stand still for the wrong reason.
  t.setTimeScale(1);
  t.step(5);
  EXPECT_EQ(t.find("orphan coin")->transform().position(), vec3(0, 0, 3));
  EXPECT_EQ(t.errors(), 0);
}

}  // namespace
