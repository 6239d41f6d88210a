/*
 * Checks `boundCount` with a display of 18: 19 is cut to 18 and stops the tests, 18 passes
 * unchanged, and -7 becomes 0 but goes on.
 */
#include "runners/common/count_bounds.h"

#include <gtest/gtest.h>

namespace {

TEST(CountBounds, CutsToTheDisplayFloorsAtZeroAndStopsTheTestsOnlyWhenCut) {
  struct Case {
    int in, out;
    bool goOn;
  };
  const Case cases[] = {{20, 18, false}, {19, 18, false}, {18, 18, true}, {1, 1, true}, {0, 0, true}, {-7, 0, true}};
  for (const Case& c : cases) {
    int n = c.in;
    EXPECT_EQ(runners::boundCount(n, 18), c.goOn) << c.in;
    EXPECT_EQ(n, c.out) << c.in;
  }
}

}  // namespace
