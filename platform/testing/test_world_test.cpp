/*
 * Checks that object() returns a live object, and that it throws std::out_of_range carrying the
 * requested name for one destroyed during the build and one never created.
 */
#include "platform/testing/test_world.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace engine;

TEST(TestWorldObjects, aMissingObjectEndsTheTestWithItsName) {
  TestWorld t;
  t.build([](World& w) {
    w.create("kept");
    w.destroy(w.create("gone"));
  });
  t.step();
  EXPECT_EQ(t.object("kept").name(), "kept");
  for (const char* name : {"gone", "never made"}) {
    try {
      t.object(name);
      ADD_FAILURE() << name << " was found";
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}
