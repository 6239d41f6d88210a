#pragma once
// The key runner: the runner carries a pile of keys; pickups add one, obstacles take three.
// Doors with one to four locks stop it until it has flown a key into every lock, one every
// 0.3 s; then the door swings open. Past the finish line the finish door takes every key left,
// and handing over the last one wins. Running out of keys before the finish line fails.
#include <cstdint>

#include "common/counting.h"
#include "platform/core/engine.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class keyPlayer : public engine::Behaviour {
 public:
  bool began = false;
  bool finished = false;
  bool done = false;         // nothing in this game sets it
  bool doorCollide = false;  // the stop flag: a door is being served
  int32_t keyCount = 1;
  int32_t level = 0;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::GameObject> winButton, winPar;
  engine::Template keyPar;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> curDoor;
  engine::Template keyPrefab, keyPrefabFinish;
  // The key display, `k` first.
  engine::Ref<engine::GameObject> k, k2, k3, k4, k5, k6, k7, k8, k9, k10, k11, k12, k13, k14, k15;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void begin();
  void next();
  void restart();
  void checkKey();
  void giveKey();
  void giveKeyFinish();
  void keyFly();
  void keyFlyFinish();
  void setGo();

 private:
  void reachDoor(engine::GameObject& station);
  void reachFinishDoor(engine::GameObject& station);
  void takeKey(engine::GameObject& key);
  void hitObstacle(engine::GameObject& obstacle);
  void crossFinishLine(engine::GameObject& line);
  void countKeys(int delta);

  kit::CountDisplay keys_;
};

// A door with one to four locks, on an object tagged "door".
class keyDoor : public engine::Behaviour {
 public:
  bool done = false;  // every lock holds a key
  bool canRotate = false;
  int32_t lockCount = 0;
  int32_t keyCount = 0;
  engine::Ref<engine::GameObject> lockParent, lockParent2, lockParent3, lockParent4;
  engine::Ref<engine::GameObject> key;
  engine::Ref<engine::GameObject> key2, key2b;
  engine::Ref<engine::GameObject> key3, key3b, key3c;
  engine::Ref<engine::GameObject> key4, key4b, key4c, key4d;

  void start() override;
  void update() override;

  void getKey();
  void stopRotate();
};

// The door past the finish line, on an object tagged "door finish": it takes every key and
// never completes.
class keyDoorFinish : public engine::Behaviour {
 public:
  bool done = false;  // nothing sets it
  int32_t keyCount = 0;
  engine::Ref<engine::GameObject> k, k2, k3, k4, k5, k6, k7, k8, k9, k10;

  void getKey();
};

// A key flying from the runner to a door; it hands itself over 0.21 s after it was made,
// wherever it has flown by then.
class keyKey : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  bool canFly = true;
  float distance = 0.5f;         // not read
  engine::vec3 followOffset{0};  // not read

  void start() override;
  void update() override;

  void give();
};

// The same, flying to the finish door.
class keyKeyFinish : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  bool canFly = true;
  float distance = 0.5f;         // not read
  engine::vec3 followOffset{0};  // not read

  void start() override;
  void update() override;

  void give();
};
