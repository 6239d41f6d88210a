/*
 * Checks the count display, the counter floor and stepwise counting against a five-item row in a
 * test world. The fixture builds the row hidden and installs hooks that log each hidden item and
 * count the zero calls. Tests move a counter through countTo, which refreshes after each single
 * step, or call a refresh directly, then compare the row as a string of 1s and 0s.
 */
#include "common/counting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/test_world.h"

using namespace engine;
using kit::CountDisplay;

namespace {

// Five items, none shown, with hooks that record what the refreshes did.
class CountDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.build([this](World& w) {
      for (int i = 1; i <= 5; ++i) display.items.push_back(&w.create("item" + std::to_string(i)).setActive(false));
    });
    display.onHide = [this](int item, GameObject&) { hidden.push_back(item); };
    display.onZero = [this] { ++zeros; };
  }
  std::string row() const {
    std::string s;
    for (int i = 1; i <= display.size(); ++i) s += display.shown(i) ? '1' : '0';
    return s;
  }
  void countTo(int& counter, int target) {
    // The counter is captured by reference, so each refresh sees the value just stepped to, not
    // the target.
    kit::countBy(counter, target - counter, [&] { display.refreshIncremental(counter); });
  }
  TestWorld t;
  CountDisplay display;
  std::vector<int> hidden;
  int zeros = 0;
};

TEST_F(CountDisplayTest, StepwiseCountingKeepsExactlyTheFirstMinNK) {
  struct Case {
    int to;
    const char* row;
  };
  // One counter walked through the cases in order: above K the row stays full, and coming
  // back from above K changes nothing until the count drops below K.
  const Case cases[] = {{3, "11100"}, {7, "11111"}, {5, "11111"},  {4, "11110"},
                        {1, "10000"}, {0, "00000"}, {-2, "00000"}, {2, "11000"}};
  // The counter carries over between cases, so each row also depends on the steps before it;
  // reordering the cases changes what is tested.
  int counter = 0;
  for (const Case& c : cases) {
    countTo(counter, c.to);
    EXPECT_EQ(counter, c.to);
    EXPECT_EQ(row(), c.row) << "at " << c.to;
  }
}

TEST_F(CountDisplayTest, IncrementalRefreshIgnoresValuesOutsideTheRow) {
  display.refreshIncremental(3);  // a jump shows item 3 alone: the form relies on single steps
  EXPECT_EQ(row(), "00100");
  hidden.clear();
  for (int n : {-1, 6, 99}) display.refreshIncremental(n);
  EXPECT_EQ(row(), "00100");
  // The log was cleared after the jump to 3, which hid item 4, so anything in it now would come
  // from the out-of-range values.
  EXPECT_TRUE(hidden.empty());
  EXPECT_EQ(zeros, 0);
}

TEST_F(CountDisplayTest, HideHookRunsForEveryItemARefreshHides) {
  int counter = 0;
  countTo(counter, 5);
  // Steps 1 to 4 each hide item n + 1, although those items were hidden already; step 5 has no
  // item 6 to hide.
  EXPECT_EQ(hidden, (std::vector<int>{2, 3, 4, 5}));
  hidden.clear();
  countTo(counter, 3);  // 4 hides 5, 3 hides 4
  EXPECT_EQ(hidden, (std::vector<int>{5, 4}));
}

TEST_F(CountDisplayTest, ZeroHookRunsAtTheStepThatReachesZeroEvenWhenCountingGoesBelow) {
  int counter = 2;
  display.refreshFull(2);
  int zerosSeenAtZero = -1;
  display.onZero = [&] {
    ++zeros;
    zerosSeenAtZero = counter;
  };
  countTo(counter, -3);
  // Counting from 2 to -3 passes 1, 0, -1, -2 and -3; the refresh runs the hook at 0 and ignores
  // the negative values.
  EXPECT_EQ(zeros, 1);
  EXPECT_EQ(zerosSeenAtZero, 0);
  EXPECT_EQ(row(), "00000");
}

TEST_F(CountDisplayTest, FullRefreshSetsEveryItemAndRunsTheZeroHookOnlyWhereTheFormSaysSo) {
  struct Case {
    int n;
    const char* row;
  };
  // The rows for 6 and -1 repeat the row before them, since those values must change nothing.
  const Case cases[] = {{3, "11100"},  {5, "11111"}, {6, "11111"}, {1, "10000"},
                        {-1, "10000"}, {0, "00000"}, {4, "11110"}, {0, "00000"}};
  for (bool hooked : {false, true}) {
    zeros = 0;
    display.fullFormRunsZeroHook = hooked;
    for (const Case& c : cases) {
      display.refreshFull(c.n);
      EXPECT_EQ(row(), c.row) << "at " << c.n;
    }
    // The cases hold n = 0 twice, hence two calls with the hook enabled and none without.
    EXPECT_EQ(zeros, hooked ? 2 : 0);
  }
  display.refreshFull(4);
  EXPECT_EQ(display.leadingShown(), 4);
}

TEST(CounterFloor, RaisesOnlyValuesBelowTheFloor) {
  for (auto [in, out] : {std::pair{-2, 0}, {0, 0}, {3, 3}}) {
    int n = in;
    kit::floorCounter(n);
    EXPECT_EQ(n, out);
  }
  float rate = -0.3f;
  kit::floorCounter(rate);
  EXPECT_EQ(rate, 0.0f);
}

TEST(CountBy, ZeroDeltaRefreshesNothing) {
  int n = 4;
  int refreshes = 0;
  kit::countBy(n, 0, [&] { ++refreshes; });
  kit::countBy(n, -3, [&] { ++refreshes; });
  EXPECT_EQ(n, 1);
  // The zero delta adds nothing, and going from 4 to 1 refreshes at 3, 2 and 1.
  EXPECT_EQ(refreshes, 3);
}

}  // namespace
