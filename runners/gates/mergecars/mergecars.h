#pragma once
// The merge-cars runner: a row of toy cars rides on the runner. Car pickups add a car of their
// tier, and two cars of one tier merge into one of the next, up to tier 6. Every car fires nuts
// straight ahead; nuts wear blocks down, and a broken block leaves its reward on the track. The
// wider the row, the narrower the lane. A hazard loses the run and starts it over 3 s later;
// the finish ends it with the win panel.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class mergecarsPlayer : public engine::Behaviour {
 public:
  bool over = false;
  bool rotateCar = false;
  // The car templates of tiers 1 to 6 are cPrefab, cPrefab2, cPrefab3, cPrefab5, cPrefab6 and
  // cPrefab7; no tier uses cPrefab4.
  engine::Template cPrefab, cPrefab2, cPrefab3, cPrefab4, cPrefab5, cPrefab6, cPrefab7;
  engine::Ref<engine::GameObject> carToRotate;
  engine::Ref<engine::GameObject> failText;
  engine::Template whitePar;
  engine::Ref<engine::GameObject> winPar;
  std::vector<engine::Ref<engine::GameObject>> totalCars;
  float speed = 0;
  float xClamp = 0;
  // The cars of each tier, in order of arrival.
  std::vector<engine::Ref<engine::GameObject>> carList, carList2, carList3, carList4, carList5, carList6;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};
  // The way on from the finish: a panel whose button starts the run over.
  engine::Ref<engine::GameObject> winButton;

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void repositionCars();
  void merge();
  void setRotate();
  void resetRotate();
  void decreaseEffect();
  void setXclamp();
  void gonext();

 private:
  void pickUp(engine::GameObject& pickup);
  void crash(engine::GameObject& hazard);
  void finish(engine::GameObject& line);
  engine::GameObject& addCar(int tier);
  void searchCars();
};

// A car of the row: it fires its nut every `time` seconds until the run is over.
class mergecarsCar : public engine::Behaviour {
 public:
  engine::Template nut;
  engine::Ref<engine::GameObject> player;
  float time = 0;

  void start() override;

  void fire();
};

// A nut flying straight ahead, tagged "wc"; it lasts 1.5 s.
class mergecarsNut : public engine::Behaviour {
 public:
  void start() override;
  void update() override;

  void die();
};

// A block that nuts wear down; at 0 it leaves its reward `c` on the track.
class mergecarsPlatform : public engine::Behaviour {
 public:
  bool done = false;
  int32_t hp = 0;
  engine::Ref<engine::GameObject> c;
  engine::Ref<engine::TextMesh> text;

  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void decreaseEffect();

 private:
  void pulse();
};

// A car pickup, tagged "coin": the tier of the car it gives.
class mergecarsPuppetCar : public engine::Behaviour {
 public:
  int32_t type = 0;
};
