#pragma once
// Grass on the mowing field: the walker's spinning cutter, the tufts it cuts into grain, and the
// two ways cut grass comes back (a group of twenty regrowing together after its own delay, and a
// grass parent regrowing every 20 s once the walker has crossed enough of its touch zones).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"

// The cutter: spins and cuts while the walker has room for hay and carries nothing else. It
// judges that from copies of the walker's counts, taken every 0.75 s, so it may lag behind.
class burgerObstacle : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> player;
  float hayCount = 0, capacity = 0;
  float milkCount = 0, cheeseCount = 0, meatCount = 0, eggCount = 0, flourCount = 0, burgerCount = 0, cakeCount = 0,
        logCount = 0;
  bool working = false;

  void start() override;
  void update() override;

  void check();
};

// A tuft: a working cutter cuts it into grain for the walker and hides it.
class bakeryPlant : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  engine::Template particle;

  void start() override;
  void onTriggerEnter(engine::GameObject& other) override;
};

// Twenty tufts that come back together, one fixed delay after the last of them was cut.
class bakeryBulk : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> p1, p2, p3, p4, p5, p6, p7, p8, p9, p10;
  engine::Ref<engine::GameObject> p11, p12, p13, p14, p15, p16, p17, p18, p19, p20;
  float r = 0;
  bool done = false;

  void start() override;
  void update() override;

  void spawn();

  std::array<engine::Ref<engine::GameObject>*, 20> members();
};

// Shows its grass again at the end of each 20-s period in which the walker crossed at least
// three of its five touch zones.
class bakeryGrassParent : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> touch, touch2, touch3, touch4, touch5;
  std::vector<engine::Ref<engine::GameObject>> grasses;
  int32_t totalTouch = 0;

  void start() override;

  void spawn();
  void checkTouch();

  std::array<engine::Ref<engine::GameObject>*, 5> zones();
};

class bakeryGrassTouch : public engine::Behaviour {
 public:
  int32_t touched = 0;

  void onTriggerEnter(engine::GameObject& other) override;
};

// Marks grass objects; it has no state and does nothing.
class bakeryGrass : public engine::Behaviour {};
