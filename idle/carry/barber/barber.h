#pragma once
// The barber shop: customers walk in on the navigation mesh, sit in a free chair and show the
// hair colour they want. The barber takes a brush at one of three brush pads and stands at a
// seated customer whose wish matches it; the hair is dyed step by step, then the customer pays
// with money pickups and walks out. More chairs are bought at pay-in pads.
#include <cstdint>

#include "idle/common/fence.h"
#include "idle/common/money.h"
#include "idle/common/payin.h"
#include "idle/common/pickup.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_agent.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

class barberPlayer : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> brushBlack, brushYellow, brushRed;
  int32_t money = 0;
  int32_t chairCount = 0;
  int32_t painterColor = 0;  // the brush held: 0 none, 1 black, 2 blonde, 3 red
  float moveSpeed = 0;
  engine::Ref<engine::Text> moneyText;
  engine::Controller animWalk, animIdle;
  engine::Ref<engine::Joystick> joystick;
  engine::vec3 desiredPos{0};

  void start() override;
  void fixedUpdate() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerStay(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void save();

  // What one money pickup pays the barber.
  static void creditPickup(engine::GameObject& target);

 private:
  void reachPad(engine::GameObject& pad);
  void leavePad(engine::GameObject& pad);
  void reachCustomer(engine::GameObject& customer);
  void leaveCustomer(engine::GameObject& customer);
  void takeBlack(engine::GameObject& pad);
  void takeYellow(engine::GameObject& pad);
  void takeRed(engine::GameObject& pad);
  void takeBrush(int32_t color);

  idle::FencePushBack fence{0.08f};
  idle::PeriodicSave saving{1, 1};
  engine::Ref<engine::Animator> animator;
};

// A chair's occupied flag.
class barberChair : public engine::Behaviour {
 public:
  bool full = false;
};

// A pay-in pad that unlocks one chair.
class barberChairunlock : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> chair;
  engine::Ref<engine::GameObject> player;
  engine::Template particle;
  int32_t cost = 0;
  int32_t row = 0;
  bool done = false;
  engine::Ref<engine::TextMesh> costText;

  void start() override;
  void update() override;

  void unlock();
  void stopUnlock();
  void beginUnlock();
  void checkChair();

 private:
  idle::PayInPad pad;
};

class barberCustomer : public engine::Behaviour {
 public:
  bool sitting = false, done = false;
  engine::Controller animWalk, animIdle, animSit;
  engine::Ref<engine::GameObject> target;
  engine::Ref<engine::GameObject> endPoint;
  engine::Ref<engine::GameObject> spawner;
  engine::Ref<engine::GameObject> hair;
  engine::Ref<engine::GameObject> whiteCombine, redCombine, blueCombine, greenCombine;
  engine::Ref<engine::GameObject> curChair;
  engine::Ref<engine::GameObject> blackParticle, blondeParticle, redParticle;
  engine::Template moneyBulk;
  engine::Ref<engine::GameObject> imagePanel;
  engine::Ref<engine::GameObject> blackImage, blondeImage, redImage;
  engine::Ref<engine::GameObject> player;
  engine::MaterialRef black, blonde, red;
  int32_t paint = 100;
  int32_t moneyToSpawn = 10;
  int32_t color = 0;
  int32_t wantedColor = 0;  // 1 black, 2 blonde, 3 red
  engine::Ref<engine::NavMeshAgent> agent;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

  void goChair();
  void beginPaint();
  void paintIt();
  void stopPaint();
  void getOut();
  void spawnMoney();

 private:
  void sitDown(engine::GameObject& chair);
  void leave();
  void animate(const engine::Controller& controller);
  int32_t brushColor() const;
  void showHair(int32_t colour);
  engine::Ref<engine::GameObject> effectOf(int32_t colour) const;
  engine::Ref<engine::GameObject> imageOf(int32_t colour) const;
};

// Sends in a customer every few seconds while a shown chair is free.
class barberSpawner : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> chair, chair2, chair3, chair4;
  engine::Template customer;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> newCustomer;
  int32_t chairCount = 0;
  int32_t customerCount = 0;

  void start() override;

  void spawn();

 private:
  engine::GameObject* freeChair() const;
};
