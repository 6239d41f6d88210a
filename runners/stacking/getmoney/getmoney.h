#pragma once
// The get-money runner: a prototype whose pile of money grows by 25 items at "trigger" gates and
// shrinks by 25 at "trigger 2" gates, the items falling onto the runner's tray on three lanes in
// turn. It has no end.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"

class getmoneyrunPlayer : public engine::Behaviour {
 public:
  bool getDollar = false;
  float speed = 0;
  float xSpawnPos = 0;
  int32_t money = 0;
  int32_t moneyToAdd = 0;
  int32_t moneyToRemove = 0;
  engine::Template dollarPrefab, diamondPrefab;
  engine::Template goodPar, badPar;
  std::vector<engine::Ref<engine::GameObject>> dollars;
  std::vector<engine::Ref<engine::GameObject>> moneys;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void addMoney();
  void removeMoney();
  void mixPos();
  void removeAllDollars();
};

// An item of the pile: falls onto it, then holds where it landed.
class getmoneyrunObj : public engine::Behaviour {
 public:
  engine::vec3 startPos{0};
  float yPos = 0;
  engine::Ref<engine::Rigidbody> rb;

  void awake() override;
  void start() override;

  void setKinematic();
  void setToStart();
};
