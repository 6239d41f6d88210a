#pragma once
// The charge cannon: a fixed gun turns after a crosshair that the joystick moves on a plane in
// front of it. Holding the charge button fills the charge; its release fires one of four shots
// by the charge reached. Walking enemies chase the object tagged "Player" over the navigation
// mesh; shots lower their hit points, they shrink at fixed values and vanish at 0. The level is
// won when no enemy is left and lost when one reaches the gun.
//
// `tauEnemy` stands on its own: any scene with an object tagged "Player" and a navigation mesh
// can hold it, with no gun, crosshair or checker.
#include <string>

#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/ui/ui.h"

class tauEnemy : public engine::Behaviour {
 public:
  bool done = false;
  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::GameObject> player;
  // The object whose `tauCheck` counts the enemies left; none outside the charge cannon.
  engine::Ref<engine::GameObject> checker;
  engine::Template par;
  float hp = 100;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void setTarget();
  void stun();
  void checkSize();

 private:
  void hitBy(float damage, bool stuns);
  void reachPlayer(engine::GameObject& player);
  bool reachedGun_ = false;
};

class tauGun : public engine::Behaviour {
 public:
  bool isCharging = false;
  bool fired = false;
  engine::Ref<engine::GameObject> crosshair;
  engine::Ref<engine::GameObject> fire, fire2, fire3, fire4;
  engine::Ref<engine::GameObject> failButton;
  engine::Ref<engine::GameObject> chargeImageObj, chargeTextObj;
  engine::Ref<engine::Image> chargeImage;
  std::string c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, cEmpty;
  float charge = 0;
  int horRotation = 0;
  int level = 0;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::Text> insText;

  void start() override;
  void update() override;

  void chargeIt();
  void chargeStop();
  void reload();
  void resetPar();
  void fail();
  void next();
  void restart();

  // The shot a release at this charge shows; none at 15 or less.
  engine::Ref<engine::GameObject> shotFor(float charge) const;
  const std::string& gaugeSprite() const;
};

class tauCursor : public engine::Behaviour {
 public:
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0, 0, 0};
  int hor = 0;

  void fixedUpdate() override;
  void update() override;
};

// The horizontal band of a crosshair x within the clamp.
int horizontalBand(float x);

class tauCheck : public engine::Behaviour {
 public:
  int count = 0;
  engine::Ref<engine::GameObject> winCanvas, winPar;
  engine::Ref<engine::GameObject> chargeImageObj, chargeTextObj;
  int level = 0;

  void start() override;
  void update() override;
};
