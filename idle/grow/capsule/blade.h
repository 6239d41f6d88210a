#pragma once
// The rotating knife of the capsule machine, also the bakery mill's fan. On a capsule machine
// it takes its turn rate from the machine and stops while the machine is full; on any other
// parent it turns at its own `rotationSpeed` whenever `canRotate` is set.
#include "platform/core/engine.h"

class capsulePlayer;

class defaultBlade : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> parent;
  bool canRotate = false;
  float rotationSpeed = 0;

  void start() override;
  void update() override;

  void getSpeed();

 private:
  capsulePlayer* machine() const;
};
