#pragma once
// Soccer in two phases. Shooting: the player kicks a queue of seven balls, one a press, at the
// goal while panels slide across the pitch; a ball through a "good", "good2" or "good3" panel
// splits off 2, 5 or 11 copies that fly on with it, a "bad" panel takes a ball, and every ball
// in the goal counts as verified. Race: the verified balls are the stock of a runner on a side
// lane; "bad" cubes stop it and eat a ball every 0.1 s while losing a hit point each, "good"
// gates raise the multiplier, and the finish line or the last ball wins with the multiplier
// times the verified balls.
#include <cstdint>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/ui/joystick.h"
#include "platform/ui/widgets.h"

// The shooting controller.
class playerSoccer : public engine::Behaviour {
 public:
  bool done = false;
  engine::Ref<engine::GameObject> b1, b2, b3, b4, b5, b6, b7;
  engine::Ref<engine::GameObject> cam, cam2;
  engine::Ref<engine::GameObject> racer;
  engine::Ref<engine::GameObject> firstBall;
  int32_t ballCount = 0;
  int32_t verifiedBalls = 0;
  int32_t level = 0;
  engine::Ref<engine::Text> ballCountText;
  engine::Ref<engine::Text> levelText;

  void start() override;
  void update() override;

  void shoot();
  void repositionBalls();
  void setRace();
  void next();
};

// A ball of the queue, or a copy of one.
class soccerBall : public engine::Behaviour {
 public:
  engine::MaterialRef blue, green, pink;
  bool canCreate = false;
  bool created = false;
  bool counted = false;
  engine::Template ball;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> bObj, bObj2, bObj3, bObj4, bObj5, bObj6, bObj7, bObj8, bObj9, bObj10, bObj11;
  float speed = 0;

  void start() override;
  void update() override;
  void onTriggerEnter(engine::GameObject& other) override;

 private:
  void split(int copies);
};

// Makes sliding panels at the sides of the pitch: type 1 mixed panels, type 2 "bad" ones only.
class soccerSpawner : public engine::Behaviour {
 public:
  engine::Template good, good2, good3, bad;
  int32_t type = 0;

  void start() override;

  void spawn();
  void spawnBad();
};

// A panel crossing the pitch toward the other side; it is gone 5 s after it was made.
class soccerPanels : public engine::Behaviour {
 public:
  int32_t side = 0;  // 1 moves right, 0 moves left
  float spd = 0;

  void start() override;
  void fixedUpdate() override;

  void kill();
};

// The race runner.
class soccerRace : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> joystickObj;
  engine::Ref<engine::GameObject> b1, b2, b3, b4, b5, b6, b7, b8;
  engine::Ref<engine::GameObject> winButton, winPar;
  engine::Ref<engine::GameObject> playerBallTextObj;
  engine::Ref<engine::GameObject> colObj;
  engine::Ref<engine::Joystick> joystick;
  engine::Ref<engine::Text> multiplierText, finalScoreText;
  int32_t ballCount = 0;
  int32_t multiplier = 0;
  bool began = false;
  bool collided = false;
  bool done = false;
  engine::vec3 desiredPos{0};

  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(engine::GameObject& other) override;
  void onTriggerExit(engine::GameObject& other) override;

  void getCount();
  void begin();
  void collide();
  void checkBalls();

 private:
  void hitCube(engine::GameObject& cube);
  void passGood(engine::GameObject& gate);
  void crossFinishLine(engine::GameObject& line);
  void win();
};

// A cube on the race lane, tagged "bad", that the runner must break with its balls.
class soccerCube : public engine::Behaviour {
 public:
  int32_t hp = 0;
  bool done = false;
  engine::Ref<engine::TextMesh> text;

  void update() override;

  void kill();
};

// A ball of the race runner's stock display.
class soccerRaceBall : public engine::Behaviour {
 public:
  engine::MaterialRef blue, green, pink;

  void start() override;
};

// The race camera: it keeps pace with the runner while the runner moves.
class cameraIron : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> iron;

  void fixedUpdate() override;
};
