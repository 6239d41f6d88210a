#pragma once
// The farm scene driven headless in tests: loaded over a preset store, with scene loads only
// recorded, and a few moves of the walker.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "bakery/bakery.h"
#include "platform/testing/test_world.h"
#include "platform/ui/widgets.h"

namespace bakery::testing {

using namespace engine;

// Far from every zone and more than 20 units from the mowing field's middle.
constexpr vec3 kOpenGround{-1, 0, -9};

const std::set<std::string> kRealKeys = {"money",
                                         "moveSpeed",
                                         "cowHay",
                                         "pigHay",
                                         "chickenHay",
                                         "dairyMilk",
                                         "millHay",
                                         "burgerMeat",
                                         "burgerFlour",
                                         "cakeMilk",
                                         "cakeFlour",
                                         "cakeEgg",
                                         "dairyCheese",
                                         "millFlour",
                                         "burgerBurger",
                                         "cake",
                                         "cowUnlockNeeded",
                                         "pigUnlockNeeded",
                                         "chickenUnlockNeeded",
                                         "dairyUnlockNeeded",
                                         "millUnlockNeeded",
                                         "burgerUnlockNeeded",
                                         "cakeUnlockNeeded"};

// The farm scene, loaded headless with a preset store. Scene loads are only recorded.
struct Farm {
  TestWorld t;
  playerBakery* walker = nullptr;

  explicit Farm(const std::map<std::string, float>& preset = {}) {
    for (const auto& [key, value] : preset) {
      if (kRealKeys.contains(key))
        t.store().setFloat(key, value);
      else
        t.store().setInt(key, static_cast<int>(value));
    }
    t.followSceneLoads(false);
    t.load("bakery");
    walker = t.findComponent<playerBakery>();
    t.step();
  }

  // The farm loaded again over what the store holds now.
  void reload() {
    t.load("bakery");
    walker = t.findComponent<playerBakery>();
    t.step();
  }

  GameObject& object(const char* name) { return t.object(name); }
  bool shown(const char* name) { return object(name).activeInHierarchy(); }
  std::string text(const char* name) { return object(name).get<Text>()->text; }

  // Puts the walker there and lets the contacts of the new place begin.
  void moveTo(vec3 at) {
    walker->transform().setPosition(at);
    t.step(2);
  }
  void moveTo(const char* zone) {
    vec3 at = object(zone).transform().position();
    moveTo(vec3(at.x, 0, at.z));
  }
  void leave() { moveTo(kOpenGround); }
  // Shows a locked building, as its pay-in pad does once it is paid.
  void open(const char* building) {
    object(building).setActive(true);
    t.step();
  }
  int bills() { return static_cast<int>(t.findComponents<bakeryMoney>().size()); }
  int shownOf(const std::vector<Ref<GameObject>*>& objects) {
    int n = 0;
    for (auto* o : objects) n += (*o)->activeSelf();
    return n;
  }
};

}  // namespace bakery::testing
