/*
 * Checks the rotation and movement helpers, transform hierarchies, number formatting and the
 * random generator. Rotations are mostly judged by where they carry an axis, within a small
 * tolerance, because different angles can describe one rotation. The transform test is a single
 * running sequence in which each expected position builds on the moves before it. The random tests
 * build a TestWorld first, then use either the static Random calls or a world's own generator,
 * with seeds or scripted values making draws predictable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;

namespace {

void expectNear(vec3 a, vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerTurnsAboutZThenXThenYInWorldAxes) {
  struct Case {
    vec3 euler;
    vec3 in;
    vec3 out;
  } cases[] = {
      {{0, 90, 0}, kForward, kRight},     // positive turn about up carries +z toward +x
      {{90, 0, 0}, kForward, -kUp},       // pitch down
      {{0, 0, 90}, kRight, kUp},          // roll
      {{-90, 90, 0}, kForward, kUp},      // x first: forward goes up, then y leaves it there
      {{-90, 90, 0}, kRight, -kForward},  // right turned by y only
      {{90, 0, 90}, kRight, kForward},    // z puts x on y, then x pitches y onto z
  };
  // Multiplying a quaternion by a vector rotates the vector, so each row states where one axis
  // must end up.
  for (auto& c : cases) expectNear(euler(c.euler) * c.in, c.out);
}

TEST(Math, EulerReadsBackInZeroTo360) {
  // Negative angles must come back shifted by a full turn, such as -10 as 350.
  vec3 angles[] = {{10, 20, 30}, {-10, -20, -30}, {350, 0, 5}, {45, 300, 200}};
  for (vec3 a : angles) {
    vec3 back = toEuler(euler(a));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0);
      EXPECT_LT(back[i], 360);
    }
    // The angles themselves may differ from the input, so two axes are compared; together they fix
    // the whole rotation.
    expectNear(euler(back) * kForward, euler(a) * kForward);
    expectNear(euler(back) * kUp, euler(a) * kUp);
  }
}

TEST(Math, LookRotationOfZeroIsIdentityAndRotateTowardsLands) {
  quat q = lookRotation(vec3(0));
  EXPECT_EQ(q, kIdentity);
  expectNear(lookRotation({1, 0, 0}) * kForward, kRight);
  expectNear(lookRotation({0, 1, 0}) * kForward, kUp);  // parallel to up: still finite
  quat target = euler(0, 90, 0);
  quat half = rotateTowards(kIdentity, target, 45);
  EXPECT_NEAR(angleBetween(half, target), 45, 1e-3);
  // Only 45 degrees remain and 50 are allowed, so the target itself is returned and exact equality
  // holds.
  EXPECT_EQ(rotateTowards(half, target, 50), target);
  expectNear(moveTowards(vec3(0), {10, 0, 0}, 3), {3, 0, 0});
  expectNear(moveTowards(vec3(0), {1, 0, 0}, 3), {1, 0, 0});
}

TEST(Transform, HierarchyRotateAroundAndTranslate) {
  TestWorld t;
  GameObject *parent = nullptr, *child = nullptr;
  t.build([&](World& w) {
    parent = &w.create("p").at({1, 0, 0});
    child = &w.create("c", parent).atLocal({0, 0, 2});
  });
  parent->transform().setEulerAngles({0, 90, 0});
  // The parent's turn carries the child's local +z offset of 2 onto world +x, giving 1 + 2 = 3.
  expectNear(child->transform().position(), {3, 0, 0});
  child->transform().translate({0, 0, 1});  // own forward is world +x now
  expectNear(child->transform().position(), {4, 0, 0});
  child->transform().translate({0, 0, 1}, Space::world);
  expectNear(child->transform().position(), {4, 0, 1});
  // Re-parenting keeps the world pose by default, the local values when asked.
  child->setParent(nullptr);
  expectNear(child->transform().position(), {4, 0, 1});
  child->setParent(parent, false);
  // The child had no parent, so its local values equalled its world position (4, 0, 1); passing
  // false keeps those numbers under the new parent.
  expectNear(child->transform().localPosition(), {4, 0, 1});
  GameObject& o = t.world().create("o").at({2, 0, 0});
  o.transform().rotateAround(vec3(0), kUp, 90);
  // A quarter turn about up carries +z to +x and therefore +x to -z; the object's own facing turns
  // along with its position.
  expectNear(o.transform().position(), {0, 0, -2});
  expectNear(o.transform().forward(), {1, 0, 0});
  o.transform().lookAt({0, 0, 10});
  expectNear(o.transform().forward(), {0, 0, 1});
}

TEST(Format, NumbersAsTheGameShowsThem) {
  struct Case {
    float v;
    const char* text;
  } reals[] = {{9876.0f, "9876"}, {12.75f, "12.75"}, {81.89999f, "81.89999"}, {0.5f, "0.5"},
               {-3.25f, "-3.25"}, {0.0f, "0"},       {1234567.0f, "1234567"}, {0.1f + 0.2f, "0.3"}};
  // Whole values must print without a decimal point, and the sum of 0.1f and 0.2f must not show
  // rounding digits.
  for (auto& c : reals) EXPECT_EQ(str(c.v), c.text) << c.v;
  EXPECT_EQ(str(-42), "-42");
  EXPECT_EQ(str(0), "0");
  EXPECT_EQ(str(2147483647), "2147483647");
}

TEST(RandomTest, RangesAndScripts) {
  TestWorld t;
  Random::seed(7);
  bool sawLow = false, sawHigh = false;
  for (int i = 0; i < 2000; ++i) {
    // The upper bound is exclusive, so 7 is the largest value allowed here, and both ends must
    // turn up within the 2000 draws.
    int v = Random::rangeInt(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 7);
    sawLow |= v == 3;
    sawHigh |= v == 7;
    float r = Random::rangeReal(-1, 1);
    ASSERT_GE(r, -1);
    ASSERT_LE(r, 1);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // An empty range yields its lower bound.
  EXPECT_EQ(Random::rangeInt(5, 5), 5);
  Random::scriptInts({1, 0});
  // Scripted values are used up in order: the 1 goes to this call and the 0 becomes the index that
  // pick uses next.
  EXPECT_EQ(Random::rangeInt(0, 2), 1);
  EXPECT_EQ(Random::pick({"pizza", "pizza2"}), std::string("pizza"));
  Random::seed(99);
  int a = Random::rangeInt(0, 1000000);
  Random::seed(99);
  EXPECT_EQ(Random::rangeInt(0, 1000000), a);
}

// The generator's words go through our own mapping, so these hold with any standard library.
TEST(RandomTest, ASeedReplaysTheSameValuesEverywhere) {
  TestWorld t(2024);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(Random::rangeInt(0, 100));
  EXPECT_EQ(ints, (std::vector<int>{58, 75, 69, 73, 18, 59}));
  EXPECT_EQ(Random::rangeReal(-1, 1), -0.91238296f);
  EXPECT_EQ(Random::rangeReal(-1, 1), 0.786094785f);
  EXPECT_EQ(Random::rangeReal(-1, 1), -0.589962125f);
  // The span of 4,000,000,000 doesn't fit in a 32-bit signed int, so this draw also exercises the
  // wide-range arithmetic.
  EXPECT_EQ(Random::rangeInt(-2000000000, 2000000000), 1949206470);
}

TEST(RandomTest, EachWorldDrawsFromItsOwnGenerator) {
  TestWorld a(5), b(5);
  std::vector<int> fromA, fromB;
  // Draws alternate between the worlds, so a generator shared by both would deal each a different
  // sequence.
  for (int i = 0; i < 4; ++i) {
    fromA.push_back(a.world().random().rangeInt(0, 1000));
    fromB.push_back(b.world().random().rangeInt(0, 1000));
  }
  EXPECT_EQ(fromA, fromB);
  b.world().random().scriptInts({7});
  a.world().makeCurrent();
  // The scripted 7 belongs to b, so a draw with a current must still fall in its own range.
  EXPECT_GE(Random::rangeInt(1000, 2000), 1000);
}

TEST(RandomTest, PickFromABracedListOutlivesTheList) {
  TestWorld t;
  Random::scriptInts({1});
  // The braced list is gone after this statement, and strings this long keep their text on the
  // heap, so the reference must not point into the list.
  const std::string& picked = Random::pick({std::string("a name too long for the string's own buffer"),
                                            std::string("another name too long for the string's own buffer")});
  EXPECT_EQ(picked, "another name too long for the string's own buffer");
}

}  // namespace
